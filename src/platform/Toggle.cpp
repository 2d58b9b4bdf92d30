/*
 * Adds an on/off state to a button: a click goes through the button's own Click, and the onClick
 * listener added here flips the state through SetIsOn, which keeps the check mark in step.
 */
#include "platform/Toggle.h"

namespace vm {

Toggle::Toggle(std::string n, std::string caption, bool on) : Button(std::move(n), std::move(caption)), isOn_(on) {
    checkmark = AddChild<Image>("Checkmark");
    checkmark->color = Color::Green();
    checkmark->size = {24, 24};
    checkmark->raycastTarget = false;
    // Set directly, since SetIsOn returns early when the value equals isOn_.
    checkmark->SetActive(on);
    onClick.Add([this] { SetIsOn(!isOn_); });
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    checkmark->SetActive(on);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(Vec2) { Click(); }

}  // namespace vm
