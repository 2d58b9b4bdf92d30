/*
 * Scores one effect at a time and then hands control back through a callback. ScoreEffect stores
 * the effect and the callback, lets a shown card grow, and then picks a handler from one of two
 * tables indexed by effect kind. Handlers work out an amount and pass it to Credit, which changes
 * the seat's counter and starts a decorative flight; the Horror special changes the other seats'
 * ink itself. Paid or skipped, an effect ends in FinishedScoring, and a new path that leaves this
 * out would stall the caller. currentEffect and ScoreCallBack are the shared state, so a second
 * effect should start only after the first has called back.
 */
#include "scoring/ScoringMaster.h"

#include <algorithm>
#include <string>
#include <utility>

#include "cards/BaseCard.h"
#include "cards/GainCardEffect.h"
#include "cards/ORCardEffect.h"
#include "game/GameMaster.h"
#include "game/LogMaster.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "game/PresentationSpeed.h"
#include "game/TurnMaster.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "scoring/CardStatsCounter.h"
#include "cards/CardAnimation.h"

ScoringMaster::ScoringMaster() {
    MakeActions();
}

ScoringMaster::~ScoringMaster() {
    // Flights are started with this object as their owner, so the same pointer stops those still
    // running.
    vm::Engine::Get().StopRoutines(this);
}

void ScoringMaster::MakeActions() {
    // Each handler captures this, so copied tables would go on calling the old object; the deleted
    // copy operations rule that out.
    auto bind = [this](void (ScoringMaster::*m)(ScoringEffect&)) {
        return Handler([this, m](ScoringEffect& e) { (this->*m)(e); });
    };
    // The index is the numeric value of CardEffectEnum, which GainEffect and OrEffect cast to find
    // their handler. Renumbering the enum means changing these slots too.
    GainEffectActions[0] = bind(&ScoringMaster::GainVictoryEffect);
    GainEffectActions[1] = bind(&ScoringMaster::GainCoinEffect);
    GainEffectActions[2] = bind(&ScoringMaster::GainInkEffect);
    GainEffectActions[3] = bind(&ScoringMaster::GainRemover);
    // 4, 5, 6: Double, Jail and Uncover act at the choice and are never queued.
    GainEffectActions[7] = bind(&ScoringMaster::GainCoinEffectChoice);
    GainEffectActions[8] = bind(&ScoringMaster::GainVictoryEffectChoice);
    GainEffectActions[9] = bind(&ScoringMaster::GainCoinEffectChoice);
    GainEffectActions[10] = bind(&ScoringMaster::GainSpecialAdventure);
    GainEffectActions[11] = bind(&ScoringMaster::GainSpecialMystery);
    GainEffectActions[12] = bind(&ScoringMaster::GainSpecialHorror);
    OrEffectActions[0] = bind(&ScoringMaster::OrVictoryEffect);
    OrEffectActions[1] = bind(&ScoringMaster::OrCoinEffect);
    OrEffectActions[2] = bind(&ScoringMaster::OrInkEffect);
    OrEffectActions[3] = bind(&ScoringMaster::OrRemover);
}

// Tries the player whose turn it is, then the counter's current player, then the owner of the card
// being scored. The result can still be null, which Credit handles.
PlayerBase* ScoringMaster::Seat() const {
    if (TurnMaster::instance)
        if (PlayerBase* p = TurnMaster::instance->GetPlayerTurn()) return p;
    if (CardStatsCounter::instance && CardStatsCounter::instance->currentPlayer)
        return CardStatsCounter::instance->currentPlayer;
    return currentEffect && currentEffect->card ? currentEffect->card->owner : nullptr;
}

bool ScoringMaster::CardShown(const BaseCard* card) {
    return card && card->cardAnimation && card->cardImage && card->activeInHierarchy();
}

// The gain effects that pay only after a decision. Or-effects are not covered here, because they
// need choiceFinished whatever their kind.
bool ScoringMaster::ChoiceKind(const ScoringEffect& e) const {
    CardEffectEnum k = e.Kind();
    return k == CardEffectEnum::SacMoney || k == CardEffectEnum::SacVic || k == CardEffectEnum::Trash;
}

