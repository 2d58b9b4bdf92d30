/*
 * Copies a card's theme and wild state at construction, so startingWild still tells how the card
 * was played after wild changes, and resolves an or-effect to its picked option.
 */
#include "scoring/ScoringEffect.h"

#include "cards/BaseCard.h"
#include "cards/BaseCardEffect.h"
#include "cards/GainCardEffect.h"
#include "cards/ORCardEffect.h"

ScoringEffect::ScoringEffect(BaseCard* b, BaseCardEffect* c, bool orEff)
    : cardEffect(c), card(b), orEffect(orEff) {
    if (b) {
        theme = b->theme;
        if (b->wild) {
            wild = true;
            startingWild = true;
        }
    }
}

CardEffectEnum ScoringEffect::ChosenKind() const {
    const ORCardEffect* o = Or();
    if (!o) return Kind();
    return o->firstChosen ? o->effect : o->otherEnum;
}

int ScoringEffect::ChosenAmount() const {
    const ORCardEffect* o = Or();
    if (!o) return Gain() ? Gain()->amount : 0;
    return o->firstChosen ? o->firstGain : o->secondGain;
}

// The cast cuts the fraction: 3 times 1.5 is 4.5 and gives 4.
int ScoringEffect::Multiplied(int amount) const {
    return static_cast<int>(static_cast<float>(amount) * multiplyer);
}
