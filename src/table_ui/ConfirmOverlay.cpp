/*
 * Puts a yes/no question on the table and hands the answer to one of two callbacks. SetupConfirm
 * stores the callbacks, borrows the card if there is one and lays out the matching panel. Confirm
 * and Cancel lift out their callback, let Close return the card and hide the overlay, and only
 * then run it. The back action goes through Cancel too, so an answer takes the same path whichever
 * way it is given.
 */
#include "table_ui/ConfirmOverlay.h"

#include "cards/BaseCard.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "table_ui/TouchMaster.h"
#include "table_ui/ZoomOverlay.h"

ConfirmOverlay::ConfirmOverlay(vm::Node* tableRoot) : BaseOverlay(tableRoot, "ConfirmOverlay", {1000, 860}) {
    instance = this;
    IConfirmPrompt::instance = this;
    topText = titleText;
    zoomButton = MakeButton(background, "ZoomButton", "Zoom", {380, -340}, [this] { ZoomCard(); }, {140, 70});

    textParent = panel->AddChild<vm::Image>("TextParent");
    textParent->size = {900, 460};
    textParent->color = background->color;
    textParent->outline = background->outline;
    textParent->outlineColor = background->outlineColor;
    textParent->raycastTarget = true;
    otherTopText = MakeLabel(textParent, "OtherTopText", {0, 70}, {820, 220}, 40);
    textParent->SetActive(false);
    // One pair of answer buttons serves both panels, drawn over either.
    confirmButton = MakeButton(panel, "ConfirmButton", "Yes", {-160, -340}, [this] { Confirm(); });
    cancelButton = MakeButton(panel, "CancelButton", "No", {160, -340}, [this] { Cancel(); });
}

ConfirmOverlay::~ConfirmOverlay() {
    // Cleared only while they still point here, so an overlay created later keeps its
    // registration.
    if (instance == this) instance = nullptr;
    if (IConfirmPrompt::instance == this) IConfirmPrompt::instance = nullptr;
}

void ConfirmOverlay::SetupConfirm(std::function<void()> confirmCall, std::function<void()> cancelCall,
                                  const std::string& text, BaseCard* b) {
    // A question asked while another is open replaces it; the card of the old one goes home first.
    if (held_.card) GiveBack(held_);
    held_ = {};
    Show();
    card = b;
    if (card) {
        background->SetActive(true);
        textParent->SetActive(false);
        zoomButton->SetActive(true);
        held_ = Take(card, panel, cardPos, cardScale, true);
        confirmButton->localPosition = {-160, -340, 0};
        cancelButton->localPosition = {160, -340, 0};
    } else {
        zoomButton->SetActive(false);
        background->SetActive(false);
        textParent->SetActive(true);
        otherTopText->text = text;
        // The text panel is 460 high and reaches 230 below its centre: buttons at -150 lie inside
        // it, while the card panel's -340 would put them below its edge.
        confirmButton->localPosition = {-160, -150, 0};
        cancelButton->localPosition = {160, -150, 0};
    }
    topText->text = text;
    // The back key answers "no".
    if (hooks.setBackAction) hooks.setBackAction([this] { Cancel(); }, this, "Cancel");
    // The callbacks of a question that was still open are overwritten here without being called.
    confirmCall_ = std::move(confirmCall);
    cancelCall_ = std::move(cancelCall);
}

void ConfirmOverlay::Close() {
    PlaySound("allButtons");
    if (held_.card) GiveBack(held_);
    held_ = {};
    card = nullptr;
    // The press that answered must not also click whatever lies under it.
    if (TouchMaster::instance) TouchMaster::instance->EatNextClick();
    background->SetActive(true);
    textParent->SetActive(false);
    if (hooks.removeBackAction) hooks.removeBackAction(this, "Cancel");
    Hide();
}

void ConfirmOverlay::Confirm() {
    // Once answered the overlay is hidden, so a second press finds nothing to do.
    if (!Showing()) return;
    // Taken first: the callback may ask the next question.
    auto call = std::move(confirmCall_);
    confirmCall_ = nullptr;
    cancelCall_ = nullptr;
    // Closing must come before the call: if the callback asks a new question, a later Close would
    // hide it and give its card back at once.
    Close();
    if (call) call();
}

void ConfirmOverlay::Cancel() {
    if (!Showing()) return;
    auto call = std::move(cancelCall_);
    confirmCall_ = nullptr;
    cancelCall_ = nullptr;
    Close();
    if (call) call();
}

void ConfirmOverlay::ZoomCard() {
    PlaySound("allButtons");
    if (card && ZoomOverlay::instance) ZoomOverlay::instance->ZoomCard(card);
}
