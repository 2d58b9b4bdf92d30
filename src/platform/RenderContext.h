#pragma once
#include <string>

#include "platform/Vec.h"

namespace vm {

// A drawn quad in design coordinates: its centre, size, rotation (degrees, counter-clockwise).
struct Quad {
    Vec2 center;
    Vec2 size;
    float rotation = 0;
};

enum class TextAlign { Left, Center, Right };
// The game's two typefaces: a serif with character for titles, a clean sans for everything else.
enum class TextFace { Sans, Serif };

// What the scene graph needs from a renderer; the SDL renderer implements it.
class RenderContext {
public:
    virtual ~RenderContext() = default;
    virtual void FillQuad(const Quad& q, Color c) = 0;
    virtual void OutlineQuad(const Quad& q, Color c, float thickness) = 0;
    // `picture` names an asset (PNG or SVG); missing pictures draw as a plain quad.
    virtual void DrawPicture(const std::string& picture, const Quad& q, Color tint) = 0;
    virtual void DrawText(const std::string& text, int pointSize, const Quad& box, Color c, TextAlign align,
                          bool wrap, TextFace face) = 0;
    virtual void PushClip(const Quad& q) = 0;
    virtual void PopClip() = 0;
};

}  // namespace vm
