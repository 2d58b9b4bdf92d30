#pragma once
#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

#include "platform/RenderContext.h"

namespace vm {

// How tall a text is drawn wrapped at `width` in the game's font at `pointSize`, in design
// pixels. The window's renderer answers with the font itself, so a box sized from it fits what is
// drawn; a thread without one (a table with no window) gets a guess from the number of characters.
struct TextMetrics {
    static inline thread_local std::function<float(std::string_view text, int pointSize, float width, TextFace face)>
        measure;

    static float WrappedHeight(std::string_view text, int pointSize, float width, TextFace face = TextFace::Sans) {
        if (measure) return measure(text, pointSize, width, face);
        // The font's glyphs average a little over half its size in width.
        const float perRow = std::max(1.0f, width / (0.56f * static_cast<float>(pointSize)));
        int rows = 0;
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            const float chars = static_cast<float>(end - start);
            rows += std::max(1, static_cast<int>(std::ceil(chars / perRow)));
            start = end + 1;
        }
        // Rows a whole pixel tall, so that heights of lines add up to the height of their text.
        return std::ceil(1.17f * static_cast<float>(pointSize)) * static_cast<float>(rows);
    }
};

}  // namespace vm
