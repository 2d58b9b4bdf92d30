#pragma once
#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "persistence/CardEffectEnum.h"
#include "scoring/ScoringEffect.h"
#include "platform/CallbackList.h"

class BaseCard;
class PlayerBase;
class TurnMaster;

// Turns a human seat's accepted word into scoring: one ScoringEffect per printed effect of the
// word's own cards and of the seat's timeless classics in play, the choice effects handed to the
// choice resolver, the others queued; then the queue is applied one effect at a time and the turn
// moves on to buying.
class CardStatsCounter {
public:
    static inline thread_local CardStatsCounter* instance = nullptr;

    CardStatsCounter();
    ~CardStatsCounter();
    CardStatsCounter(const CardStatsCounter&) = delete;
    CardStatsCounter& operator=(const CardStatsCounter&) = delete;

    std::vector<BaseCard*> currentCards;
    PlayerBase* currentPlayer = nullptr;
    std::deque<ScoringEffectPtr> scoreQueue;
    // None until the first word of this table.
    std::optional<std::vector<ScoringEffectPtr>> allScoringEffects;
    std::vector<ScoringEffectPtr> choiceEffects;
    std::vector<ScoringEffectPtr> nonChoiceEffects;

    // The table's other parts, joined by the scene. Each is optional.
    struct Hooks {
        // The timeless classics in play, of every seat, in the area's order.
        std::function<std::vector<BaseCard*>()> persistentCards;
        // The play area: its phase button's look, its end-turn button, its held cards, and taking
        // a card out of its held list (the row is handled here).
        std::function<void(int)> setButtonText;
        std::function<void(bool)> showEndTurnButton;
        std::function<std::vector<BaseCard*>()> playAreaCards;
        std::function<void(BaseCard*)> removeFromPlayArea;
        // The timeless-classic area lets go of a card that leaves the game.
        std::function<void(BaseCard*)> removeFromPersistent;
        // The replay recorder.
    } hooks;
    // The cards a scoring step counts, and the end of the word's scoring. The replay recorder listens.
    vm::CallbackList<const std::vector<BaseCard*>&> CardsCountedEvent;
    vm::CallbackList<> ScoreFinishedEvent;

    // The dictionary accepted the word b (play-area order).
    void ScoreCards(const std::vector<BaseCard*>& b);
    // Choices are over: apply the queue.
    void StartScoring();
    void ScoreNextCard();
    void FinishScoringCards();
    void FinishedScoringTrashSac();

    std::vector<ScoringEffectPtr> GetCardScoringEffects(const BaseCard* b) const;
    const std::vector<BaseCard*>& GetAllCards() const { return currentCards; }
    // Left and right neighbours of the same owner in the word; none when both are missing.
    std::optional<std::array<BaseCard*, 2>> GetAdjcentCards(const BaseCard* b) const;

    // The genre-combination rule over this word's effects.
    bool CheckThemeEffect(const ScoringEffect& effect) const;
    // The same rule over a set of cards, before any effect exists (previews).
    static bool CheckThemeEffect(const ScoringEffect& effect, const std::vector<BaseCard*>& b, const PlayerBase* p);
    static bool CheckScoreEffect(const ScoringEffect& e);
    static bool CardEffectToChoice(CardEffectEnum p);
    // A choice effect needs the player; queued effects go to the applier.
    static bool IsChoiceEffect(const ScoringEffect& e);

    // Every effect of a card: its gain effects, then its or-effects.
    static void CollectEffects(BaseCard* card, std::vector<ScoringEffectPtr>& out);

    // The turn ended before the choices were over: nothing of the word is applied.
    void AbandonScoring();

    // True from ScoreCards until the seat reaches Buy (or the word is abandoned).
    bool scoring = false;

private:
    const TurnMaster* endTurnTarget_ = nullptr;
    bool inScoreEffect_ = false;
    bool pendingNext_ = false;
};