void ScoringMaster::ScoreEffect(ScoringEffectPtr e, std::function<void()> callback) {
    // Both members must be set before anything below runs, since FinishedScoring reads them even
    // when the effect is skipped at once.
    currentEffect = std::move(e);
    ScoreCallBack = std::move(callback);
    ScoringEffect& eff = *currentEffect;
    // A Trash gain with choiceFinished false is skipped here, while a Coin gain passes with the
    // same flag, because Coin is not a choice kind.
    const bool unmade = (!eff.orEffect && ChoiceKind(eff) && !eff.choiceFinished) || (eff.orEffect && !eff.choiceFinished);
    if (unmade || eff.wild) {
        FinishedScoring();
        return;
    }
    // Without a card on screen there is no growth to wait for, so the effect is scored at once and
    // the callback may run before ScoreEffect returns.
    if (!CardShown(eff.card)) {
        ScoreGrowFinished();
        return;
    }
    // The growth may end after another effect has taken over; comparing with this copy makes such
    // a late end do nothing. The copy also keeps the effect alive, so its address cannot be reused
    // by a new one.
    ScoringEffectPtr mine = currentEffect;
    eff.card->cardAnimation->ScoringGrow([this, mine] {
        if (currentEffect == mine) ScoreGrowFinished();
    });
}

void ScoringMaster::ScoreGrowFinished() {
    if (!currentEffect) return;
    // The same flag decides whether Gain() or Or() returns null, so an effect sent to the wrong
    // table would make its handler dereference null.
    if (currentEffect->orEffect)
        OrEffect(*currentEffect);
    else
        GainEffect(*currentEffect);
}

namespace {
// An effect without a theme condition always passes. One with a condition fails when there is no
// counter to check it, so it pays nothing.
bool ComboHolds(const ScoringEffect& e) {
    if (!e.Combo()) return true;
    return CardStatsCounter::instance ? CardStatsCounter::instance->CheckThemeEffect(e) : false;
}
}  // namespace

void ScoringMaster::OrEffect(ScoringEffect& e) {
    if (e.wild || !ComboHolds(e)) {
        FinishedScoring();
        return;
    }
    const int k = static_cast<int>(e.ChosenKind());
    // The range is tested first because operator[] on std::array does not check it. The table has
    // 4 slots, so a chosen kind of 4 or more is logged and skipped, and the callback still runs.
    if (k < 0 || k >= static_cast<int>(OrEffectActions.size()) || !OrEffectActions[static_cast<size_t>(k)]) {
        vm::Log::Info("ScoringMaster: or-effect offers a kind that cannot be gained");
        FinishedScoring();
        return;
    }
    OrEffectActions[static_cast<size_t>(k)](e);
}

void ScoringMaster::GainEffect(ScoringEffect& e) {
    const int k = static_cast<int>(e.Kind());
    // Kinds 4 to 6 are in range but their slots are empty, and calling an empty std::function
    // throws, so the slot itself is tested as well.
    const bool valid = k >= 0 && k < static_cast<int>(GainEffectActions.size()) && GainEffectActions[static_cast<size_t>(k)];
    if (!e.wild && ComboHolds(e) && (!ChoiceKind(e) || e.choiceFinished) && valid) {
        GainEffectActions[static_cast<size_t>(k)](e);
        return;
    }
    FinishedScoring();
}

void ScoringMaster::FinishedScoring() {
    // The callback may start the next effect at once, which replaces ScoreCallBack.
    std::function<void()> done = std::exchange(ScoreCallBack, nullptr);
    // The exchange has emptied ScoreCallBack, so a repeated call stops here and the callback runs
    // at most once per effect.
    if (!done) return;
    // currentEffect is left set after the end; it stays until the next ScoreEffect replaces it.
    if (currentEffect && CardShown(currentEffect->card)) {
        currentEffect->card->cardAnimation->ScoringShrink(std::move(done));
        return;
    }
    done();
}

void ScoringMaster::Fly(CardEffectEnum kind, int amount, const ScoringEffect& e, vm::Node* to) {
    if (!e.card) return;
    vm::Vec3 from = e.card->position();
    // A persistent card in play is drawn in a slot of its own, so the flight starts there when the
    // table can tell the position.
    if (e.card->persistantActive && hooks.persistentCardPos) from = hooks.persistentCardPos(e.card);
    if (hooks.flyingEffect)
        hooks.flyingEffect(kind, amount, from, to);
    else
        SimpleFlight(kind, amount, from, to);
}

