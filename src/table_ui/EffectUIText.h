#pragma once
#include <string>
#include <vector>

#include "cards/CardFaceText.h"
#include "platform/Node.h"

namespace vm {
class Image;
class Label;
}  // namespace vm

class BaseCard;
class BaseCardEffect;
class GainCardEffect;
class ORCardEffect;

// One element of a face's effect lines: an icon or a word, with the highlight scoring switches.
struct CardUIEffects {
    vm::Image* mainImage = nullptr;  // the icon (none for a word)
    vm::Label* mainText = nullptr;   // the word ("&", "Or"; none for an icon)
    vm::Image* highlight = nullptr;
    const BaseCardEffect* cardEffect = nullptr;  // the printed effect it shows (none for "&")
    const GainCardEffect* gain = nullptr;
    const ORCardEffect* orEffect = nullptr;
    std::string mainSpr;  // the icon's picture
};

// The effect lines of a card's face, built from the card's data (SetCardsText) with the scene's
// icon table. Elements are made once per face; highlights only switch on and off.
class EffectUIText : public vm::Node {
public:
    static inline FaceLayoutNumbers numbers{30, 30, 90, 2, {106, 70}};

    // The lines of the card's face, made on first use under its picture.
    static EffectUIText* For(BaseCard* card);
    // Builds the card's whole face (background, letter, cost, lines, ribbon, markers) if not yet made.
    static void DressFace(BaseCard* card);

    explicit EffectUIText(BaseCard* card);
    std::vector<CardUIEffects> list;
    std::vector<vm::Node*> parentsList;  // one node per line
    CardFaceText text;

    void Build(const BaseCard& card);
    void Clear();
    // The elements showing an effect of the same values, so scoring can light them up.
    std::vector<CardUIEffects*> GetUIEffects(const GainCardEffect& effect);
    std::vector<CardUIEffects*> GetUIEffects(const ORCardEffect& effect);
    // The elements showing exactly this printed effect.
    std::vector<CardUIEffects*> ElementsOf(const BaseCardEffect* effect);
    void SetHighlight(size_t element, bool on, vm::Color colour);
    void HighlightEffect(const BaseCardEffect* effect, bool on, vm::Color colour);
    bool Highlighted(size_t element) const;
    bool EffectHighlighted(const BaseCardEffect* effect) const;
    void ClearAllHighlights();
};
