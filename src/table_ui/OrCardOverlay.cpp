#include "table_ui/OrCardOverlay.h"

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "table_ui/TouchMaster.h"

OrCardOverlay::OrCardOverlay(vm::Node* parent) : BaseOverlay(parent, "OrCardOverlay", {1000, 760}) {
    instance = this;
    leftButton = MakeButton(background, "LeftButton", "", {-300, -220}, [this] { LeftButton(); }, {300, 120});
    rightButton = MakeButton(background, "RightButton", "", {300, -220}, [this] { RightButton(); }, {300, 120});
    cancelButton = MakeButton(background, "CancelButton", "Cancel", {0, -320}, [this] { Cancel(); }, {200, 70});
}

OrCardOverlay::~OrCardOverlay() {
    if (instance == this) instance = nullptr;
}

void OrCardOverlay::SetupOverlay(std::function<void(bool)> confirm, std::function<void()> cancel,
                                 const std::string& topString, BaseCard* card, const std::string& leftSprite,
                                 const std::string& rightSprite) {
    PlaySound("overlayOpen");
    Show();
    rightButton->picture = rightSprite;
    leftButton->picture = leftSprite;
    titleText->text = topString;
    std::string left = topString, right;
    if (auto at = topString.find(" Or "); at != std::string::npos) {
        left = topString.substr(0, at);
        right = topString.substr(at + 4);
        if (left.rfind("Gain ", 0) == 0) left = left.substr(5);
    }
    leftButton->SetText(left);
    rightButton->SetText(right);
    card_ = Take(card, panel, cardPos, scale, false);
    confirm_ = std::move(confirm);
    cancel_ = std::move(cancel);
}

void OrCardOverlay::Close() {
    // The release of this press must not reach the card that comes back under the pointer.
    if (TouchMaster::instance) TouchMaster::instance->EatNextUpClick();
    GiveBack(card_);
    card_ = {};
    ResetPersistent();
    Hide();
    PlaySound("overlayClose");
}

void OrCardOverlay::LeftButton() {
    if (!Showing()) return;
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
