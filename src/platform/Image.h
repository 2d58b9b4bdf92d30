#pragma once
#include "platform/Node.h"

namespace vm {

// A picture (an asset name, PNG or SVG) or, without one, a filled rectangle in `color`.
class Image : public Node {
public:
    explicit Image(std::string name = {}, std::string picture = {});
    std::string picture;
    float outline = 0;  // outline thickness; 0 for none
    Color outlineColor = Color::Black();
    void Draw(RenderContext& rc) const override;
};

}  // namespace vm
