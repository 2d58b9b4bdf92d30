#pragma once
#include "platform/Json.h"
#include <functional>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/CallbackList.h"
#include "platform/Vec.h"
#include "cards/ICardMaster.h"
#include "words/DictMaster.h"

namespace vm {
class Button;
}  // namespace vm

class BaseCard;
class HandHolder;
class PlayerBase;
class BaseCardEffect;

// The table's one play area: the seat whose turn it is lays out its word here, sees what it would
// earn, submits it to the dictionary and, once it is accepted, hands the cards to scoring. The same
// phase button then finishes the choices and, in Buy, ends the turn. At the end of the turn the
// cards go back to their owners' discard piles, or into play as timeless classics.
class PlayerAreaMaster : public vm::Behaviour, public ICardMaster {
public:
    static inline thread_local PlayerAreaMaster* instance = nullptr;

    explicit PlayerAreaMaster(HandHolder* row);
    ~PlayerAreaMaster() override;

    std::vector<BaseCard*> heldList;
    HandHolder* handHolder = nullptr;
    vm::Button* submitButton = nullptr;
    std::vector<std::string> submitSprites;  // looks: 0 submit word, 1 end turn, 2 busy
    std::vector<std::string> submitTexts{"Submit Word", "End Turn", "Scoring..."};
    vm::Button* endTurnButton = nullptr;
    vm::Button* undoButton = nullptr;
    vm::CallbackList<> WordApproved;
    // An accepted word's cards, and its undoing. The replay recorder listens.
    vm::CallbackList<const std::vector<BaseCard*>&> WordSpeltEvent;
    vm::CallbackList<> UndoWordSpeltEvent;
    std::string invalidWordSound = "invalidWord";  // sound cue
    int currentLook = 0;

    // Where scoring, choices, the replay recorder and the literary award join in. Until a part is
    // wired its step is skipped (scoring: see AcceptWord).
    struct Hooks {
        std::function<void(const std::vector<BaseCard*>&)> scoreCards;        // puts the seat in Choices
        std::function<void(const std::vector<BaseCard*>&)> calculateMoney;    // money preview
        std::function<bool()> checkAllChoicesMade;
        std::function<void()> finishChoices;
        std::function<void()> clearChoiceOutlines;
        std::function<void()> restoreChoiceHolders;                           // after ResetHand in Choices
        // Is the genre condition of a combo effect met within the cards?
        std::function<bool(const BaseCardEffect&, const BaseCard*, const std::vector<BaseCard*>&)> checkThemeEffect;
        std::function<void(int length, PlayerBase*, const std::string& word)> worldSpelt;  // literary award
        // The prompt line: why a word was refused; empty clears it.
        std::function<void(const std::string&)> explain;
    } hooks;

    // What the prompt line says about a refused word.
    static std::string RefusalText(const std::string& word, bool empty, vm::DictMaster::Refusal why);

    void Clicked(BaseCard* card) override;
    void DragClick(BaseCard* card) override;

    void AddCard(BaseCard* card);
    void RemoveCard(BaseCard* card);
    std::string GetWord() const;
    bool CheckWordSpelling();
    void SubmitWord();
    // The play area's wild cards, place -> letter, as a move records them.
    vm::Json WildLetters() const;
    void AcceptWord();
    void Undo();
    void ClearCards();
    void ResetHand();
    void RecalulateMoney();
    void ChangeValueText(int cent, int vic);
    void RecalulateEffects();
    void SetButtonText(int pos);
    void FlashRed(vm::Color colour);
    void EndTurn();

    // The flash: blend factor per step and the number of steps each way.
    static constexpr int FlashSteps = 7;
    bool Flashing() const { return flashStep_ >= 0; }

    void FixedUpdate() override;

    // Effect-line highlight colour per card and line, as the last preview left it (none = off).
    static constexpr vm::Color Highlight = vm::Color::Yellow();

private:
    static PlayerBase* CurrentSeat();
    void ApplyButtonColour(vm::Color c);
    void Explain(const std::string& text);
    bool explaining_ = false;
    vm::Color flashColour_ = vm::Color::White();
    int flashStep_ = -1;  // -1: no flash; 0..13 while running
    float flashBlend_ = 0;
};
