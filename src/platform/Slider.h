#pragma once
#include "platform/CallbackList.h"
#include "platform/Image.h"

namespace vm {

// A horizontal slider from minValue to maxValue; dragging or clicking sets the value.
class Slider : public Image {
public:
    explicit Slider(std::string name = {}, float minValue = 0, float maxValue = 1, float value = 0);
    float minValue, maxValue;
    bool interactable = true;
    CallbackList<float> onValueChanged;
    // The pointer let go of the slider (the end of a drag or a click), with the value it left.
    CallbackList<float> onRelease;
    Image* handle = nullptr;

    float value() const { return value_; }
    void SetValue(float v, bool notify = true);

    bool Interactable() const override { return interactable && raycastTarget; }
    void OnPointerDown(Vec2 p) override { SetFromPoint(p); }
    void OnDrag(Vec2 p) override { SetFromPoint(p); }
    void OnPointerUp(Vec2) override {
        if (interactable) onRelease.Invoke(value_);
    }
    void Draw(RenderContext& rc) const override;

private:
    void SetFromPoint(Vec2 world);
    float value_;
};

}  // namespace vm
