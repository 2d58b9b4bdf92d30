#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/PlayerBase.h"
#include "persistence/AIDiff.h"
#include "persistence/SaveGM.h"
#include "persistence/SaveInternet.h"
#include "persistence/SavePlayer.h"
#include "platform/CallbackList.h"

namespace vm {
class Node;
}

class SaveGame;
class CardPool;
class CardTemplate;

// The table's top object: how the table starts, the seats in turn order, the round counter and
// the victory and game-over flags.
class GameMaster {
public:
    static inline thread_local GameMaster* instance = nullptr;

    // `seatRoot`: where seats put their screen elements; `seatLayout`: the seat template's layout;
    // `basicCards`: the seat template's basic cards.
    GameMaster(vm::Node* seatRoot, SeatLayout seatLayout, std::vector<const CardTemplate*> basicCards);
    ~GameMaster();
    GameMaster(const GameMaster&) = delete;
    GameMaster& operator=(const GameMaster&) = delete;

    std::vector<PlayerBase*> allPlayers;  // turn order
    bool victory = false;
    bool gameOver = false;
    int turnCount = 0;
    // The online record of this game; a local game carries one with useInternet false, the
    // tutorial none. A missing record means a local game.
    std::optional<SaveInternet> currentSave;
    bool IsOnline() const { return currentSave && currentSave->useInternet; }
    bool aiPlayerTookTurn = false;
    // An online game opened to look at its result (finished, or ended when someone left).
    bool resultOnly = false;
    bool resumed = false;  // the table was opened from a saved game
    bool aiTesting = false;

    vm::CallbackList<> GameCreated;

    // Places later parts of the table fill in. Each is optional, but a table refuses to start
    // without the ones its rules need (RulesTable::Missing).
    struct Hooks {
        std::function<void()> createAllCards;  // supply and offer row of a new game
        // A seat restored from a saved game exists and has its ID, before it loads its cards:
        // the table gives it its jail and subscriptions here.
        std::function<void(PlayerBase*)> seatMade;
        // A saved game that cannot make a table (no seats): where the table goes instead.
        std::function<void(const std::string& why)> loadRefused;
        // First turn of an online game: anything of the online record beyond rules and seats.
        std::function<void(const std::shared_ptr<SaveGame>&)> createInternetGame;
        std::function<std::shared_ptr<SaveGame>()> tutorialGame;  // the tutorial's fixed game
        std::function<void()> backButtonMenu;          // back key opens the in-game menu
        // A computer seat of that difficulty (none: a restored seat keeps its defaults until it
        // loads), made by the computer seats' part (ai/ComputerSeats.h).
        std::function<std::unique_ptr<PlayerBase>(std::optional<vm::AIDiff>)> makeComputerSeat;
    } hooks;

    // Picks the start path (seed, tutorial, new local game, online game, saved game).
    void Start();
    void CreateGame();
    void LoadGame(const std::shared_ptr<SaveGame>& g);
    void CreateInternetGame(const std::shared_ptr<SaveGame>& g);
    // The seed a new online game is dealt with, from the backend's identifier of the game.
    static int SeedOf(const std::string& gameID);
    void CreatePlayers();
    // Seats of a new online game, in the given order, numbered from 0; not shuffled.
    void CreatePlayers(const std::vector<SavePlayer>& players);
    // Recreates a saved seat (computer or human by its flag) and appends it to allPlayers.
    PlayerBase* LoadPlayer(const SavePlayer& p);
    void VictoryCheck();
    // While the round after someone reached the target runs, "Last turn: AI 2 reached 60" (every
    // seat at or past it, in turn order); empty otherwise.
    std::string LastTurnNote() const;

    // Seed, turn pointer, flags, round count and hardcore words.
    SaveGM GetSave() const;
    // Sets the seed and re-seeds the generator with it, then the turn pointer, flags and round
    // count, and appends the stored hardcore words.
    void Load(const SaveGM& s);

    // Takes a seat out of the turn order (a computer seat that could not be restored).
    void DropSeat(PlayerBase* seat);

    // Makes one seat (a person's or a computer's) and appends it to allPlayers.
    PlayerBase* MakeSeat(bool computer, std::optional<vm::AIDiff> difficulty);

    vm::Node* seatRoot;
    SeatLayout seatLayout;
    std::vector<const CardTemplate*> basicCards;

private:
    void SetUpSeat(PlayerBase* seat, int id, int icon, const std::string& name);
    std::vector<std::unique_ptr<PlayerBase>> seats_;
};
