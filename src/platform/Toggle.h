#pragma once
#include "platform/Button.h"

namespace vm {

// An on/off box; the check mark is a child picture shown when on.
class Toggle : public Button {
public:
    explicit Toggle(std::string name = {}, std::string caption = {}, bool on = false);
    CallbackList<bool> onValueChanged;
    Image* checkmark = nullptr;

    bool isOn() const { return isOn_; }
    // Sets the value; listeners hear of a change only when `notify` is set.
    void SetIsOn(bool on, bool notify = true);
    void OnPointerClick(Vec2) override;

private:
    bool isOn_;
};

}  // namespace vm
