/*
 * Turns a pointer position into a value and the value back into a handle position. Presses and
 * drags reach SetFromPoint, which goes through SetValue; Draw places the handle anew from the
 * value, so SetValue need not move it.
 */
#include "platform/Slider.h"

#include <algorithm>

namespace vm {

Slider::Slider(std::string n, float lo, float hi, float v) : Image(std::move(n)), minValue(lo), maxValue(hi), value_(v) {
    color = {200, 200, 200, 255};
    handle = AddChild<Image>("Handle");
    handle->color = Color::Blue();
    handle->raycastTarget = false;
}

void Slider::SetValue(float v, bool notify) {
    // std::clamp needs its bounds in order, and minValue may be the larger.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (v == value_) return;
    value_ = v;
    if (notify) onValueChanged.Invoke(v);
}

void Slider::SetFromPoint(Vec2 world) {
    if (!interactable || size.x <= 0) return;
    Vec2 l = WorldToLocal(world);
    // With a width of 200, a pivot of 0.5 and l.x of 50, t is (50 + 100) / 200 = 0.75; on a 0 to
    // 10 slider that gives 7.5.
    float t = std::clamp((l.x + pivot.x * size.x) / size.x, 0.0f, 1.0f);
    SetValue(minValue + t * (maxValue - minValue));
}

void Slider::Draw(RenderContext& rc) const {
    Image::Draw(rc);
    float span = maxValue - minValue;
    float t = span != 0 ? (value_ - minValue) / span : 0;
    auto* h = const_cast<Image*>(handle);
    h->size = {size.y * 1.2f, size.y * 1.6f};
    h->localPosition = {-pivot.x * size.x + t * size.x, (0.5f - pivot.y) * size.y, 0};
}

}  // namespace vm
