#pragma once

#include <string>

#include "words/ICard.h"

namespace vm {

// One position of a found word: a real card, or a wild standing for a letter.
struct CardUse {
    explicit CardUse(const ICard* card) : Card(card) {}
    explicit CardUse(char16_t wild) : Wild(wild) {}
    CardUse(const ICard* card, char16_t wild) : Card(card), Wild(wild) {}

    // The card's letters, or "Wild(x)".
    std::string ToString() const;

    bool operator==(const CardUse&) const = default;

    const ICard* Card = nullptr;  // null for a wild position
    char16_t Wild = 0;            // 0 when a real card is played
};

// UTF-8 text of UTF-16 letters (unpaired surrogates become U+FFFD).
std::string ToUtf8(std::u16string_view letters);
// UTF-16 letters of UTF-8 text (malformed bytes become U+FFFD).
std::u16string ToUtf16(std::string_view text);

}  // namespace vm
