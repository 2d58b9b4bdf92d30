/*
 * Draws a picture or a plain filled box with a child label as its caption, and passes clicks on to
 * the registered handlers unless the button is disabled or inactive.
 */
#include "platform/Button.h"

namespace vm {

Button::Button(std::string n, std::string caption) : Image(std::move(n)) {
    color = {235, 225, 200, 255};
    outline = 2;
    label = AddChild<Label>("Text", std::move(caption), 36);
    label->raycastTarget = false;
}

void Button::SetText(const std::string& t) { label->text = t; }
std::string Button::Text() const { return label->text; }

void Button::Click() {
    if (!interactable || !activeInHierarchy()) return;
    onClick.Invoke();
}

void Button::Draw(RenderContext& rc) const {
    // The caption is a child sized with the button.
    const_cast<Label*>(label)->size = size;
    const_cast<Label*>(label)->pivot = pivot;
    Quad q = WorldQuad();
    // A disabled button scales each colour channel by the tint and keeps its alpha: the default
    // 235, 225, 200 with tint 150 becomes 138, 132, 117.
    Color c = interactable ? color : Color{static_cast<uint8_t>(color.r * disabledTint.r / 255),
                                            static_cast<uint8_t>(color.g * disabledTint.g / 255),
                                            static_cast<uint8_t>(color.b * disabledTint.b / 255), color.a};
    if (picture.empty())
        rc.FillQuad(q, c);
    else
        rc.DrawPicture(picture, q, c);
    if (outline > 0) rc.OutlineQuad(q, outlineColor, outline);
}

}  // namespace vm
