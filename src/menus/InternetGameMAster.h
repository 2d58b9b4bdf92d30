#pragma once
#include "online/Backend.h"
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/OnlineGames.h"
#include "platform/Behaviour.h"
#include "platform/Json.h"

namespace vm {
class Button;
}

// One row of a game list, as the lists hand it to their panels.
struct GameRow {
    std::string mainText;     // the seats
    std::string otherButton;  // "Play Turn", "Join Game", or empty for no button
    std::string otherText;    // the info line
    std::string gameID;
    std::function<void(const std::string&)> call;     // the row or its button
    std::function<void(const std::string&)> butCall;  // the leave / decline button (after "Leave Game?")
    bool ad = false, lit = false, hard = false;
    int pres = 0;
    int rounds = 0;  // a round-limit game's rounds; 0 for a prestige game
    std::string leaveQuestion;  // empty: the plain "Leave Game?"
};

// Where the lists show themselves: three panels (0 my games, 1 open games, 2 invitations) and
// their badges. The online screen's panels implement it; tests read it.
class IGameLists {
public:
    virtual ~IGameLists() = default;
    virtual void ShowPanels(bool on) = 0;
    virtual void SetRows(int panel, const std::vector<GameRow>& rows) = 0;
    virtual void AddCount(int amount, int pos) = 0;
    // Shows panel `panel` with the row of `gameID` in view (a game just joined).
    virtual void Reveal(int panel, const std::string& gameID) {
        (void)panel;
        (void)gameID;
    }
};

// The signed-in account's online games: its own, the open ones it may join and its invitations.
// Refreshes them now and then, joins, leaves and declines, and opens the table of a game whose
// turn it is.
class InternetGameMAster : public vm::Behaviour, public OnlineGames {
public:
    static inline InternetGameMAster* instance = nullptr;

    std::vector<InternetGameInfo> openGames, myGames, invitedGames;
    float refreshTime = 30;
    float currentRefreshTime = 0;
    bool loading = false;
    vm::Button* refreshButton = nullptr;
    IGameLists* lists = nullptr;

    // What the lists ask of the rest of the screen; each may be empty.
    struct Hooks {
        std::function<void()> showLoading, hideLoading;
        std::function<void(const std::string&)> loadScene;
        std::function<void(const std::string&)> message;  // a line for the player (the info line)
        // A request got no answer from the server: say so, offering `retry`.
        std::function<void(const std::string& message, std::function<void()> retry)> noAnswer;
        // True while a panel over the lists is open (creating a game, friends): the automatic
        // refresh waits, so its loading panel never covers what the player is doing.
        std::function<bool()> refreshPaused;
    } hooks;

    InternetGameMAster();
    ~InternetGameMAster() override;

    void SetupAllGames();
    void Hide();
    void ClearAll();
    void Logout();
    void GetOpenGames();
    // A list the player turns to is refreshed when it was fetched more than `staleAfter` seconds ago,
    // so a game made meanwhile shows without waiting for the automatic refresh.
    void PanelOpened();
    float staleAfter = 5;
    void GamePressed(const std::string& id);
    void ButtonPressed(const std::string& id);
    void JoinGame(const std::string& id);
    void LeaveGame(const std::string& id);
    void DeclineInvite(const std::string& id);
    void StartInternetGame(std::shared_ptr<SaveGame> save, const vm::Json* game = nullptr);

    void CreateGAme(const CreateGameInfo& info);

    // A game to open from its latest turn once the lists have come (a refused upload's game).
    static inline std::string openOnArrival;
    // The result line of each finished game, read once from its latest turn ("" = no turn).
    static inline std::map<std::string, std::string> results;
    static constexpr const char* leaveEndsGame = "Leave Game?\nLeaving ends this game for everyone.";
    static constexpr const char* leaveClosesGame = "Leave Game?\nYou made this game: leaving closes it for everyone.";
    static constexpr const char* leaveFinished = "Leave Game?\nIt leaves your list; the others keep its result.";

    // Sends the account's turns kept on this device (oldest first) before anything else; `then`
    // runs once they are sent, refused or still not arriving.
    void SendPending(std::function<void()> then);
    bool sendingPending = false;

    void Update() override;
    bool Busy() const;  // requests in flight (tests wait on them)
    bool Running() const { return running_; }


    // The answers of the three list calls (the result's array of game objects; null when the call
    // failed): each rebuilds only its own list, panel and badge.
    void OpenGamesDone(const vm::Json* games);
    void MyGamesDone(const vm::Json* games);
    void InvitesDone(const vm::Json* games);

private:
    GameRow Row(const InternetGameInfo& info, bool markAI);
    void Request(const std::string& fn, const std::string& id);
    void GetLists();
    void FetchTurn(const InternetGameInfo& game, bool resultOnly = false);
    void BuildMyRows();
    void FetchResults();
    std::vector<GameRow> brokenRows_;
    const InternetGameInfo* Find(const std::vector<InternetGameInfo>& list, const std::string& id) const;
    void Say(const std::string& s);
    // One of the three list calls of the latest refresh has completed.
    void ListDone(const Backend::Result& r);
    void Failed(const Backend::Result& r, const std::string& what, std::function<void()> retry);

    BackendRequests requests_;
    bool running_ = false;
    bool fetching_ = false;
    int listsPending_ = 0;
    uint64_t refreshGen_ = 0;
    std::optional<Backend::Result> listFailure_;  // the first failed list call of this refresh
    std::string joined_;  // a game just joined, shown once the lists have it
};
