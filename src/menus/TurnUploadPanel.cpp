/*
 * Shows the progress of a turn upload as a small state machine: Hidden, Sending, then NotArrived
 * or Refused when a problem is reported. ShowSending and ShowProblem set the texts and buttons for
 * a state, and Update handles what changes with time: the late offer of a way back and the retry
 * countdown. The panel sends nothing itself; clicks go out through onRetry and onBack, and the
 * time to the next try comes in through retryIn.
 */
#include "menus/TurnUploadPanel.h"

#include <cmath>

#include "ui_kit/MenuStyle.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Time.h"

TurnUploadPanel::TurnUploadPanel(vm::Node* root) {
    instance = this;
    blocker = MenuStyle::MakeBlocker(root, "TurnUploadBlocker");
    panel = MenuStyle::MakePanel(blocker, "TurnUploadPanel", {0, 0, 0}, {1100, 560});
    title = MenuStyle::MakeLabel(panel, "TurnUploadTitle", "", {0, 200, 0}, {1000, 80}, 52);
    title->face = vm::TextFace::Serif;
    message = MenuStyle::MakeLabel(panel, "TurnUploadMessage", "", {0, 50, 0}, {960, 200}, 38);
    countdown = MenuStyle::MakeLabel(panel, "TurnUploadCountdown", "", {0, -85, 0}, {960, 50}, 32);
    retryButton = MenuStyle::MakeButton(panel, "TurnUploadRetry", "Retry", {-220, -195, 0}, {360, 96}, 40);
    backButton = MenuStyle::MakeButton(panel, "TurnUploadBack", "Back to games", {220, -195, 0}, {360, 96}, 40);
    // The callbacks are looked up at the click, so they may be set or replaced after construction.
    retryButton->onClick.Add([this] {
        if (onRetry) onRetry();
    });
    backButton->onClick.Add([this] {
        if (onBack) onBack();
    });
    blocker->SetActive(false);
}

TurnUploadPanel::~TurnUploadPanel() {
    // The pointer is per thread, so this clears it for the thread that destroys the panel.
    if (instance == this) instance = nullptr;
}

void TurnUploadPanel::Show() {
    blocker->SetActive(true);
    blocker->SetAsLastSibling();
}

void TurnUploadPanel::ShowSending() {
    // A resend from the problem panel keeps its words in view; only a first send says "Sending".
    if (state != State::NotArrived) {
        title->text = "Sending your turn...";
        message->text = "The other players get it from the server.";
        sendingFor_ = 0;
        retryButton->SetActive(false);
        backButton->SetActive(false);
        state = State::Sending;
    }
    // In a resend the state stays NotArrived, so the back button remains usable and the waiting
    // time is not counted again.
    countdown->text = state == State::NotArrived ? "Sending again..." : "";
    retryButton->interactable = false;
    Show();
}

void TurnUploadPanel::ShowProblem(const std::string& text, bool refused) {
    // Both outcomes share onRetry, though the button then reads "Reload game" or "Retry"; the
    // receiver must know which one applies.
    state = refused ? State::Refused : State::NotArrived;
    title->text = refused ? "The server refused this turn" : "Turn not sent yet";
    message->text = refused ? text + "\nThe game is loaded again from the server." : text;
    countdown->text = "";
    retryButton->SetText(refused ? "Reload game" : "Retry");
    retryButton->interactable = true;
    retryButton->SetActive(true);
    // Sending may have centred this button. Each is 360 wide, so at -220 and 220 they leave a gap
    // of 80 between them.
    backButton->localPosition = {220, -195, 0};
    backButton->SetActive(true);
    Show();
}

void TurnUploadPanel::Hide() {
    // Leaving NotArrived makes the next ShowSending start with fresh texts and a fresh timer.
    state = State::Hidden;
    blocker->SetActive(false);
}

void TurnUploadPanel::Update() {
    if (state == State::Sending) {
        sendingFor_ += static_cast<float>(vm::Time::deltaTime);
        // A server that does not answer at all: the way out is offered, the turn stays kept.
        if (sendingFor_ >= offerBackAfter && !backButton->activeSelf()) {
            backButton->localPosition = {0, -195, 0};  // alone under the message
            backButton->SetActive(true);
            message->text = "The server is slow to answer. Your turn is kept on this device until it arrives.";
        }
        return;
    }
    if (state != State::NotArrived || !retryIn) return;
    float left = retryIn();
    // Rounded up, so 1.2 seconds reads "2 s" and the count never shows 0. At zero or below the
    // text is left alone, which lets "Sending again..." stand.
    if (left > 0) countdown->text = "Trying again in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
}
