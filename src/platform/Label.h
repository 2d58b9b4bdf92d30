#pragma once
#include "platform/Node.h"

namespace vm {

// A text label; drawn with the game's font at `fontSize` inside its rectangle.
class Label : public Node {
public:
    explicit Label(std::string name = {}, std::string text = {}, int fontSize = 32);
    std::string text;
    int fontSize;
    TextAlign align = TextAlign::Center;
    bool wrap = true;
    TextFace face = TextFace::Sans;
    void Draw(RenderContext& rc) const override;
};

}  // namespace vm
