/*
 * Holds two effect and gain pairs as alternatives and compares two such effects by value.
 */
#pragma once
#include "cards/BaseCardEffect.h"

// An either-or effect: `effect` with `firstGain`, or `otherEnum` with `secondGain`.
class ORCardEffect : public BaseCardEffect {
public:
    ORCardEffect() = default;
    ORCardEffect(CardEffectEnum first, CardEffectEnum second, int gain1, int gain2, bool combo = false)
        : otherEnum(second), firstGain(gain1), secondGain(gain2) {
        // These two are inherited, so the initialiser list can't set them.
        effect = first;
        themeComboEffect = combo;
    }
    CardEffectEnum otherEnum = CardEffectEnum::Prestige;
    int firstGain = 1;
    int secondGain = 1;
    // The player's pick while scoring.
    bool firstChosen = false;

    // firstChosen is left out because it is a passing pick. Order counts: the same two effects the
    // other way round are not equal.
    bool ValueCompare(const ORCardEffect& other) const {
        return effect == other.effect && firstGain == other.firstGain && otherEnum == other.otherEnum &&
               secondGain == other.secondGain && themeComboEffect == other.themeComboEffect;
    }
};
