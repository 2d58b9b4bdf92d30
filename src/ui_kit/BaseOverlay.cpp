/*
 * Builds the hidden panel that modal overlays share and lends it cards from the table. Take moves
 * a card into a slot and returns a Held record, which the derived overlay keeps and later passes
 * to GiveBack to undo the move. TouchSelect tracks one selected card and reports through
 * SetConfirmEnabled whether there is something to confirm. A per-thread list of live overlays
 * answers AnyShowing.
 */
#include "ui_kit/BaseOverlay.h"

#include "cards/BaseCard.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "cards/BasicCardImage.h"
#include "cards/CardAnimation.h"

BaseOverlay::BaseOverlay(vm::Node* parent, const std::string& name, vm::Vec2 panelSize) {
    panel = parent->AddChild<vm::Node>(name);
    panel->localPosition = {static_cast<float>(vm::Screen::width) / 2, static_cast<float>(vm::Screen::height) / 2};
    blocker = panel->AddChild<vm::Image>("Blocker");
    // Twice the screen, so the blocker still covers it when the scene moves the panel off centre.
    blocker->size = {static_cast<float>(vm::Screen::width) * 2, static_cast<float>(vm::Screen::height) * 2};
    blocker->color = vm::Color{0, 0, 0, 110};
    blocker->raycastTarget = true;
    background = panel->AddChild<vm::Image>("Background");
    background->size = panelSize;
    background->color = vm::Color{245, 236, 215, 255};
    background->outline = 4;
    background->outlineColor = vm::Color{90, 60, 40, 255};
    background->raycastTarget = true;
    titleText = MakeLabel(background, "Title", {0, panelSize.y / 2 - 60}, {panelSize.x - 60, 90}, 40);
    titleText->face = vm::TextFace::Serif;
    panel->SetActive(false);
    all_.push_back(this);
}

// AnyShowing follows the raw pointers in all_, so a destroyed overlay must leave the list. The
// list is per thread, so destruction belongs on the thread that built the overlay.
BaseOverlay::~BaseOverlay() { std::erase(all_, this); }

bool BaseOverlay::AnyShowing() {
    for (const BaseOverlay* o : all_)
        if (o->Showing()) return true;
    return false;
}

bool BaseOverlay::Showing() const { return panel->activeSelf(); }

void BaseOverlay::Show() {
    panel->SetActive(true);
    panel->SetAsLastSibling();
}

void BaseOverlay::Hide() { panel->SetActive(false); }

void BaseOverlay::PlaySound(const char* clip) {
    if (hooks.playSound) hooks.playSound(clip);
}

void BaseOverlay::ResetPersistent() {
    if (hooks.resetPersistentCards) hooks.resetPersistentCards();
}

// Sets the card's flag and its picture together so they agree. Null is accepted because callers
// pass selectedCard without checking it.
void BaseOverlay::SetOutline(BaseCard* b, bool on) {
    if (!b) return;
    b->outlined = on;
    if (b->cardImage) b->cardImage->SetOutline(on);
}

BaseOverlay::Held BaseOverlay::Take(BaseCard* card, vm::Node* slotParent, vm::Vec3 slot, float scale,
                                    bool becomeMaster) {
    Held h;
    h.card = card;
    if (!card) return h;
    // Parent, place and master are recorded before the lines below overwrite them.
    h.parent = card->parent();
    h.siblingIndex = card->GetSiblingIndex();
    h.master = card->cardMas;
    CardAnimation* anim = card->cardAnimation.get();
    // During a scale animation the target is the true size: a card at 1.2 on its way to 1.5 must
    // come back at 1.5.
    if (anim && anim->scaling)
        h.pictureScale = anim->scaleTarget;
    else if (card->cardImage)
        h.pictureScale = card->cardImage->localScale;
    card->SetParent(slotParent, true);
    if (becomeMaster) card->cardMas = this;
    SetOutline(card, false);
    if (anim) {
        anim->MoveTo(slot, true);
        anim->ScaleTo({scale, scale, 1});
    } else {
        card->localPosition = slot;
        if (card->cardImage) card->cardImage->localScale = {scale, scale, 1};
    }
    return h;
}

// Restores neither position nor outline. Cards taken from one parent should return in reverse
// order: from A, B, C, taking A and then B records 0 for both, and only B first, then A, rebuilds
// A, B, C.
void BaseOverlay::GiveBack(const Held& h) {
    BaseCard* card = h.card;
    if (!card) return;
    if (h.parent && card->parent() != h.parent) {
        card->SetParent(h.parent, true);
        // The same place among its siblings, so a pile keeps its order.
        if (h.siblingIndex >= 0 && h.siblingIndex < h.parent->childCount()) card->SetSiblingIndex(h.siblingIndex);
    }
    // If another master took the card over in the meantime, it keeps it.
    if (card->cardMas == this) card->cardMas = h.master;
    if (CardAnimation* anim = card->cardAnimation.get())
        anim->ScaleTo(h.pictureScale);
    else if (card->cardImage)
        card->cardImage->localScale = h.pictureScale;
}

vm::Button* BaseOverlay::MakeButton(vm::Node* under, const std::string& name, const std::string& caption,
                                    vm::Vec3 pos, std::function<void()> onClick, vm::Vec2 size) {
    auto* b = under->AddChild<vm::Button>(name, caption);
    b->size = size;
    b->localPosition = pos;
    b->raycastTarget = true;
    b->color = vm::Color{200, 170, 120, 255};
    b->onClick.Add(std::move(onClick), this, name);
    return b;
}

vm::Label* BaseOverlay::MakeLabel(vm::Node* under, const std::string& name, vm::Vec3 pos, vm::Vec2 size,
                                  int fontSize) {
    auto* l = under->AddChild<vm::Label>(name, "", fontSize);
    l->size = size;
    l->localPosition = pos;
    l->color = vm::Color::Black();
    return l;
}

// Tapping candidate A, then B, then B again outlines A, moves the outline to B, then leaves
// nothing selected and confirm disabled.
void BaseOverlay::TouchSelect(BaseCard* b, bool candidate) {
    if (!b) return;
    if (!candidate) {
        RemoveSelectionOutline();
        return;
    }
    if (b == selectedCard) {
        SetOutline(b, false);
        selectedCard = nullptr;
        SetConfirmEnabled(false);
        return;
    }
    // Must come before the assignment, since it finds the old card through selectedCard.
    RemoveSelectionOutline();
    selectedCard = b;
    SetOutline(b, true);
    SetConfirmEnabled(true);
}

// The card stays selected; only its outline goes.
void BaseOverlay::RemoveSelectionOutline() { SetOutline(selectedCard, false); }

// Touches neither outline nor confirm state, so remove the outline first, while the card is still
// known.
void BaseOverlay::ClearSelection() { selectedCard = nullptr; }
