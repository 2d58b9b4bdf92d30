#include "cards/BasicCardImage.h"

#include "cards/BaseCard.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "table_ui/EffectUIText.h"
#include "table_ui/IconMaster.h"
#include "table_ui/IconUI.h"

// The parts of a card's face, made from the card's data with the scene's icons. The picture node
// itself is a rules object (cards/BasicCardImage.cpp); its face is drawn here.

namespace {
// Where the face's parts sit, in the card's units (a card is 120 x 170, y up). The background
// pictures of the art generator leave the same places free: the letter above the rules band, the
// genre ribbon hanging at the top-left corner, the markers down the top-right, the effect lines on
// the band, and under it the flip (wild) button at the bottom-left and the price tag at the
// bottom-right.
constexpr vm::Vec3 LetterPos{0, 46, 0};
constexpr vm::Vec2 LetterSize{62, 62};
constexpr vm::Vec3 CostPos{42, -70, 0};
constexpr vm::Vec2 CostSize{32, 25};
constexpr vm::Vec3 CostBuyPos{30, -70, 0};
constexpr vm::Vec2 CostBuySize{56, 25};
constexpr vm::Vec3 BuyIconPos{45, -70, 0};
constexpr vm::Vec2 BuyIconSize{20, 20};
constexpr vm::Vec3 RibbonPos{-41, 63, 0};
constexpr vm::Vec2 RibbonSize{24, 44};
constexpr vm::Vec3 RibbonTimelessPos{-41, 54, 0};
constexpr vm::Vec2 RibbonTimelessSize{24, 62};
constexpr vm::Vec3 WildButtonPos{-42, -70, 0};
constexpr vm::Vec2 WildButtonSize{28, 28};
constexpr vm::Vec3 EffectsPos{0, -22, 0};
constexpr vm::Vec3 MarkersPos{46, 70, 0};

vm::Image* Part(vm::Node* parent, const char* name, vm::Vec3 pos, vm::Vec2 size) {
    auto* img = parent->AddChild<vm::Image>(name);
    img->localPosition = pos;
    img->size = size;
    img->raycastTarget = false;
    return img;
}
}  // namespace

std::string BasicCardImage::MarkerPicture(const std::string& marker) {
    const IconMaster& icons = IconMaster::Current();
    if (marker.rfind("letter:", 0) == 0) return icons.GetLetter(marker.substr(7), CardThemes::Basic);
    if (marker.rfind("owner:", 0) == 0) return icons.PlayerColorPicture(std::atoi(marker.c_str() + 6));
    if (marker == "ink") return icons.inkSprite;
    if (marker == "remover") return icons.inkRemover;
    if (marker == "double") return icons.doubleSprite;
    if (marker == "uncover") return icons.uncoverSprite;
    if (marker == "trashCan") return icons.trashCan;
    if (marker == "jail") return icons.jailSprite;
    if (marker == "wild") return icons.GetWildButton(false);
    return {};
}

void BasicCardImage::BuildFace() {
    if (built_ || !cardMaster) return;
    built_ = true;
    syncFace = [](BasicCardImage* img) { img->SyncFace(); };
    BaseCard& card = *cardMaster;
    const IconMaster& icons = IconMaster::Current();
    color = vm::Color::White();
    picture = icons.GetThemeBackWithoutWild(card.theme);
    if (picture.empty()) color = ThemeColor(static_cast<int>(card.theme));

    letterText = Part(this, "LetterPicture", LetterPos, LetterSize);
    const bool buyEffect = !card.buyEffects.empty();
    costImage = Part(this, "CostImage", CostPos, CostSize);
    costImage->picture = icons.Price(card.cost, false);
    costImage->SetActive(card.cost > 0 && !buyEffect);
    costImageBuyEffect = Part(this, "CostImageBuyEffect", CostBuyPos, CostBuySize);
    costImageBuyEffect->picture = icons.Price(card.cost, true);
    costImageBuyEffect->SetActive(card.cost > 0 && buyEffect);
    buyIcon = Part(this, "BuyIcon", BuyIconPos, BuyIconSize);
    buyIcon->SetActive(false);

    effectUIText = AddChild<EffectUIText>(&card);
    effectUIText->localPosition = EffectsPos;
    if (effectUIText->text.buySymbol) {
        buyIcon->picture = icons.EffectToIcon(effectUIText->text.buySymbol->first, effectUIText->text.buySymbol->second);
        buyIcon->SetActive(card.cost > 0);
    }

    const std::string rib = icons.GetRibbon(card.theme, false);
    const std::string ribTimeless = icons.GetRibbon(card.theme, true);
    ribbon = Part(this, "Ribbon", RibbonPos, RibbonSize);
    ribbon->picture = rib;
    ribbon->SetActive(!rib.empty() && !card.persistentCard);
    ribbonPer = Part(this, "RibbonTimeless", RibbonTimelessPos, RibbonTimelessSize);
    ribbonPer->picture = ribTimeless.empty() ? icons.persisantIcon : ribTimeless;
    ribbonPer->SetActive(card.persistentCard);

    iconUI = AddChild<IconUI>();
    iconUI->localPosition = MarkersPos;

    // The card's own wild parts take the face's look; its letter caption gives way to the picture
    // (kept, invisible, because the wild rules write it).
    if (card.letterText) card.letterText->color = vm::Color::Clear();
    if (card.wildOverlay) {
        card.wildOverlay->picture = icons.wildOverlay;
        card.wildOverlay->color = vm::Color::White();
        card.wildOverlay->raycastTarget = false;
        card.wildOverlay->SetAsLastSibling();
    }
    if (card.wildButton) {
        card.wildButton->size = WildButtonSize;
        card.wildButton->localPosition = WildButtonPos;
        card.wildButton->color = vm::Color::White();
        card.wildButton->outline = 0;
        // The caption stays for the rules ("W", "Ink"); the picture says it.
        card.wildButton->label->color = vm::Color::Clear();
        card.wildButton->SetAsLastSibling();
    }
    cardBack->picture = icons.cardBack;
    cardBack->color = icons.cardBack.empty() ? vm::Color{70, 45, 30, 255} : vm::Color::White();
    outlineImage->SetAsLastSibling();
    cardBack->SetAsLastSibling();
    state_.clear();
    SyncFace();
}

void BasicCardImage::SyncFace() {
    if (!built_ || !cardMaster) return;
    const BaseCard& card = *cardMaster;
    std::string state;
    state.reserve(32);
    state += card.WordLetter();
    state += card.wild ? 'w' : '-';
    state += card.inked ? 'i' : '-';
    state += card.disableWild ? 'd' : '-';
    for (const std::string& m : card.iconMarkers) {
        state += '|';
        state += m;
    }
    if (state == state_) return;
    state_ = std::move(state);

    const IconMaster& icons = IconMaster::Current();
    letterText->picture = icons.GetLetter(card.WordLetter(), card.theme);
    const std::string back = card.inked ? icons.GetThemeBackInked(card.theme) : icons.GetThemeBackWithoutWild(card.theme);
    if (!back.empty()) picture = back;
    if (card.wildButton) {
        card.wildButton->picture = icons.GetWildButton(card.inked);
        if (!card.wildButton->picture.empty()) card.wildButton->SetText("");
    }
    iconUI->ClearAll();
    for (const std::string& m : card.iconMarkers)
        if (std::string pic = MarkerPicture(m); !pic.empty()) iconUI->AddIcon(pic);
}