namespace {
// Moves the label in a straight line, one fixed step at a time. With duration 0.6 and t at 0.3, f
// is 0.5 and the label is halfway. The cap at 1 keeps the last step from overshooting, and a
// duration of 0 skips the loop, so nothing is divided by zero. The target is a copied position, so
// a counter that moves is not followed.
vm::Routine FlyRoutine(vm::Label* label, vm::Vec3 from, vm::Vec3 to, float duration) {
    float t = 0;
    while (t < duration) {
        co_await vm::NextFixedStep{};
        t += static_cast<float>(vm::Time::fixedDeltaTime);
        const float f = std::min(1.0f, t / duration);
        label->SetPosition(from + (to - from) * f);
    }
    vm::Node::Destroy(label);
}
}  // namespace

void ScoringMaster::SimpleFlight(CardEffectEnum kind, int amount, vm::Vec3 from, vm::Node* to) {
    if (!to || Presentation::Instant()) return;  // decoration only
    // By default the caption flies over everything: under the top of the counter's tree.
    vm::Node* parent = flyingParent;
    if (!parent) {
        parent = to;
        while (parent->parent()) parent = parent->parent();
    }
    // Under an inactive parent the caption could not be seen, so none is made.
    if (!parent->activeInHierarchy()) return;
    auto* label = parent->AddChild<vm::Label>("FlyingGain", "+" + std::to_string(amount) + " " + CardEffectName(kind), 36);
    label->size = {200, 50};
    label->SetPosition(from);
    vm::Engine::Get().StartRoutine(FlyRoutine(label, from, to->position(), flyTime), this);
}

// Credits at once; the icon is decoration.
void ScoringMaster::Credit(CardEffectEnum kind, int amount, ScoringEffect& e) {
    PlayerBase* seat = Seat();
    // The gain is dropped, but the callback must still run or the effects after this one would
    // never be scored.
    if (!seat) {
        vm::Log::Info("ScoringMaster: no seat to credit");
        FinishedScoring();
        return;
    }
    // Stays null when the counter is unknown; SimpleFlight then shows nothing.
    vm::Node* to = nullptr;
    switch (kind) {
        case CardEffectEnum::Prestige:
            seat->playerStats->AddVitoryPoints(amount);
            to = seat->playerStats->vitoryText;
            break;
        case CardEffectEnum::Coin:
            seat->playerStats->AddMoney(amount);
            to = seat->playerStats->moneyText;
            break;
        case CardEffectEnum::Ink:
            if (hooks.addInk)
                hooks.addInk(seat, amount);
            else
                vm::Log::Info("ScoringMaster: ink cannot be credited on this table");
            to = hooks.inkText ? hooks.inkText(seat) : nullptr;
            break;
        case CardEffectEnum::Remover:
            if (hooks.addInkRemover)
                hooks.addInkRemover(seat, amount);
            else
                vm::Log::Info("ScoringMaster: ink remover cannot be credited on this table");
            to = hooks.removerText ? hooks.removerText(seat) : nullptr;
            break;
        default: break;
    }
    // Fly must come first: FinishedScoring may start the next effect, which replaces currentEffect
    // and may destroy e. Nothing may use e after that call.
    Fly(kind, amount, e, to);
    FinishedScoring();
}

void ScoringMaster::GainVictoryEffect(ScoringEffect& e) {
    // The product is truncated: an amount of 3 with multiplyer 1.5 gives 4.5 and pays 4.
    Credit(CardEffectEnum::Prestige, e.Multiplied(e.Gain()->amount), e);
}

void ScoringMaster::GainCoinEffect(ScoringEffect& e) { Credit(CardEffectEnum::Coin, e.Multiplied(e.Gain()->amount), e); }

// Plain ink is never doubled.
void ScoringMaster::GainInkEffect(ScoringEffect& e) { Credit(CardEffectEnum::Ink, e.Gain()->amount, e); }

// Not doubled either: an amount of 1 with multiplyer 2 pays 1 here, but 2 through OrRemover.
void ScoringMaster::GainRemover(ScoringEffect& e) { Credit(CardEffectEnum::Remover, e.Gain()->amount, e); }

void ScoringMaster::GainCoinEffectChoice(ScoringEffect& e) {
    // Checked again here so that every kind bound to this handler needs a finished choice, whether
    // or not ChoiceKind lists it.
    if (!e.choiceFinished) {
        FinishedScoring();
        return;
    }
    Credit(CardEffectEnum::Coin, e.Multiplied(e.Gain()->amount), e);
}

