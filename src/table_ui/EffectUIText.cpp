/*
 * Turns the effects of a card into rows of icons and words and switches the highlight behind each
 * of them. Build asks SetCardsText for a layout, repeats it with smaller numbers if it does not
 * fit, then makes one node per line and one entry in list per element. Scoring finds entries by
 * equal values (GetUIEffects) or by the very effect object (ElementsOf, HighlightEffect). Colour
 * changes of single elements all pass through SetHighlight, which keeps words readable.
 */
#include "table_ui/EffectUIText.h"

#include <algorithm>

#include "cards/BaseCard.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "cards/BasicCardImage.h"
#include "table_ui/IconMaster.h"

// The face is built first because effectUIText is read from the image afterwards; a card without
// an image gives null.
EffectUIText* EffectUIText::For(BaseCard* card) {
    if (!card || !card->cardImage) return nullptr;
    card->cardImage->BuildFace();
    return card->cardImage->effectUIText;
}

void EffectUIText::DressFace(BaseCard* card) {
    if (card && card->cardImage) card->cardImage->BuildFace();
}

EffectUIText::EffectUIText(BaseCard* card) : vm::Node("EffectLines") {
    size = numbers.face;
    if (card) Build(*card);
}

void EffectUIText::Clear() {
    for (vm::Node* n : parentsList) vm::Node::Destroy(n);
    parentsList.clear();
    list.clear();
    text = {};
}

namespace {
// The words of a face ("&", "Or") never get smaller than this, whatever the line size: at the
// table's card size it is what still reads on a phone at arm's length.
constexpr float kMinWordPoints = 20;
constexpr vm::Color kWordInk{59, 42, 28, 255};

// The numbers that fit the card's lines into the effect area: the standard ones, or, for a face
// with more or wider lines than the area holds, all sizes scaled down together.
FaceLayoutNumbers Fitted(const CardFaceText& text, const FaceLayoutNumbers& n) {
    float right = 0;
    for (const FaceElement& e : text.elements) right = std::max(right, e.pos.x + e.size.x / 2);
    // With a face 106 wide and a Padding of 2, left is 2 - 52 = -50 and wide becomes 53 + 50 =
    // 103.
    const float left = n.Padding - (n.face.x - n.Padding) / 2;
    const float width = right - left;
    const float height = static_cast<float>(text.lines) * n.StandardLineSize;
    const float room = n.face.y - n.Padding;
    const float wide = n.face.x / 2 - left;
    // The tighter direction decides. Three lines of 30 in a room of 68 give 68 / 90, about 0.76; a
    // width of 120 where 103 fit gives about 0.86, so 0.76 is used for both.
    float k = 1;
    if (height > room) k = std::min(k, room / height);
    if (width > wide) k = std::min(k, wide / width);
    if (k >= 1) return n;
    FaceLayoutNumbers f = n;
    f.StandardLineSize *= k;
    f.StandardWidth *= k;
    f.LargeWidth *= k;
    return f;
}
}  // namespace

