/*
 * Asks for confirmation about one card and runs exactly one of two callbacks. SetupOverlay borrows
 * the card and stores the callbacks; Confirm and Cancel both go through Close, which returns the
 * card before the chosen callback runs.
 */
#include "table_ui/OneChoiceOverlay.h"

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"

OneChoiceOverlay::OneChoiceOverlay(vm::Node* parent) : BaseOverlay(parent, "OneChoiceOverlay", {1000, 800}) {
    instance = this;
    helpText = MakeLabel(background, "HelpText", {0, -230}, {900, 90}, 28);
    confirmButton = MakeButton(background, "ConfirmButton", "Confirm", {-160, -330}, [this] { Confirm(); });
    cancelButton = MakeButton(background, "CancelButton", "Cancel", {160, -330}, [this] { Cancel(); });
}

OneChoiceOverlay::~OneChoiceOverlay() {
    if (instance == this) instance = nullptr;
}

void OneChoiceOverlay::SetupOverlay(std::function<void()> confirm, std::function<void()> cancel, BaseCard* card,
                                    const std::string& help) {
    PlaySound("overlayOpen");
    Show();
    helpText->text = help;
    card_ = Take(card, panel, cardPos, scale, true);
    confirm_ = std::move(confirm);
    cancel_ = std::move(cancel);
}

void OneChoiceOverlay::Close() {
    GiveBack(card_);
    // The emptied record keeps a later close from giving the same card back again.
    card_ = {};
    ResetPersistent();
    Hide();
    PlaySound("overlayClose");
}

void OneChoiceOverlay::Confirm() {
    if (!Showing()) return;
    // The callback is moved out and run after Close, so it may open this overlay again without the
    // new question being hidden or its callbacks wiped.
    auto call = std::move(confirm_);
    cancel_ = nullptr;
    Close();
    if (call) call();
}

void OneChoiceOverlay::Cancel() {
    if (!Showing()) return;
    auto call = std::move(cancel_);
    // The unused answer is dropped along with whatever it captured.
    confirm_ = nullptr;
    Close();
    if (call) call();
}
