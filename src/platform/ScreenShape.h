#pragma once
#include <string>

namespace vm {

// The four shapes a window is laid out for. Each has its own design area: the landscape one the
// game was drawn for, and upright ones for phones and tablets held on end.
enum class ScreenShape { Landscape, Tablet, TabletUpright, Upright };

struct ShapeArea {
    int width, height;
};

// The shape nearest a window of w x h pixels (16:9, 4:3, 3:4 or 9:16).
ScreenShape ShapeFor(int windowWidth, int windowHeight);
ShapeArea DesignArea(ScreenShape shape);
// "landscape", "tablet", "tablet-upright", "upright": the suffix of a layout file's variant.
const char* ShapeName(ScreenShape shape);
// The shape of the current design area (Screen::width x Screen::height).
ScreenShape CurrentShape();

}  // namespace vm
