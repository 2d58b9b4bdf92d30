/*
 * Keeps a full-screen panel hidden until Show raises it above its siblings and restarts
 * currentTimer. FixedUpdate runs the timer down, and PressHide ignores taps until it reaches zero,
 * while Hide closes at once. The latest overlay built on a thread registers itself there, which is
 * how ShowIfPresent finds it.
 */
#include "menus/LoadingOverlay.h"

#include "menus/MenuStyle.h"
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
    text = MenuStyle::MakeLabel(parent, "LoadingText", "Loading...", {0, 0, 0}, {900, 120}, 64, MenuStyle::parchment);
    parent->SetActive(false);
}

// A newer overlay may have registered meanwhile, so only its own entry is cleared.
LoadingOverlay::~LoadingOverlay() {
    if (instnace == this) instnace = nullptr;
}

void LoadingOverlay::Show() {
    parent->SetActive(true);
    parent->SetAsLastSibling();
    currentTimer = timer;
}

void LoadingOverlay::Hide() { parent->SetActive(false); }

void LoadingOverlay::PressHide() {
    if (currentTimer <= 0) Hide();
}

bool LoadingOverlay::Showing() const { return parent->activeSelf(); }

void LoadingOverlay::FixedUpdate() {
    if (currentTimer > 0) currentTimer -= static_cast<float>(vm::Time::fixedDeltaTime);
}

void LoadingOverlay::ShowIfPresent() {
    if (instnace) instnace->Show();
}
