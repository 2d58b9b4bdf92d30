#include "cards/BasicCardImage.h"

#include "cards/BaseCard.h"
#include "cards/CardAnimation.h"
#include "platform/Button.h"
#include "platform/Label.h"

// The face's parts (BuildFace, SyncFace, MarkerPicture) are presentation: table_ui/CardFaceParts.cpp.

BasicCardImage::BasicCardImage(std::string n, std::string pic) : vm::Image(std::move(n), std::move(pic)) {
    size = {120, 170};
    // The outline and back here, the letter, wild overlay and wild button the card adds.
    ReserveChildren(5);
    outlineImage = AddChild<vm::Image>("Outline");
    outlineImage->raycastTarget = false;
    outlineImage->size = {size.x + 10, size.y + 10};
    outlineImage->color = vm::Color::Clear();
    outlineImage->outline = 5;
    outlineImage->outlineColor = vm::Color::Yellow();
    outlineImage->SetActive(false);
    cardBack = AddChild<vm::Image>("CardBack");
    cardBack->raycastTarget = false;
    cardBack->size = size;
    cardBack->color = vm::Color{70, 45, 30, 255};
    cardBack->SetActive(false);
}

bool BasicCardImage::CanDrag() { return cardMaster && cardMaster->CanDrag(); }

void BasicCardImage::StartDrag() {
    CardAnimation* anim = cardAnimation;
    if (!anim && cardMaster) anim = cardMaster->cardAnimation.get();
    if (anim) anim->CancelAnimation();
}

// Both follow the face's size, which the card sets after making its picture.
void BasicCardImage::SetCardBack(bool b) {
    cardBack->size = size;
    cardBack->SetActive(b);
    cardBack->SetAsLastSibling();
}

void BasicCardImage::SetOutline(bool b) {
    outlineImage->size = {size.x + 10, size.y + 10};
    outlineImage->SetActive(b);
}

bool BasicCardImage::Outlined() const { return outlineImage->activeSelf(); }

vm::Color BasicCardImage::ThemeColor(int theme) {
    switch (static_cast<CardThemes>(theme)) {
        case CardThemes::Adventure:
            return {47, 107, 74, 255};
        case CardThemes::Horror:
            return {122, 31, 43, 255};
        case CardThemes::Mystery:
            return {45, 60, 114, 255};
        case CardThemes::Romance:
            return {168, 65, 106, 255};
        case CardThemes::Basic:
            break;
    }
    return {225, 220, 205, 255};
}

void BasicCardImage::RefreshLook() {
    if (!cardMaster) return;
    if (!built_) color = ThemeColor(static_cast<int>(cardMaster->theme));
    // Only a face already made follows the card; the presentation makes it (CardFaces).
    if (built_ && syncFace) syncFace(this);
}
