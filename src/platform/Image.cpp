/*
 * Fills the node's world quad with its picture or a plain colour, then draws any outline last, on
 * top.
 */
#include "platform/Image.h"

namespace vm {

Image::Image(std::string n, std::string p) : Node(std::move(n)), picture(std::move(p)) { raycastTarget = true; }

void Image::Draw(RenderContext& rc) const {
    Quad q = WorldQuad();
    if (picture.empty())
        rc.FillQuad(q, color);
    else
        rc.DrawPicture(picture, q, color);
    if (outline > 0) rc.OutlineQuad(q, outlineColor, outline);
}

}  // namespace vm
