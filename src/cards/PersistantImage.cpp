/*
 * Builds a small tile with a letter, an owner icon and a hidden outline as children, then fills or
 * empties it for one card at a time. Show and Clear keep it active only while it holds a card.
 */
#include "cards/PersistantImage.h"

#include "cards/BaseCard.h"
#include "platform/Label.h"
#include "cards/BasicCardImage.h"

PersistantImage::PersistantImage(std::string n) : vm::Image(std::move(n)) {
    size = {70, 90};
    raycastTarget = false;
    outlineImage = AddChild<vm::Image>("Outline");
    // Four units larger on each side than the 70 by 90 tile, so 78 by 98.
    outlineImage->size = {size.x + 8, size.y + 8};
    outlineImage->color = vm::Color::Clear();
    outlineImage->outline = 4;
    outlineImage->outlineColor = vm::Color::Yellow();
    outlineImage->SetActive(false);
    outlineImage->raycastTarget = false;
    letterText = AddChild<vm::Label>("Letter", "", 40);
    letterText->size = {60, 50};
    letterText->localPosition = {0, 12, 0};
    letterText->color = vm::Color::Black();
    ownerIcon = AddChild<vm::Image>("OwnerIcon");
    ownerIcon->size = {26, 26};
    ownerIcon->raycastTarget = false;
    ownerIcon->localPosition = {0, -28, 0};
    SetActive(false);
}

// A null card is allowed: the letter is blank, the theme is 0 and the tile hides. The outline
// isn't touched.
void PersistantImage::Show(BaseCard* c, vm::Color ownerColour, const std::string& ownerIconPicture) {
    card = c;
    letterText->text = c ? c->letter : "";
    SetThemeBackground(c ? static_cast<int>(c->theme) : 0);
    ownerIcon->color = ownerColour;
    ownerIcon->picture = ownerIconPicture;
    SetActive(c != nullptr);
}

void PersistantImage::Clear() {
    card = nullptr;
    // Without this the next card shown here would inherit the highlight.
    SetOutline(false);
    SetActive(false);
}

void PersistantImage::SetThemeBackground(int theme) { color = BasicCardImage::ThemeColor(theme); }

void PersistantImage::SetOutline(bool b) { outlineImage->SetActive(b); }

bool PersistantImage::Outlined() const { return outlineImage->activeSelf(); }