void ScoringMaster::GainVictoryEffectChoice(ScoringEffect& e) {
    if (!e.choiceFinished) {
        FinishedScoring();
        return;
    }
    Credit(CardEffectEnum::Prestige, e.Multiplied(e.Gain()->amount), e);
}

// The or-handlers take the amount of the picked option, and all four multiply it, ink and remover
// included.
void ScoringMaster::OrVictoryEffect(ScoringEffect& e) { Credit(CardEffectEnum::Prestige, e.Multiplied(e.ChosenAmount()), e); }
void ScoringMaster::OrCoinEffect(ScoringEffect& e) { Credit(CardEffectEnum::Coin, e.Multiplied(e.ChosenAmount()), e); }
void ScoringMaster::OrInkEffect(ScoringEffect& e) { Credit(CardEffectEnum::Ink, e.Multiplied(e.ChosenAmount()), e); }
void ScoringMaster::OrRemover(ScoringEffect& e) { Credit(CardEffectEnum::Remover, e.Multiplied(e.ChosenAmount()), e); }

// Returns coins, not cards: 2 for each Adventure card that is not wild. Two in the word and one
// more among the seat's persistent cards give 6. A null seat leaves the persistent cards out.
int ScoringMaster::AdventureCount(const PlayerBase* seat) const {
    int total = 0;
    std::vector<const BaseCard*> counted;
    if (CardStatsCounter::instance) {
        for (const BaseCard* c : CardStatsCounter::instance->GetAllCards()) {
            if (!c || c->wild || c->theme != CardThemes::Adventure) continue;
            counted.push_back(c);
            total += 2;
        }
    }
    if (hooks.persistentCards && seat) {
        for (const BaseCard* c : hooks.persistentCards()) {
            if (!c || c->wild || c->theme != CardThemes::Adventure || !c->owner || c->owner->ID != seat->ID) continue;
            // A persistent card that the counter has already returned must not pay twice.
            if (std::find(counted.begin(), counted.end(), c) != counted.end()) continue;
            total += 2;
        }
    }
    return total;
}

// Counts cards, not effects: a card that started wild and has three effects appears three times in
// the list but adds 1. The entries must not be null.
int ScoringMaster::MysteryCount(const std::vector<ScoringEffectPtr>& all) {
    std::vector<const BaseCard*> cards;
    for (const ScoringEffectPtr& e : all)
        if (e->startingWild && std::find(cards.begin(), cards.end(), e->card) == cards.end()) cards.push_back(e->card);
    return static_cast<int>(cards.size());
}

void ScoringMaster::GainSpecialAdventure(ScoringEffect& e) {
    // AdventureCount already holds the 2 per card, so two cards give 4, and a multiplyer of 2
    // makes it 8.
    Credit(CardEffectEnum::Coin, e.Multiplied(AdventureCount(Seat())), e);
}

void ScoringMaster::GainSpecialMystery(ScoringEffect& e) {
    int count = 0;
    if (CardStatsCounter::instance && CardStatsCounter::instance->allScoringEffects)
        count = MysteryCount(*CardStatsCounter::instance->allScoringEffects);
    Credit(CardEffectEnum::Prestige, e.Multiplied(count), e);
}

// Bypasses Credit, so multiplyer has no influence and no icon flies. The seat spared is the card's
// owner, not the result of Seat().
void ScoringMaster::GainSpecialHorror(ScoringEffect& e) {
    PlayerBase* owner = e.card ? e.card->owner : nullptr;
    if (LogMaster::instance && owner) LogMaster::instance->AddLog(owner->GetPlayerString() + " causes all players to lose 1 ink");
    if (GameMaster::instance) {
        for (PlayerBase* p : GameMaster::instance->allPlayers) {
            if (p == owner) continue;
            // The hook gives a pointer to the seat's own count, which is changed in place and
            // never taken below 0. A null result, even for a computer seat, falls back to
            // removeInk.
            int* aiInk = p->ai && hooks.computerInkCount ? hooks.computerInkCount(p) : nullptr;
            if (aiInk) {
                if (*aiInk > 0) *aiInk -= 1;
            } else if (hooks.removeInk) {
                hooks.removeInk(p, 1);
            }
        }
    }
    FinishedScoring();
}
