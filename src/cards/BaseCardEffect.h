#pragma once
#include "persistence/CardEffectEnum.h"

// Common part of every effect printed on a card.
class BaseCardEffect {
public:
    CardEffectEnum effect = CardEffectEnum::Prestige;
    // Applies only when another card of the same genre is in the word.
    bool themeComboEffect = false;
    // Working flag of the scoring pipeline.
    bool effectCountedByScorer = false;
};
