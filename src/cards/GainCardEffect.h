/*
 * Adds an amount to the effect kind and combo flag held by its base class.
 */
#pragma once
#include "cards/BaseCardEffect.h"

// A plain effect: gain `amount` of `effect`.
class GainCardEffect : public BaseCardEffect {
public:
    GainCardEffect() = default;
    GainCardEffect(CardEffectEnum e, int a, bool combo = false) : amount(a) {
        // Inherited members can't go in the initialiser list, so they are assigned here.
        effect = e;
        themeComboEffect = combo;
    }
    int amount = 1;

    bool ValueCompare(const GainCardEffect& other) const {
        return amount == other.amount && effect == other.effect && themeComboEffect == other.themeComboEffect;
    }
};
