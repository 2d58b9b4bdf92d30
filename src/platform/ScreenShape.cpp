/*
 * Sorts a window size into one of four shapes by aspect ratio, gives each shape a fixed design
 * area and name, and finds the shape again from the current Screen size.
 */
#include "platform/ScreenShape.h"

#include "platform/Input.h"

namespace vm {

ScreenShape ShapeFor(int w, int h) {
    // Also keeps a zero height out of the division below.
    if (w <= 0 || h <= 0) return ScreenShape::Landscape;
    // The borders lie halfway (geometrically) between the shapes' aspects.
    const double aspect = static_cast<double>(w) / static_cast<double>(h);
    // 1.54 is about the square root of 16/9 times 4/3, so 1280x800 (1.6) is Landscape and 1024x768
    // (1.33) Tablet.
    if (aspect >= 1.54) return ScreenShape::Landscape;
    if (aspect >= 1.0) return ScreenShape::Tablet;
    if (aspect >= 0.65) return ScreenShape::TabletUpright;
    return ScreenShape::Upright;
}

ShapeArea DesignArea(ScreenShape s) {
    // Upright areas are smaller, so that text and buttons stay large enough on a phone.
    switch (s) {
        case ScreenShape::Landscape: return {1920, 1080};
        case ScreenShape::Tablet: return {1440, 1080};
        case ScreenShape::TabletUpright: return {960, 1280};
        case ScreenShape::Upright: return {720, 1280};
    }
    return {1920, 1080};
}

const char* ShapeName(ScreenShape s) {
    switch (s) {
        case ScreenShape::Landscape: return "landscape";
        case ScreenShape::Tablet: return "tablet";
        case ScreenShape::TabletUpright: return "tablet-upright";
        case ScreenShape::Upright: return "upright";
    }
    return "landscape";
}

ScreenShape CurrentShape() {
    // An exact design area decides first; another size, such as 1000x1000, goes by its aspect,
    // here 1.0 and so Tablet.
    for (ScreenShape s : {ScreenShape::Landscape, ScreenShape::Tablet, ScreenShape::TabletUpright, ScreenShape::Upright})
        if (DesignArea(s).width == Screen::width && DesignArea(s).height == Screen::height) return s;
    return ShapeFor(Screen::width, Screen::height);
}

}  // namespace vm
