#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "persistence/MVPTurn.h"
#include "persistence/PreviousTurn.h"
#include "persistence/ReplayCard.h"
#include "persistence/ReplaySave.h"
#include "persistence/WordLicked.h"

class BaseCard;
class PlayerBase;

// What the replay recorder asks of the table's viewer. The presentation implements it; a table
// without one (headless, simulations) keeps the plain turn-start screen.
class IReplayViewer {
public:
    static inline thread_local IReplayViewer* instance = nullptr;
    virtual ~IReplayViewer() = default;
    // The coming seat's turn screen; `previousWord` is its own last word when there is one.
    virtual void ShowPlayerTurn(PlayerBase* seat, const std::string& text, const std::vector<ReplayCard>* previousWord) = 0;
    virtual void LoadReplay(const PreviousTurn& r) = 0;
    // A turn has started some other way: nothing of the viewer may stay over the table.
    virtual void CloseViewer() = 0;
};

// Records every turn as it happens, keeps the last round's turns for the seats that did not see
// them, each seat's best turn and the likes players give each other's words.
class ReplayMaster {
public:
    static inline thread_local ReplayMaster* instance = nullptr;

    ReplayMaster();
    ~ReplayMaster();
    ReplayMaster(const ReplayMaster&) = delete;
    ReplayMaster& operator=(const ReplayMaster&) = delete;

    std::deque<PreviousTurn> replayQueue;  // oldest first
    std::optional<PreviousTurn> current;   // the turn being recorded
    std::vector<WordLicked> likedWords;
    int replayPos = 0;

    // Joins the recorder to the table's parts that exist now (turn cycle, play area, scoring, offer
    // row, jails, ink, adverts, saving and loading). Call once the table is built.
    void Attach();

    static ReplayCard MakeReplayCard(const BaseCard* c);
    static bool IsBetter(const MVPTurn& turn, const std::optional<MVPTurn>& p) { return !p || p->victory < turn.victory; }

    // Recording.
    void TurnStart(PlayerBase* p);
    void WordSpelt(const std::vector<BaseCard*>& cards);
    void UndoWordSpelt();
    void UpdateCards(const std::vector<BaseCard*>& b);
    void ScoreFinished();
    void InkBaught(int amount);
    void RemoverGot(int amount);
    void InkSold(int amount);
    void Sweep();
    void CardBaught(const BaseCard* b);
    void TurnEnd();
    void EndTurn();
    void AdvertBought();
    void AddPersistantToMVP(PlayerBase* p);

    // Replays and likes. StartReplays returns false when the table has no viewer for the coming
    // (human) seat, which then gets the plain turn-start screen.
    bool StartReplays();
    void NextReplay();
    // Skips the rest of the queue: the coming seat's turn starts.
    void SkipReplays();
    void WordLiked(int liker, int liked);
    std::vector<WordLicked> GetAllWordsLiked(int id) const;
    void ClearLikedWords(int id);

    ReplaySave GetSave() const;
    void Load(const std::optional<ReplaySave>& p);

private:
    static PlayerBase* Seat(int id);
    static PlayerBase* CurrentSeat();
    static std::vector<BaseCard*> ClassicsInPlay();
    int currentSeatId_ = -1;
};
