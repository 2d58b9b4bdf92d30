/*
 * Cuts text into lines at byte level, decodes each line to code points, trims it and keeps it only
 * if every remaining character is a-z. Next carries on from pos, so one reader walks its text
 * once.
 */
#include "words/index/WordListReader.h"

#include <string_view>

namespace vm {

namespace {

bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Decodes one UTF-8 sequence at s[i]; malformed input yields U+FFFD and consumes one byte.
char32_t DecodeOne(std::string_view s, std::size_t& i) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c0 = b(i);
    if (c0 < 0x80) {
        ++i;
        return c0;
    }
    // Lead bytes 0x80 to 0xC1 and 0xF5 up get length 0: stray continuation bytes, forms that could
    // only be overlong, and values past U+10FFFF.
    int len = c0 >= 0xF0 && c0 <= 0xF4 ? 4 : c0 >= 0xE0 ? (c0 < 0xF0 ? 3 : 0) : c0 >= 0xC2 ? 2 : 0;
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = c0 & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
    for (int k = 1; k < len; ++k) {
        unsigned char ck = b(i + static_cast<std::size_t>(k));
        if ((ck & 0xC0) != 0x80) {
            // Skips only the lead byte, so in E2 61 62 the letters a and b are still decoded on
            // their own.
            ++i;
            return 0xFFFD;
        }
        // For C3 A9 the lead byte leaves 0x03, and 0x03 << 6 | 0x29 gives 0xE9.
        cp = (cp << 6) | (ck & 0x3F);
    }
    bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<std::size_t>(len);
    return cp;
}

}  // namespace

WordListReader::WordListReader(std::string text_) : text(std::move(text_)) {
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
}

bool WordListReader::Next(std::string& word) {
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        std::string_view line(text.data() + pos, (end == std::string::npos ? text.size() : end) - pos);
        // CR LF counts as one break, so "a\r\n\r\nb" gives a, an empty line and b; a break at the
        // very end adds no empty line.
        if (end == std::string::npos) pos = text.size();
        else pos = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);

        std::u32string chars;
        for (std::size_t i = 0; i < line.size();) chars.push_back(DecodeOne(line, i));
        std::size_t first = 0, last = chars.size();
        while (first < last && IsWhiteSpace(chars[first])) ++first;
        while (last > first && IsWhiteSpace(chars[last - 1])) --last;
        bool valid = true;
        word.clear();
        for (std::size_t k = first; k < last && valid; ++k) {
            if (chars[k] < U'a' || chars[k] > U'z') valid = false;
            else word.push_back(static_cast<char>(chars[k]));
        }
        // A rejected line such as "Cat" is skipped, not cut down; after a false return word may
        // hold letters of a rejected last line.
        if (valid) return true;
    }
    return false;
}

}  // namespace vm
