#pragma once
#include "platform/PartName.h"
#include <array>
#include <functional>
#include <vector>

#include "persistence/CardEffectEnum.h"
#include "platform/Routine.h"
#include "platform/Vec.h"
#include "scoring/ScoringEffect.h"

namespace vm {
class Node;
}

class BaseCard;
class PlayerBase;

// Applies one queued effect at a time: lifts the card, credits the gain to the seat whose turn it
// is (the Horror special takes ink from the other seats instead), sends a flying icon to the
// counter that changed, drops the card and calls the pipeline back.
class ScoringMaster {
public:
    static inline thread_local ScoringMaster* _instance = nullptr;
    static ScoringMaster* instnace() { return _instance; }

    ScoringMaster();
    ~ScoringMaster();
    ScoringMaster(const ScoringMaster&) = delete;
    ScoringMaster& operator=(const ScoringMaster&) = delete;

    using Handler = std::function<void(ScoringEffect&)>;

    ScoringEffectPtr currentEffect;
    std::function<void()> ScoreCallBack;
    std::array<Handler, 13> GainEffectActions;
    std::array<Handler, 4> OrEffectActions;

    // The table's other parts, joined by the scene. Each is optional.
    struct Hooks {
        // Ink and ink remover of a human seat (its InkManager); RemoveInk never goes below 0.
        std::function<void(PlayerBase*, int)> addInk;
        std::function<void(PlayerBase*, int)> addInkRemover;
        std::function<void(PlayerBase*, int)> removeInk;
        // A computer seat's own ink count, or null when the seat keeps none.
        std::function<int*(PlayerBase*)> computerInkCount;
        // The timeless classics in play, and the on-screen slot of one of them.
        std::function<std::vector<BaseCard*>()> persistentCards;
        std::function<vm::Vec3(BaseCard*)> persistentCardPos;
        // The seat's ink and remover counters (targets of flying icons).
        std::function<vm::Node*(PlayerBase*)> inkText;
        std::function<vm::Node*(PlayerBase*)> removerText;
        // Decoration only: an icon of `kind` flying from `from` to the counter `to`.
        std::function<void(CardEffectEnum kind, int amount, vm::Vec3 from, vm::Node* to)> flyingEffect;
    } hooks;

    // Without a flying-icon part, a simple caption ("+2 Coin") flies under this node (by default
    // the top of the counter's tree).
    vm::Node* flyingParent = nullptr;
    float flyTime = 0.6f;  // seconds of flight

    // Applies e and calls `callback` exactly once when done.
    void ScoreEffect(ScoringEffectPtr e, std::function<void()> callback);
    void ScoreGrowFinished();
    void OrEffect(ScoringEffect& e);
    void GainEffect(ScoringEffect& e);
    void FinishedScoring();

    void GainVictoryEffect(ScoringEffect& e);
    void GainCoinEffect(ScoringEffect& e);
    void GainInkEffect(ScoringEffect& e);
    void GainRemover(ScoringEffect& e);
    void GainCoinEffectChoice(ScoringEffect& e);
    void GainVictoryEffectChoice(ScoringEffect& e);
    void GainSpecialAdventure(ScoringEffect& e);
    void GainSpecialMystery(ScoringEffect& e);
    void GainSpecialHorror(ScoringEffect& e);
    void OrVictoryEffect(ScoringEffect& e);
    void OrCoinEffect(ScoringEffect& e);
    void OrInkEffect(ScoringEffect& e);
    void OrRemover(ScoringEffect& e);

    // The counts of the two specials, also used by the previews' callers.
    int AdventureCount(const PlayerBase* seat) const;
    static int MysteryCount(const std::vector<ScoringEffectPtr>& all);

    // The card is on screen, so its lift and drop are waited for.
    static bool CardShown(const BaseCard* card);

private:
    void MakeActions();
    PlayerBase* Seat() const;
    void Fly(CardEffectEnum kind, int amount, const ScoringEffect& e, vm::Node* to);
    void Credit(CardEffectEnum kind, int amount, ScoringEffect& e);
    bool ChoiceKind(const ScoringEffect& e) const;
    void SimpleFlight(CardEffectEnum kind, int amount, vm::Vec3 from, vm::Node* to);
};

template <>
struct vm::PartNameOf<ScoringMaster> {
    static ScoringMaster*& Slot() { return ScoringMaster::_instance; }
};
