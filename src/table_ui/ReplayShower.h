#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cards/ICardMaster.h"
#include "persistence/MVPTurn.h"
#include "persistence/PreviousTurn.h"
#include "replay/ReplayMaster.h"

namespace vm {
class Node;
class Image;
class Label;
class Button;
}  // namespace vm

class BaseCard;
class HandHolder;
class TurnMaster;
class PlayerBase;
class ScoreTrack;
class ShowLikesUI;

// The panel that shows a seat's turn screen before its turn and then, one by one, what each other
// seat did since: the word card by card with its marks, the coins, prestige and ink, the purchases,
// sweep and advert, and a like button for a person's word.
class ReplayShower : public ICardMaster, public IReplayViewer {
public:
    static inline thread_local ReplayShower* instance = nullptr;

    // `parent`: where the panel draws; the turn cycle's turn-start screen becomes the turn screen
    // (none: the best-turn viewer has no turn screen).
    ReplayShower(vm::Node* parent, TurnMaster* turnCycle);
    ~ReplayShower() override;
    ReplayShower(const ReplayShower&) = delete;
    ReplayShower& operator=(const ReplayShower&) = delete;

    vm::Node* parent = nullptr;  // the replay panel
    vm::Image* blocker = nullptr;

    // Turn screen.
    vm::Node* playerTurnParent = nullptr;
    vm::Image* playerTurnIcon = nullptr;
    vm::Image* playerTurnBackground = nullptr;
    vm::Label* playerTurnText = nullptr;
    vm::Label* turnText = nullptr;
    vm::Label* previousWordText = nullptr;
    vm::Button* playerTurnContinue = nullptr;
    std::unique_ptr<ScoreTrack> playerScoreTrack;
    HandHolder* currentPlayerHand = nullptr;
    std::unique_ptr<ShowLikesUI> likesShow;

    // Replay.
    vm::Image* icon = nullptr;
    vm::Image* backIcon = nullptr;
    vm::Label* playerText = nullptr;
    vm::Label* moneyText = nullptr;
    vm::Label* vicText = nullptr;
    vm::Label* inkText = nullptr;
    vm::Label* removerText = nullptr;
    vm::Label* inkSoldText = nullptr;
    vm::Label* sweepText = nullptr;
    vm::Label* advertBought = nullptr;
    vm::Label* noWordText = nullptr;
    vm::Label* baughtTitle = nullptr;
    vm::Label* persistantTitle = nullptr;
    std::unique_ptr<ScoreTrack> scoreTrack;
    HandHolder* hand = nullptr;
    HandHolder* baughtHand = nullptr;
    HandHolder* persistantHolder = nullptr;
    std::unique_ptr<ShowLikesUI> otherLikesShow;
    vm::Node* but = nullptr;
    vm::Button* likeButton = nullptr;
    vm::Button* wordLookup = nullptr;
    vm::Button* continueButton = nullptr;
    vm::Button* skipButton = nullptr;

    PlayerBase* currentPlayer = nullptr;
    PlayerBase* comingPlayer = nullptr;
    std::vector<BaseCard*> allCards;
    std::string lastLookup;  // the address the last word lookup opened

    // IReplayViewer.
    void ShowPlayerTurn(PlayerBase* seat, const std::string& text, const std::vector<ReplayCard>* cards) override;
    void LoadReplay(const PreviousTurn& r) override;
    void CloseViewer() override;

    void FinishReplay();
    void SkipReplay();
    void WordLiked();
    void LookupWord();
    void ClearAll();
    bool Showing() const;
    bool TurnScreenShowing() const;

    BaseCard* CreateCard(const ReplayCard& r, PlayerBase* player, HandHolder* row, float scale);
    BaseCard* CreateBaughtCard(const std::string& id);
    BaseCard* CreatePersistantCard(const ReplayCard& r, PlayerBase* player);

    void Clicked(BaseCard*) override {}
    void DragClick(BaseCard*) override {}

    // The word-definition page's address with the word appended.
    static std::string DefinitionAddress(const std::string& word);
    // Opens an address in the system browser (tests put their own here).
    static inline thread_local std::function<bool(const std::string&)> openAddress;

protected:
    ReplayShower();  // a viewer without the replay panel (the best-turn viewer)
    static PlayerBase* Seat(int id);
    BaseCard* MakeCard(const std::string& id, HandHolder* row, float scale);
    void Dress(BaseCard* c, const ReplayCard& r, PlayerBase* player, bool inkMark);
    void BuildReplayPanel(vm::Node* under);
    void BuildTurnScreen(TurnMaster* tm);
    bool likedThisReplay_ = false;
};
