#include "platform/ChangedAreas.h"

#include <algorithm>
#include <unordered_map>

namespace vm {

PixelBox PixelBox::Intersect(const PixelBox& o) const {
    PixelBox r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    return r.empty() ? PixelBox{} : r;
}

PixelBox PixelBox::Unite(const PixelBox& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

std::vector<PixelBox> ChangedAreas(const std::vector<DrawnItem>& before, const std::vector<DrawnItem>& after,
                                   const std::function<bool(size_t, size_t)>& same) {
    std::vector<PixelBox> out;
    auto mark = [&out](const PixelBox& b) {
        if (!b.empty()) out.push_back(b);
    };
    const size_t m = before.size(), n = after.size();
    auto alike = [&](size_t b, size_t a) { return before[b].key == after[a].key && same(b, a); };
    // Most of a frame is as it was: the common start and end need no matching.
    size_t head = 0;
    while (head < m && head < n && alike(head, head)) ++head;
    size_t tail = 0;
    while (tail < m - head && tail < n - head && alike(m - 1 - tail, n - 1 - tail)) ++tail;

    // The middle: each item of `after` takes the first unclaimed alike item of `before`.
    std::unordered_map<uint64_t, std::vector<size_t>> byKey;
    for (size_t b = head; b < m - tail; ++b) byKey[before[b].key].push_back(b);
    std::unordered_map<uint64_t, size_t> next;  // first unclaimed position in each key's list
    std::vector<bool> claimed(m, false);
    std::vector<std::pair<size_t, size_t>> pairs;  // (after, before), in the order of `after`
    for (size_t a = head; a < n - tail; ++a) {
        auto it = byKey.find(after[a].key);
        bool found = false;
        if (it != byKey.end()) {
            auto& list = it->second;
            for (size_t& k = next[after[a].key]; k < list.size(); ++k) {
                if (!claimed[list[k]] && same(list[k], a)) {
                    claimed[list[k]] = true;
                    pairs.emplace_back(a, list[k]);
                    ++k;
                    found = true;
                    break;
                }
            }
        }
        if (!found) mark(after[a].box);  // new, or drawn differently
    }
    for (size_t b = head; b < m - tail; ++b)
        if (!claimed[b]) mark(before[b].box);  // gone, or drawn differently

    // Of the matched items, the longest run that kept its drawing order stays; the others changed
    // places with something (a card brought to the front) and mark where they are.
    std::vector<size_t> tops;                          // index into pairs of the smallest end of each run length
    std::vector<size_t> prev(pairs.size(), SIZE_MAX);  // predecessor in the run
    for (size_t i = 0; i < pairs.size(); ++i) {
        auto pos = std::lower_bound(tops.begin(), tops.end(), pairs[i].second,
                                    [&](size_t t, size_t v) { return pairs[t].second < v; });
        if (pos != tops.begin()) prev[i] = *(pos - 1);
        if (pos == tops.end())
            tops.push_back(i);
        else
            *pos = i;
    }
    std::vector<bool> kept(pairs.size(), false);
    for (size_t i = tops.empty() ? SIZE_MAX : tops.back(); i != SIZE_MAX; i = prev[i]) kept[i] = true;
    for (size_t i = 0; i < pairs.size(); ++i)
        if (!kept[i]) {
            mark(after[pairs[i].first].box);
            mark(before[pairs[i].second].box);
        }
    return out;
}

std::vector<PixelBox> MergeAreas(std::vector<PixelBox> boxes, size_t maxBoxes) {
    std::erase_if(boxes, [](const PixelBox& b) { return b.empty(); });
    // Past this many, the bounding box is the cheaper answer to work out.
    if (boxes.size() > 64) {
        PixelBox all;
        for (const PixelBox& b : boxes) all = all.Unite(b);
        return {all};
    }
    // Two boxes become one when they overlap or when their joint box is barely bigger than both:
    // each box drawn costs a pass over the frame's items.
    constexpr int64_t slack = 64 * 64;
    bool joined = true;
    while (joined) {
        joined = false;
        for (size_t i = 0; i < boxes.size() && !joined; ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                PixelBox u = boxes[i].Unite(boxes[j]);
                if (boxes[i].Intersects(boxes[j]) || u.area() <= boxes[i].area() + boxes[j].area() + slack) {
                    boxes[i] = u;
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                    break;
                }
            }
    }
    while (boxes.size() > std::max<size_t>(1, maxBoxes)) {
        // Join the pair that wastes least.
        size_t bi = 0, bj = 1;
        int64_t best = INT64_MAX;
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                int64_t waste = boxes[i].Unite(boxes[j]).area() - boxes[i].area() - boxes[j].area();
                if (waste < best) {
                    best = waste;
                    bi = i;
                    bj = j;
                }
            }
        boxes[bi] = boxes[bi].Unite(boxes[bj]);
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bj));
    }
    return boxes;
}

}  // namespace vm
