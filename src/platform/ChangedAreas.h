#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace vm {

// A box of target pixels, y down, [x0, x1) x [y0, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    int64_t area() const { return empty() ? 0 : static_cast<int64_t>(x1 - x0) * (y1 - y0); }
    bool Intersects(const PixelBox& o) const {
        return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    PixelBox Intersect(const PixelBox& o) const;
    PixelBox Unite(const PixelBox& o) const;
    bool operator==(const PixelBox&) const = default;
};

// One drawing of a frame: what it draws (a key that differs when the drawing differs) and the
// pixels it may touch.
struct DrawnItem {
    uint64_t key = 0;
    PixelBox box;
};

// The boxes outside which two frames' drawings put the same items in the same order over every
// pixel, so only they need drawing again. `same(b, a)` confirms that item b of `before` and item a
// of `after` draw the same (their keys match). Items that moved, came, went or changed places in
// the drawing order mark both where they were and where they are.
std::vector<PixelBox> ChangedAreas(const std::vector<DrawnItem>& before, const std::vector<DrawnItem>& after,
                                   const std::function<bool(size_t, size_t)>& same);

// Joins overlapping boxes, and neighbours whose joint box wastes little, into at most `maxBoxes`.
std::vector<PixelBox> MergeAreas(std::vector<PixelBox> boxes, size_t maxBoxes);

}  // namespace vm
