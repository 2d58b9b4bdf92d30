/*
 * Shows a card enlarged by borrowing its own picture instead of drawing a copy. ZoomCard saves the
 * picture's parent, child index and scale together with the card's master and drag block, then
 * puts its own values in their place; Cancel gives them back, so the two must stay in step. While
 * the view is open the card reports its clicks here. The touch interpreter reaches ZoomCard
 * through the callback that ConnectTouch sets.
 */
#include "table_ui/ZoomOverlay.h"

#include "cards/BaseCard.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "cards/BasicCardImage.h"
#include "cards/CardAnimation.h"
#include "table_ui/IconHelp.h"
#include "game/TurnMaster.h"
#include "table_ui/TouchMaster.h"

ZoomOverlay::ZoomOverlay(vm::Node* parent) : BaseOverlay(parent, "ZoomOverlay", {1300, 900}) {
    instance = this;
    iconHelp = background->AddChild<IconHelp>(vm::Vec2{620, 660}, 9);
    iconHelp->localPosition = {320, 40, 0};
    wildButton = MakeButton(background, "WildButton", "Wild", {150, -390}, [this] { WildPressed(); }, {200, 70});
    closeButton = MakeButton(background, "CloseButton", "Close", {-200, -390}, [this] { Cancel(); }, {200, 70});
    if (TouchMaster::instance) ConnectTouch(TouchMaster::instance);
}

ZoomOverlay::~ZoomOverlay() {
    if (instance == this) instance = nullptr;
    // The callback captures this overlay and must not outlive it. Comparing with the registered
    // instance first avoids following touch_ after that interpreter is gone.
    if (touch_ && TouchMaster::instance == touch_) touch_->zoomCard = nullptr;
}

void ZoomOverlay::ConnectTouch(TouchMaster* touch) {
    touch_ = touch;
    if (touch) touch->zoomCard = [this](BaseCard* b) { ZoomCard(b); };
}

void ZoomOverlay::ZoomCard(BaseCard* b) {
    if (blockZoom || !b) return;
    if (b == card && Showing()) {
        vm::Log::Info("Card Already Zoomed");
        return;
    }
    if (card) Cancel();  // another card's view gives its picture back first
    CardZoomed.Invoke(b);
    Show();
    card = b;
    picture_ = b->cardImage;
    pictureParent_ = picture_ ? picture_->parent() : nullptr;
    pictureSibling_ = picture_ ? picture_->GetSiblingIndex() : -1;
    master_ = b->cardMas;
    // Saved before it is forced on, so a card that was already blocked stays blocked after the
    // view closes.
    blockDrag_ = b->blockDrag;
    b->blockDrag = true;
    CardAnimation* anim = b->cardAnimation.get();
    if (picture_) {
        // A picture in the middle of a scaling has an in-between size; its target is saved
        // instead, or the card would come back at the wrong size.
        pictureScale_ = anim && anim->scaling ? anim->scaleTarget : picture_->localScale;
        picture_->SetParent(panel, true);
        if (anim) {
            anim->MoveImgTo(cardPos, true);
            anim->ScaleTo({scale, scale, 1});
        } else {
            picture_->localPosition = cardPos;
            picture_->localScale = {scale, scale, 1};
        }
    }
    // TouchMaster sends a click to the card's cardMas, so from here on a click on the enlarged
    // picture arrives in Clicked.
    b->cardMas = this;
    titleText->text = std::string(CardThemeName(b->theme)) + (b->persistentCard ? " timeless classic" : " card") +
                      (b->cost > 0 ? ", costs " + std::to_string(b->cost) : "");
    iconHelp->AddCard(b, TurnMaster::instance ? TurnMaster::instance->GetPlayerTurn() : nullptr);
    // After a long press the finger is still down. Without this its release would count as a click
    // on the card and close the view at once.
    if (TouchMaster::instance) TouchMaster::instance->EatNextUpClick();
    wildButton->SetActive(!b->disableWild && !b->inked);
    // The buttons sit centred under the panel, side by side when both show.
    closeButton->localPosition.x = wildButton->activeSelf() ? -150.0f : 0.0f;
    if (hooks.setBackAction) hooks.setBackAction([this] { Cancel(); }, this, "Cancel");
}

void ZoomOverlay::Clicked(BaseCard*) {
    if (Showing()) Cancel();
}

void ZoomOverlay::Cancel() {
    if (card) {
        card->blockDrag = blockDrag_;
        if (picture_ && pictureParent_) {
            picture_->SetParent(pictureParent_, true);
            // Its old place among the card's children, so markers stay drawn over it.
            if (pictureSibling_ >= 0 && pictureSibling_ < pictureParent_->childCount())
                picture_->SetSiblingIndex(pictureSibling_);
            if (CardAnimation* anim = card->cardAnimation.get()) {
                anim->MoveImgTo(vm::Vec3{0, 0, 0}, true);
                anim->ScaleTo(pictureScale_);
            } else {
                picture_->localPosition = {0, 0, 0};
                picture_->localScale = pictureScale_;
            }
        }
        // Restored only while this view is still the master, so one assigned in the meantime is
        // kept.
        if (card->cardMas == this) card->cardMas = master_;
    }
    card = nullptr;
    picture_ = nullptr;
    pictureParent_ = nullptr;
    master_ = nullptr;
    if (hooks.removeBackAction) hooks.removeBackAction(this, "Cancel");
    Hide();
    // Skips the interpreter's next frame, so the input that closed the view does not also act on
    // the table.
    if (TouchMaster::instance) TouchMaster::instance->EatNextClick();
}

void ZoomOverlay::WildPressed() {
    if (!card || card->disableWild || card->inked) return;
    // Turning wild on opens the letter chooser over this view.
    card->SetWild();
}
