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

    // Bounds on laying out a text, so a huge one (a hostile server's name) costs little. Wrapping
    // costs the font library the square of what it is given: a line is given to it in pieces of
    // at most `maxPieceBytes`, each ending after a space when it has one, so the cost grows only
    // with the text's length. Past `maxTextBytes`, or once `maxHeight` is filled, the rest of a
    // text is left out: a screen holds far less. An unwrapped line stops at `maxLineBytes`.
    static constexpr size_t maxTextBytes = 65536;
    static constexpr size_t maxPieceBytes = 1024;
    static constexpr size_t maxLineBytes = 1024;
    static constexpr float maxHeight = 4096;

    // The text cut to at most `bytes` bytes, between two characters.
    static std::string_view Clip(std::string_view text, size_t bytes) {
        if (text.size() <= bytes) return text;
        size_t cut = bytes;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        return text.substr(0, cut);
    }

    // A line in the pieces its wrapping is done in (one piece for any line of a usual length).
    static std::vector<std::string_view> Pieces(std::string_view line) {
        std::vector<std::string_view> out;
        while (line.size() > maxPieceBytes) {
            std::string_view piece = Clip(line, maxPieceBytes);
            if (size_t space = piece.rfind(' '); space != std::string_view::npos && space >= piece.size() / 2)
                piece = piece.substr(0, space + 1);
            if (piece.empty()) piece = line.substr(0, 1);
            out.push_back(piece);
            line.remove_prefix(piece.size());
        }
        out.push_back(line);
        return out;
    }

    static inline thread_local std::function<float(std::string_view text, int pointSize, float width, TextFace face)>
        measure;

    static float WrappedHeight(std::string_view text, int pointSize, float width, TextFace face = TextFace::Sans) {
        if (measure) return measure(text, pointSize, width, face);
        // The font's glyphs average a little over half its size in width.
        const float perRow = std::max(1.0f, width / (0.56f * static_cast<float>(pointSize)));
        int rows = 0;
        for (std::string_view line : Lines(Clip(text, maxTextBytes)))
            for (std::string_view piece : Pieces(line))
                rows += std::max(1, static_cast<int>(std::ceil(static_cast<float>(piece.size()) / perRow)));
        // Rows a whole pixel tall, so that heights of lines add up to the height of their text.
        return std::min(maxHeight, std::ceil(1.17f * static_cast<float>(pointSize)) * static_cast<float>(rows));
    }
};

}  // namespace vm
