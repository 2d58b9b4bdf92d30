#pragma once
#include <memory>

#include "cards/BaseCardEffect.h"
#include "cards/CardThemes.h"
#include "cards/GainCardEffect.h"
#include "cards/ORCardEffect.h"
#include "persistence/CardEffectEnum.h"

class BaseCard;

// One printed effect of one card during the scoring of one word: how often the card was doubled
// and where its choice stands. The effect record is the card's own (not a copy), so an or-choice
// written into it stays on the card after the turn.
class ScoringEffect {
public:
    // `c` must be one of b's gainEffects (orEffect false) or orEffects (orEffect true).
    ScoringEffect(BaseCard* b, BaseCardEffect* c, bool orEffect);

    float multiplyer = 1.0f;
    BaseCardEffect* cardEffect = nullptr;
    BaseCard* card = nullptr;
    bool wild = false;
    bool startingWild = false;
    CardThemes theme = CardThemes::Basic;
    bool choiceFinished = false;
    bool orEffect = false;

    // Inline: the computer seat asks these of every effect of every word it weighs.
    CardEffectEnum Kind() const { return cardEffect->effect; }
    bool Combo() const { return cardEffect && cardEffect->themeComboEffect; }
    // The record as what it is; null when it is the other kind.
    GainCardEffect* Gain() const { return orEffect ? nullptr : static_cast<GainCardEffect*>(cardEffect); }
    ORCardEffect* Or() const { return orEffect ? static_cast<ORCardEffect*>(cardEffect) : nullptr; }
    // Or-effects: the option the record says was picked.
    CardEffectEnum ChosenKind() const;
    int ChosenAmount() const;
    // amount * multiplyer, truncated toward zero.
    int Multiplied(int amount) const;
};

using ScoringEffectPtr = std::shared_ptr<ScoringEffect>;
