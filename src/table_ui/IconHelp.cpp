/*
 * Fills a fixed set of line slots, made hidden in the constructor, with pictures and sentences
 * that explain a card's icons. AddCard empties the panel, writes the heading and owner, then hands
 * the card to AddCardAbilityInfo, which takes slots from the top through AddIconHelp. effectList
 * and genreList remember what has been explained, so calling AddCardAbilityInfo for several cards
 * in a row does not repeat a kind or a genre. last_ points at the newest line, for pictures added
 * to it afterwards.
 */
#include "table_ui/IconHelp.h"

#include "cards/BaseCard.h"
#include "game/PlayerBase.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "table_ui/IconMaster.h"

namespace {
// These kinds have no sentence of their own: Explain skips them, and EffectToString returns an
// empty text for them.
bool IsGenreAbility(CardEffectEnum e) {
    return e == CardEffectEnum::Adventure || e == CardEffectEnum::Mystery || e == CardEffectEnum::Horror ||
           e == CardEffectEnum::Romance;
}
constexpr vm::Color Ink{59, 42, 28, 255};
}  // namespace

IconHelp::IconHelp(vm::Vec2 panelSize, int slots, float lineStep, int fontSize) : vm::Node("IconHelp") {
    size = panelSize;
    const float top = panelSize.y / 2;
    themeText = AddChild<vm::Label>("ThemeText", "", fontSize + 4);
    // Being 90 narrower than the panel and shifted 45 left, the label starts at the panel's left
    // edge and keeps 90 free on the right for the owner's 76 wide picture.
    themeText->size = {panelSize.x - 90, 40};
    themeText->localPosition = {-45, top - 20, 0};
    themeText->align = vm::TextAlign::Left;
    themeText->color = Ink;
    letterText = AddChild<vm::Label>("LetterText", "", fontSize + 4);
    letterText->size = {panelSize.x - 90, 40};
    letterText->localPosition = {-45, top - 62, 0};
    letterText->align = vm::TextAlign::Left;
    letterText->color = Ink;
    ownerColour = AddChild<vm::Image>("OwnerColour");
    ownerColour->size = {76, 76};
    ownerColour->localPosition = {panelSize.x / 2 - 40, top - 40, 0};
    ownerColour->raycastTarget = false;
    // A child of the colour picture, so showing or hiding that one takes the icon along.
    ownerIcon = ownerColour->AddChild<vm::Image>("OwnerIcon");
    ownerIcon->size = {64, 64};
    ownerIcon->raycastTarget = false;
    ownerColour->SetActive(false);
    for (int i = 0; i < slots; ++i) {
        IconInfoUI slot;
        slot.root = AddChild<vm::Node>("IconInfo" + std::to_string(i));
        // Slot 0 is 110 below the top edge and the others follow at lineStep: in a panel 600 high
        // with a step of 58, at y 190, 132, 74 and so on.
        slot.root->localPosition = {0, top - 110 - lineStep * static_cast<float>(i), 0};
        slot.image = slot.root->AddChild<vm::Image>("Icon");
        slot.image->size = {44, 44};
        slot.image->localPosition = {-panelSize.x / 2 + 26, 0, 0};
        slot.image->raycastTarget = false;
        slot.text = slot.root->AddChild<vm::Label>("Text", "", fontSize);
        slot.text->size = {panelSize.x - 66, lineStep};
        // The text starts 61 from the panel's left edge, 13 past the end of the 44 wide icon.
        slot.text->localPosition = {28, 0, 0};
        slot.text->align = vm::TextAlign::Left;
        slot.text->color = Ink;
        slot.root->SetActive(false);
        // last_ points into this vector, so it must not grow while a line is in use; slots are
        // added only here.
        allInfoSlots.push_back(slot);
    }
}

std::string IconHelp::EffectToString(CardEffectEnum kind, int amount) {
    const std::string n = std::to_string(amount);
    switch (kind) {
        case CardEffectEnum::Prestige: return "Gain " + n + " Prestige point.";
        case CardEffectEnum::Coin: return "Gain " + n + " Cent.";
        case CardEffectEnum::Ink: return "Gain Ink.";
        case CardEffectEnum::Remover: return "Gain Ink Remover.";
        case CardEffectEnum::Double: return "Double an adjacent card.";
        case CardEffectEnum::Jail: return "Jail offer row card.";
        case CardEffectEnum::Uncover: return "Uncover an adjacent card.";
        case CardEffectEnum::SacMoney: return "Trash this card to gain " + n + " Cent.";
        case CardEffectEnum::SacVic: return "Trash this card to gain Prestige.";
        case CardEffectEnum::Trash: return "Trash from discard or hand to gain 1 Cent.";
        case CardEffectEnum::Adventure:
        case CardEffectEnum::Mystery:
        case CardEffectEnum::Horror:
        case CardEffectEnum::Romance: return "";
    }
    return "";
}

std::string IconHelp::ThemeToString(CardThemes genre) {
    return std::string("Requires another ") + CardThemeName(genre) + " card in word";
}

