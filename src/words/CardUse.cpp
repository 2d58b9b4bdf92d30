/*
 * Converts letters between UTF-16, which the cards use, and UTF-8, and prints a CardUse through
 * that conversion. Bad input never stops a conversion: it becomes U+FFFD and reading goes on.
 */
#include "words/CardUse.h"

namespace vm {

namespace {

// Expects a valid code point; ToUtf8 replaces lone surrogates first. U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

std::string ToUtf8(std::u16string_view letters) {
    std::string out;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        char32_t c = letters[i];
        // A high surrogate counts only with a low one right after it: D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = U+1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < letters.size() && letters[i + 1] >= 0xDC00 && letters[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (letters[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
        unsigned char c0 = b(i);
        // C0 and C1 could only start overlong forms, and bytes above F4 would pass U+10FFFF; 0
        // marks a byte that cannot start a character.
        int len = c0 < 0x80 ? 1 : c0 >= 0xC2 && c0 < 0xE0 ? 2 : c0 >= 0xE0 && c0 < 0xF0 ? 3 : c0 >= 0xF0 && c0 <= 0xF4 ? 4 : 0;
        char32_t cp = 0xFFFD;
        if (len == 1) {
            cp = c0;
        } else if (len > 1 && i + static_cast<std::size_t>(len) <= text.size()) {
            cp = c0 & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
            for (int k = 1; k < len; ++k) {
                if ((b(i + static_cast<std::size_t>(k)) & 0xC0) != 0x80) {
                    cp = 0xFFFD;
                    len = 0;
                    break;
                }
                cp = (cp << 6) | (b(i + static_cast<std::size_t>(k)) & 0x3F);
            }
            // Refuses overlong forms, values past U+10FFFF and encoded surrogates. Two-byte forms
            // need no length test, as a lead of C2 or more gives at least 0x80.
            if (len && ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) {
                cp = 0xFFFD;
                len = 0;
            }
        } else {
            len = 0;
        }
        // A malformed sequence moves on by one byte, so a trailing E2 82 gives two U+FFFD.
        i += len ? static_cast<std::size_t>(len) : 1;
        if (cp >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string CardUse::ToString() const {
    // A card wins over Wild when both are set.
    if (Card) return ToUtf8(Card->Letters());
    return "Wild(" + ToUtf8(std::u16string_view(&Wild, 1)) + ")";
}

}  // namespace vm
