#pragma once
#include <string>
#include <vector>

#include "platform/Node.h"

class BaseCard;
class BaseCardEffect;
class GainCardEffect;
class ORCardEffect;

// The effect lines of a simple card face, written as text: plain effects first, then either-or
// effects, one line each. Each line carries a highlight the play area's preview switches.
class EffectLineText : public vm::Node {
public:
    struct Line {
        const BaseCardEffect* effect = nullptr;
        vm::Node* label = nullptr;
        vm::Node* highlight = nullptr;
    };

    // The lines of the card's face, made on first use under its picture.
    static EffectLineText* For(BaseCard* card);
    // The printed text of a simple face: the effect lines and, for a card that costs, its cost.
    static void DressFace(BaseCard* card);
    // Text of one effect line ("Coin 2", "Ink Or Remover", "Adventure Coin 1" for a genre combo).
    static std::string LineText(const BaseCard& card, const GainCardEffect& g);
    static std::string LineText(const BaseCard& card, const ORCardEffect& o);

    explicit EffectLineText(BaseCard* card);
    std::vector<Line> lines;

    void SetHighlight(size_t line, bool on, vm::Color colour);
    bool Highlighted(size_t line) const;
    void ClearAllHighlights();
};