// Frees the slots but leaves effectList and genreList alone. AddCard empties those itself; after
// ClearAll alone, kinds already explained stay unexplained.
void IconHelp::ClearAll() {
    for (IconInfoUI& s : allInfoSlots) {
        s.root->SetActive(false);
        for (vm::Image* e : s.extras) vm::Node::Destroy(e);
        s.extras.clear();
    }
    last_ = nullptr;
    ownerColour->SetActive(false);
}

// A slot counts as free while its root is hidden, so lines fill from the top. An empty picture
// hides the image and keeps the text. When no slot is free, last_ stays on the line it had.
bool IconHelp::AddIconHelp(const std::string& picture, const std::string& text) {
    for (IconInfoUI& s : allInfoSlots) {
        if (s.root->activeSelf()) continue;
        s.image->picture = picture;
        s.image->SetActive(!picture.empty());
        s.text->text = text;
        s.root->SetActive(true);
        last_ = &s;
        return true;
    }
    return false;
}

void IconHelp::AddAnotherSpriteToLastIcon(const std::string& picture, vm::Vec3 pos, float scale) {
    if (!last_) return;
    auto* img = last_->image->AddChild<vm::Image>("Extra", picture);
    // Sized from the line's picture as it is now, so that picture has to get its final size first:
    // 72 by 38 at a scale of 0.42 gives about 30 by 16.
    img->size = last_->image->size * scale;
    img->localPosition = pos;
    img->raycastTarget = false;
    last_->extras.push_back(img);
}

// With no seatAtPlay given, any owner is shown. A null card leaves the panel without rule lines.
void IconHelp::AddCard(BaseCard* card, const PlayerBase* seatAtPlay) {
    ClearAll();
    effectList.clear();
    genreList.clear();
    if (!card) return;
    themeText->text = std::string("Theme: ") + CardThemeName(card->theme);
    letterText->text = "Letter: " + card->letter;
    if (card->owner && card->owner != seatAtPlay) {
        const IconMaster& icons = IconMaster::Current();
        ownerColour->picture = icons.PlayerColorPicture(card->owner->ID);
        // A picture brings its own colours and is drawn with white; only without one does the
        // seat's plain colour fill the square.
        ownerColour->color = ownerColour->picture.empty() ? icons.PlayerColor(card->owner->ID) : vm::Color::White();
        ownerIcon->picture = card->owner->icon;
        ownerColour->SetActive(true);
    }
    AddCardAbilityInfo(*card);
}

// Keyed by kind alone, so the first amount wins: after a gain of 2 Cent, a gain of 1 Cent adds no
// second line.
void IconHelp::Explain(CardEffectEnum kind, int amount) {
    if (IsGenreAbility(kind) || effectList.count(kind)) return;
    effectList.insert(kind);
    AddIconHelp(IconMaster::Current().EffectToIcon(kind, amount), EffectToString(kind, amount));
}

void IconHelp::AddCardAbilityInfo(const BaseCard& card) {
    const IconMaster& icons = IconMaster::Current();
    if (card.persistentCard) AddIconHelp(icons.persisantIcon, "Timeless Classic cards stay out until an opponent uses them");
    bool genreExplained = false;
    // Puts the genre condition right after the first effect that needs it, at most once per card,
    // and not at all if an earlier card of the same genre already brought it.
    auto genre = [&](bool combo) {
        if (!combo || genreExplained) return;
        genreExplained = true;
        if (!genreList.insert(card.theme).second) return;
        AddIconHelp(icons.GetThemeIcon(card.theme), ThemeToString(card.theme));
    };
    for (const GainCardEffect& g : card.gainEffects) {
        Explain(g.effect, g.amount);
        genre(g.themeComboEffect);
    }
    for (const ORCardEffect& o : card.orEffects) {
        // Both sides of a choice are explained as separate effects, each with its own amount.
        Explain(o.effect, o.firstGain);
        Explain(o.otherEnum, o.secondGain);
        genre(o.themeComboEffect);
    }
    for (const GainCardEffect& b : card.buyEffects) {
        AddIconHelp(icons.pricesWithBuyEffect.empty() ? std::string() : icons.pricesWithBuyEffect[0],
                    "On buy gain " + std::to_string(b.amount) + " Prestige.");
        if (last_) last_->image->size = {72, 38};  // the frame is wider than an icon
        // The prestige it gives sits in the frame's free end.
        AddAnotherSpriteToLastIcon(icons.EffectToIcon(CardEffectEnum::Prestige, b.amount), {12, 0, 0}, 0.42f);
        // The prestige symbol gets a line of its own only if no earlier effect has explained it.
        Explain(CardEffectEnum::Prestige, b.amount);
    }
}

// Covers the slots only; the theme and letter headings are not included.
std::vector<std::string> IconHelp::Lines() const {
    std::vector<std::string> out;
    for (const IconInfoUI& s : allInfoSlots)
        if (s.root->activeSelf()) out.push_back(s.text->text);
    return out;
}
