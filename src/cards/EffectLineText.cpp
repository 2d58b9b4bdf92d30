/*
 * Turns a card's effects into text lines on its picture and, for a card with a price, adds a cost
 * label. DressFace is the entry for a whole face; it calls For, which finds the line node by its
 * child name or builds it. The constructor writes all lines once, in a fixed order, and keeps the
 * label, highlight and effect of each, so later calls only switch highlights by line index.
 */
#include "cards/EffectLineText.h"

#include "cards/BaseCard.h"
#include "cards/CardEffectEnum.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "cards/BasicCardImage.h"

namespace {
constexpr float LineHeight = 17;

// Only these three kinds show their number: Coin with 2 gives the name and "2", while other kinds
// give the bare name whatever their amount is.
std::string Amount(CardEffectEnum e, int amount) {
    switch (e) {
        case CardEffectEnum::Coin:
        case CardEffectEnum::Prestige:
        case CardEffectEnum::SacMoney:
            return std::string(CardEffectName(e)) + " " + std::to_string(amount);
        default:
            return CardEffectName(e);
    }
}
}  // namespace

std::string EffectLineText::LineText(const BaseCard& card, const GainCardEffect& g) {
    return (g.themeComboEffect ? std::string(CardThemeName(card.theme)) + " " : std::string()) + Amount(g.effect, g.amount);
}

// The genre prefix is written once, ahead of the first choice, and applies to the whole line.
std::string EffectLineText::LineText(const BaseCard& card, const ORCardEffect& o) {
    return (o.themeComboEffect ? std::string(CardThemeName(card.theme)) + " " : std::string()) +
           Amount(o.effect, o.firstGain) + " Or " + Amount(o.otherEnum, o.secondGain);
}

EffectLineText* EffectLineText::For(BaseCard* card) {
    if (!card || !card->cardImage) return nullptr;
    // The name must match the one the constructor gives the node. A node found here is returned as
    // it is, so effects changed after the first call don't alter its text.
    if (auto* existing = dynamic_cast<EffectLineText*>(card->cardImage->Find("EffectLines"))) return existing;
    auto* lines = card->cardImage->AddChild<EffectLineText>(card);
    // Under the card back, so a face-down card hides its lines.
    lines->SetSiblingIndex(0);
    return lines;
}

void EffectLineText::DressFace(BaseCard* card) {
    if (!card || !card->cardImage) return;
    For(card);
    // Looking the label up by name lets DressFace run repeatedly without stacking labels; one that
    // exists keeps its old number.
    if (card->cost > 0 && !card->cardImage->Find("Cost")) {
        auto* cost = card->cardImage->AddChild<vm::Label>("Cost", std::to_string(card->cost), 24);
        cost->size = {36, 30};
        // Offsets run from the card's centre: a 100 by 140 card puts the label at (-30, 52), in a
        // top corner.
        cost->localPosition = {-card->size.x / 2 + 20, card->size.y / 2 - 18, 0};
        cost->color = vm::Color::Black();
        cost->SetSiblingIndex(0);  // under the card back
    }
}

EffectLineText::EffectLineText(BaseCard* card) : vm::Node("EffectLines") {
    // Below the letter, in the lower quarter of the face.
    size = {card->size.x - 8, card->size.y * 0.3f};
    localPosition = {0, -card->size.y * 0.34f, 0};
    // The pointers refer to elements of the card's own effect lists, so those elements must stay
    // in place while the lines are in use.
    std::vector<std::pair<const BaseCardEffect*, std::string>> effects;
    for (const GainCardEffect& g : card->gainEffects) effects.emplace_back(&g, LineText(*card, g));
    for (const ORCardEffect& o : card->orEffects) effects.emplace_back(&o, LineText(*card, o));
    // Centre of the first line, half a line below the top edge. With a height of 42 the lines sit
    // at 12.5, then -4.5, and so on down.
    float y = size.y / 2 - LineHeight / 2;
    for (const auto& [e, text] : effects) {
        Line line;
        line.effect = e;
        // Added before the label so that it draws behind the text.
        auto* hl = AddChild<vm::Image>("Highlight");
        hl->size = {size.x, LineHeight};
        hl->localPosition = {0, y, 0};
        hl->color = vm::Color::Yellow();
        hl->SetActive(false);
        hl->raycastTarget = false;
        auto* label = AddChild<vm::Label>("EffectLine", text, 14);
        label->size = {size.x, LineHeight};
        label->localPosition = {0, y, 0};
        label->color = vm::Color::Black();
        label->wrap = false;
        line.highlight = hl;
        line.label = label;
        lines.push_back(line);
        y -= LineHeight;
    }
}

void EffectLineText::SetHighlight(size_t line, bool on, vm::Color colour) {
    // An index past the last line is ignored.
    if (line >= lines.size()) return;
    lines[line].highlight->color = colour;
    lines[line].highlight->SetActive(on);
}

bool EffectLineText::Highlighted(size_t line) const {
    return line < lines.size() && lines[line].highlight->activeSelf();
}

void EffectLineText::ClearAllHighlights() {
    for (Line& l : lines) l.highlight->SetActive(false);
}