// Starts from an empty face, so it can run again for the same node; pointers into list handed out
// earlier are then no longer valid.
void EffectUIText::Build(const BaseCard& card) {
    Clear();
    const IconMaster& icons = IconMaster::Current();
    text = SetCardsText(card, numbers);
    // Fitted scales the line size whenever it scales at all, so a changed line size is enough to
    // tell that a second layout is needed.
    if (const FaceLayoutNumbers fit = Fitted(text, numbers); fit.StandardLineSize != numbers.StandardLineSize)
        text = SetCardsText(card, fit);
    for (int l = 0; l < text.lines; ++l) {
        auto* line = AddChild<vm::Node>("EffectLine" + std::to_string(l + 1));
        parentsList.push_back(line);
    }
    for (const FaceElement& e : text.elements) {
        // Lines are counted from 1 in the layout but from 0 in parentsList.
        vm::Node* line = parentsList[static_cast<size_t>(e.line - 1)];
        CardUIEffects ui;
        ui.gain = e.gain;
        ui.orEffect = e.orEffect;
        ui.cardEffect = e.gain ? static_cast<const BaseCardEffect*>(e.gain) : e.orEffect;
        // The highlight glows behind the element, a little larger than it.
        ui.highlight = line->AddChild<vm::Image>("Highlight");
        ui.highlight->size = {e.size.x + 4, e.size.y + 4};
        ui.highlight->localPosition = {e.pos.x, e.pos.y, 0};
        ui.highlight->raycastTarget = false;
        ui.highlight->SetActive(false);
        if (e.kind == FaceElement::Kind::Text) {
            // A word 30 high gets 24 points; one shrunk to 22 would get 17 and is held at 20.
            const int points = static_cast<int>(std::max(kMinWordPoints, e.size.y * 0.8f));
            ui.mainText = line->AddChild<vm::Label>("EffectWord", e.text, points);
            ui.mainText->size = {e.size.x + 8, e.size.y};
            ui.mainText->localPosition = {e.pos.x, e.pos.y, 0};
            ui.mainText->color = kWordInk;
            ui.mainText->wrap = false;
        } else {
            ui.mainSpr = e.kind == FaceElement::Kind::GenreSymbol ? icons.GetThemeIcon(e.theme)
                                                                  : icons.EffectToIcon(e.effect, e.amount);
            ui.mainImage = line->AddChild<vm::Image>("EffectIcon", ui.mainSpr);
            ui.mainImage->size = e.size;
            ui.mainImage->localPosition = {e.pos.x, e.pos.y, 0};
            ui.mainImage->raycastTarget = false;
            // A missing picture still shows where the icon belongs.
            if (ui.mainSpr.empty()) ui.mainImage->color = vm::Color{120, 100, 80, 255};
        }
        list.push_back(ui);
    }
}

// Matches by value, so an equal effect from another object finds its elements too. The pointers
// lead into list and last until it is rebuilt or cleared.
std::vector<CardUIEffects*> EffectUIText::GetUIEffects(const GainCardEffect& effect) {
    std::vector<CardUIEffects*> out;
    for (CardUIEffects& e : list)
        if (e.gain && e.gain->ValueCompare(effect)) out.push_back(&e);
    return out;
}

std::vector<CardUIEffects*> EffectUIText::GetUIEffects(const ORCardEffect& effect) {
    std::vector<CardUIEffects*> out;
    for (CardUIEffects& e : list)
        if (e.orEffect && e.orEffect->ValueCompare(effect)) out.push_back(&e);
    return out;
}

std::vector<CardUIEffects*> EffectUIText::ElementsOf(const BaseCardEffect* effect) {
    std::vector<CardUIEffects*> out;
    for (CardUIEffects& e : list)
        if (effect && e.cardEffect == effect) out.push_back(&e);
    return out;
}

void EffectUIText::SetHighlight(size_t element, bool on, vm::Color colour) {
    if (element >= list.size()) return;
    list[element].highlight->color = colour;
    list[element].highlight->SetActive(on);
    // A word on a dark highlight (the blue of a made choice) turns light, or it cannot be read.
    if (vm::Label* word = list[element].mainText) {
        // The weights add up to 1000, so luma stays within 0 to 255. Pure blue gives 114 * 255 /
        // 1000 = 29 and a light word; white gives 255 and keeps the dark ink.
        const int luma = (299 * colour.r + 587 * colour.g + 114 * colour.b) / 1000;
        word->color = on && luma < 128 ? vm::Color{255, 248, 230, 255} : kWordInk;
    }
}

void EffectUIText::HighlightEffect(const BaseCardEffect* effect, bool on, vm::Color colour) {
    for (size_t i = 0; i < list.size(); ++i)
        if (effect && list[i].cardEffect == effect) SetHighlight(i, on, colour);
}

bool EffectUIText::Highlighted(size_t element) const {
    return element < list.size() && list[element].highlight->activeSelf();
}

bool EffectUIText::EffectHighlighted(const BaseCardEffect* effect) const {
    // The first element of the effect answers for all, as HighlightEffect switches them together.
    for (const CardUIEffects& e : list)
        if (effect && e.cardEffect == effect) return e.highlight->activeSelf();
    return false;
}

void EffectUIText::ClearAllHighlights() {
    // Each highlight keeps its colour; going through SetHighlight also returns the words to their
    // normal ink.
    for (size_t i = 0; i < list.size(); ++i) SetHighlight(i, false, list[i].highlight->color);
}
