/*
 * Builds a full-screen panel with a label and two buttons, and moves it between hidden, loading
 * and failed. No field stores that state: it is read back from which nodes are active, so Reset
 * must hide both buttons. Show starts a countdown that FixedUpdate runs down and PressHide tests,
 * while ShowFailure runs Show first and then puts its own text and buttons on top.
 */
#include "ui_kit/LoadingOverlay.h"

#include "ui_kit/MenuStyle.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Time.h"

LoadingOverlay::LoadingOverlay(vm::Node* root) {
    instnace = this;
    float w = static_cast<float>(vm::Screen::width), h = static_cast<float>(vm::Screen::height);
    parent = root->AddChild<vm::Button>("LoadingOverlay");
    parent->size = {w, h};
    parent->SetPosition({w / 2, h / 2, 0});
    parent->color = {24, 18, 16, 235};
    parent->outline = 0;
    parent->raycastTarget = true;
    parent->onClick.Add([this] { PressHide(); });
    text = MenuStyle::MakeLabel(parent, "LoadingText", loadingText, {0, 0, 0}, {900, 120}, 64, MenuStyle::parchment);
    retryButton = MenuStyle::MakeButton(parent, "RetryButton", "Retry", {-170, -150, 0}, {280, 96});
    retryButton->onClick.Add([this] {
        // Hide clears retry_ through Reset, so the callback is copied out first. It runs after
        // Hide so that a retry which shows the overlay again is not hidden straight away.
        auto again = retry_;
        Hide();
        if (again) again();
    });
    closeButton = MenuStyle::MakeButton(parent, "CloseButton", "Close", {170, -150, 0}, {280, 96});
    closeButton->onClick.Add([this] { Hide(); });
    Reset();
    parent->SetActive(false);
}

LoadingOverlay::~LoadingOverlay() {
    // A newer overlay on this thread may have taken the slot; it must survive the older one's
    // destruction.
    if (instnace == this) instnace = nullptr;
}

void LoadingOverlay::Reset() {
    retry_ = nullptr;
    text->text = loadingText;
    text->fontSize = 64;
    text->size = {900, 120};
    retryButton->SetActive(false);
    closeButton->SetActive(false);
}

void LoadingOverlay::Show() {
    Reset();
    parent->SetActive(true);
    parent->SetAsLastSibling();
    currentTimer = timer;
}

void LoadingOverlay::Hide() {
    parent->SetActive(false);
    Reset();
}

void LoadingOverlay::PressHide() {
    if (Failed()) return;  // only its buttons close a failure
    // With timer at 10 and a fixed step of 0.02, taps do nothing for about 500 steps.
    if (currentTimer <= 0) Hide();
}

void LoadingOverlay::ShowFailure(const std::string& message, std::function<void()> retry) {
    Show();
    retry_ = std::move(retry);
    text->text = message;
    text->fontSize = 44;
    text->size = {1300, 180};
    // An empty callback leaves Close as the one way out.
    retryButton->SetActive(static_cast<bool>(retry_));
    closeButton->SetActive(true);
}

bool LoadingOverlay::Failed() const { return parent->activeSelf() && closeButton->activeSelf(); }

bool LoadingOverlay::Showing() const { return parent->activeSelf(); }

void LoadingOverlay::FixedUpdate() {
    if (currentTimer > 0) currentTimer -= static_cast<float>(vm::Time::fixedDeltaTime);
}

void LoadingOverlay::ShowIfPresent() {
    if (instnace) instnace->Show();
}
