/*
 * Makes the menu controls as children of a given node, each styled from the palette in the header,
 * and returns them for the caller to wire up. The functions keep no state and do not depend on one
 * another, so a screen may call them in any order. Positions are local to the parent, except for
 * the blocker, which is placed on the screen itself.
 */
#include "ui_kit/MenuStyle.h"

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Slider.h"
#include "platform/Toggle.h"

namespace MenuStyle {

// No click handler is attached here; the caller adds its own to onClick, as LoadingOverlay does.
vm::Button* MakeButton(vm::Node* parent, const std::string& name, const std::string& caption, vm::Vec3 pos,
                       vm::Vec2 size, int fontSize) {
    auto* b = parent->AddChild<vm::Button>(name, caption);
    b->size = size;
    b->localPosition = pos;
    b->raycastTarget = true;
    b->color = parchment;
    b->outline = 4;
    b->outlineColor = ink;
    b->label->fontSize = fontSize;
    b->label->color = ink;
    return b;
}

vm::Label* MakeLabel(vm::Node* parent, const std::string& name, const std::string& text, vm::Vec3 pos, vm::Vec2 size,
                     int fontSize, vm::Color color) {
    auto* l = parent->AddChild<vm::Label>(name, text, fontSize);
    l->localPosition = pos;
    l->size = size;
    l->color = color;
    return l;
}

vm::Image* MakePanel(vm::Node* parent, const std::string& name, vm::Vec3 pos, vm::Vec2 size) {
    auto* p = parent->AddChild<vm::Image>(name);
    p->localPosition = pos;
    p->size = size;
    p->color = parchment;
    p->outline = 5;
    p->outlineColor = ink;
    p->raycastTarget = true;  // touches on the panel stop here
    return p;
}

vm::Image* MakeBlocker(vm::Node* parent, const std::string& name) {
    auto* b = parent->AddChild<vm::Image>(name);
    // The screen size is read once, when the blocker is made.
    float w = static_cast<float>(vm::Screen::width), h = static_cast<float>(vm::Screen::height);
    b->size = {w, h};
    // Centred on the screen whatever the parent's position.
    b->SetPosition({w / 2, h / 2, 0});
    b->color = shade;
    b->raycastTarget = true;
    return b;
}

vm::Toggle* MakeToggle(vm::Node* parent, const std::string& name, const std::string& caption, vm::Vec3 pos, bool on) {
    // A check box with its caption to the right; the whole line is the toggle.
    auto* t = parent->AddChild<vm::Toggle>(name, "", on);
    t->size = {64, 64};
    t->localPosition = pos;
    t->raycastTarget = true;
    t->color = vm::Color::White();
    t->outline = 4;
    t->outlineColor = ink;
    // A 40-unit mark centred in the 64-unit box leaves a 12-unit margin on every side.
    t->checkmark->size = {40, 40};
    t->checkmark->color = {60, 130, 70, 255};
    auto* text = t->AddChild<vm::Label>("Caption", caption, 36);
    text->size = {420, 64};
    // The pivot on the left edge makes the x below the place where the caption starts. With the
    // box centred on its origin, its right edge is at 32, so a start at 50 leaves a gap of 18.
    text->pivot = {0, 0.5f};
    text->localPosition = {50, 0, 0};
    text->align = vm::TextAlign::Left;
    text->color = ink;
    return t;
}

vm::Slider* MakeSlider(vm::Node* parent, const std::string& name, vm::Vec3 pos, float width, float lo, float hi,
                       float value) {
    // The range and starting value go to the slider as given, without a check here that lo is
    // below hi or that value lies between them.
    auto* s = parent->AddChild<vm::Slider>(name, lo, hi, value);
    s->size = {width, 22};
    s->localPosition = pos;
    s->raycastTarget = true;
    s->color = parchmentDark;
    s->outline = 3;
    s->outlineColor = ink;
    s->handle->color = leather;
    s->handle->outline = 3;
    s->handle->outlineColor = ink;
    return s;
}

}  // namespace MenuStyle
