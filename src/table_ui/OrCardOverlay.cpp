/*
 * Offers two gains as buttons and reports the choice as a bool, true for left and false for right.
 * SetupOverlay cuts the question into two captions, places the pictures through SetOption and
 * borrows the card. The three buttons share one order: take the callback out, drop the other one,
 * Close, then call.
 */
#include "table_ui/OrCardOverlay.h"

#include <utility>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "table_ui/TouchMaster.h"

OrCardOverlay::OrCardOverlay(vm::Node* parent) : BaseOverlay(parent, "OrCardOverlay", {1000, 760}) {
    instance = this;
    leftButton = MakeButton(background, "LeftButton", "", {-300, -220}, [this] { LeftButton(); }, {300, 120});
    rightButton = MakeButton(background, "RightButton", "", {300, -220}, [this] { RightButton(); }, {300, 120});
    cancelButton = MakeButton(background, "CancelButton", "Cancel", {0, -320}, [this] { Cancel(); }, {200, 70});
    // Each pair holds the address of the icon member, so the loop can store the new image in it.
    // The icons ignore touches, leaving the press to the button beneath.
    for (auto [b, icon] : {std::pair{leftButton, &leftIcon_}, std::pair{rightButton, &rightIcon_}}) {
        // The option's picture stands beside its caption: a caption over the picture was dark on
        // dark and crossed the picture's own number.
        *icon = b->AddChild<vm::Image>("Icon");
        (*icon)->size = {100, 100};
        (*icon)->localPosition = {-92, 0, 0};
        (*icon)->raycastTarget = false;
        b->label->fontSize = 30;
    }
}

void OrCardOverlay::SetOption(vm::Button* b, vm::Image* icon, const std::string& caption, const std::string& sprite) {
    icon->picture = sprite;
    icon->SetActive(!sprite.empty());
    // With a picture, which covers -142 to -42 of the 300 wide button, the caption moves 52 to the
    // right; without one it returns to the centre. It is set both ways because the buttons are
    // reused.
    b->label->localPosition.x = sprite.empty() ? 0.0f : 52.0f;
    b->SetText(caption);
}

OrCardOverlay::~OrCardOverlay() {
    if (instance == this) instance = nullptr;
}

void OrCardOverlay::SetupOverlay(std::function<void(bool)> confirm, std::function<void()> cancel,
                                 const std::string& topString, BaseCard* card, const std::string& leftSprite,
                                 const std::string& rightSprite) {
    PlaySound("overlayOpen");
    Show();
    titleText->text = topString;
    // Without " Or " in the text the whole of it becomes the left caption and the right one stays
    // blank.
    std::string left = topString, right;
    // "Gain 2 Coin Or 1 Ink" is cut at the first " Or ": the right part starts 4 characters on,
    // giving "1 Ink", and the left part loses the 5 characters of "Gain ", giving "2 Coin". The
    // title keeps the full text.
    if (auto at = topString.find(" Or "); at != std::string::npos) {
        left = topString.substr(0, at);
        right = topString.substr(at + 4);
        if (left.rfind("Gain ", 0) == 0) left = left.substr(5);
    }
    SetOption(leftButton, leftIcon_, left, leftSprite);
    SetOption(rightButton, rightIcon_, right, rightSprite);
    card_ = Take(card, panel, cardPos, scale, false);
    confirm_ = std::move(confirm);
    cancel_ = std::move(cancel);
}

void OrCardOverlay::Close() {
    // The release of this press must not reach the card that comes back under the pointer.
    if (TouchMaster::instance) TouchMaster::instance->EatNextUpClick();
    // The card goes back before any callback runs, so the callback finds it in its usual place.
    GiveBack(card_);
    card_ = {};
    ResetPersistent();
    Hide();
    PlaySound("overlayClose");
}

void OrCardOverlay::LeftButton() {
    if (!Showing()) return;
    // Taken out before Close because the callback may open this overlay again and store a new one.
    auto call = std::move(confirm_);
    cancel_ = nullptr;
    Close();
    if (call) call(true);
}

void OrCardOverlay::RightButton() {
    if (!Showing()) return;
    auto call = std::move(confirm_);
    cancel_ = nullptr;
    Close();
    if (call) call(false);
}

void OrCardOverlay::Cancel() {
    if (!Showing()) return;
    auto call = std::move(cancel_);
    confirm_ = nullptr;
    Close();
    if (call) call();
}
