#pragma once

#include <string_view>

#include "words/index/ILibrary.h"

namespace vm {

// Membership test of a word in a library.
class WordFinder {
public:
    explicit WordFinder(const ILibrary& library);
    // Follows the word letter by letter from the root; the empty word is the root's flag.
    bool IsInLibrary(std::u16string_view word) const;
    bool IsInLibrary(std::string_view asciiWord) const;

    const ILibrary& library;
};

}  // namespace vm
