#pragma once
#include <optional>
#include <string>
#include <vector>

#include "cards/CardThemes.h"
#include "persistence/CardEffectEnum.h"
#include "platform/Vec.h"

class BaseCard;
class GainCardEffect;
class ORCardEffect;

// Layout numbers of a face's effect lines, in the units of the effect area.
struct FaceLayoutNumbers {
    float StandardLineSize = 15;
    float StandardWidth = 15;
    float LargeWidth = 45;
    float Padding = 2;
    vm::Vec2 face{120, 45};  // the effect area the lines are laid in
};

// One element of a face's effect lines: what it shows and where, not how it is drawn.
struct FaceElement {
    enum class Kind { Icon, LargeIcon, Text, GenreSymbol };
    Kind kind = Kind::Icon;
    CardEffectEnum effect = CardEffectEnum::Coin;  // Icon, LargeIcon
    int amount = 1;                                // Icon, LargeIcon
    std::string text;                              // Text: "&" or "Or"
    CardThemes theme = CardThemes::Basic;          // GenreSymbol
    // The printed effect the element belongs to (separators "&" have none).
    const GainCardEffect* gain = nullptr;
    const ORCardEffect* orEffect = nullptr;
    int line = 1;   // counted from 1
    int index = 1;  // place in its line, counted from 1
    vm::Vec2 pos;   // centre, from the effect area's centre
    vm::Vec2 size;
};

// What a card's face prints under its letter.
struct CardFaceText {
    std::vector<FaceElement> elements;
    int lines = 0;
    bool compact = false;
    // The symbol shown beside the cost of a card with buy effects (the last one wins).
    std::optional<std::pair<CardEffectEnum, int>> buySymbol;
};

// The effect lines of `card`: plain effects, then genre combos each on a line of its own behind the
// genre symbol; a face of more than three effects joins its first two with "&".
CardFaceText SetCardsText(const BaseCard& card, const FaceLayoutNumbers& n = {});
