#pragma once
#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/RenderContext.h"

namespace vm {

// How tall a text is drawn wrapped at `width` in the game's font at `pointSize`, in design
// pixels. The window's renderer answers with the font itself, so a box sized from it fits what is
// drawn; a thread without one (a table with no window) gets a guess from the number of characters.
struct TextMetrics {
    // The lines of a text, split at its line breaks; an empty text is one empty line.
    static std::vector<std::string_view> Lines(std::string_view text) {
        std::vector<std::string_view> out;
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            out.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return out;
    }

    static inline thread_local std::function<float(std::string_view text, int pointSize, float width, TextFace face)>
        measure;

    static float WrappedHeight(std::string_view text, int pointSize, float width, TextFace face = TextFace::Sans) {
        if (measure) return measure(text, pointSize, width, face);
        // The font's glyphs average a little over half its size in width.
        const float perRow = std::max(1.0f, width / (0.56f * static_cast<float>(pointSize)));
        int rows = 0;
        for (std::string_view line : Lines(text))
            rows += std::max(1, static_cast<int>(std::ceil(static_cast<float>(line.size()) / perRow)));
        // Rows a whole pixel tall, so that heights of lines add up to the height of their text.
        return std::ceil(1.17f * static_cast<float>(pointSize)) * static_cast<float>(rows);
    }
};

}  // namespace vm
