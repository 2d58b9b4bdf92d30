/*
 * Hands the label's text and style to the renderer with the node's world rectangle; empty text
 * draws nothing.
 */
#include "platform/Label.h"

namespace vm {

Label::Label(std::string n, std::string t, int size) : Node(std::move(n)), text(std::move(t)), fontSize(size) {
    color = Color::Black();
}

void Label::Draw(RenderContext& rc) const {
    if (!text.empty()) rc.DrawText(text, fontSize, WorldQuad(), color, align, wrap, face);
}

}  // namespace vm
