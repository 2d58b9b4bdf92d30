/*
 * Looks words up by stepping from node to child; a missing letter ends the search, and a prefix
 * such as "ca" of "cat" counts only if its own node is terminal.
 */
#include "words/index/WordFinder.h"

namespace vm {

WordFinder::WordFinder(const ILibrary& library_) : library(library_) {}

bool WordFinder::IsInLibrary(std::u16string_view word) const {
    NodePtr n = library.Root();
    for (char16_t c : word) {
        n = n->Get(c);
        if (!n) return false;
    }
    return n->Terminal();
}

bool WordFinder::IsInLibrary(std::string_view asciiWord) const {
    NodePtr n = library.Root();
    for (char c : asciiWord) {
        // Goes through unsigned char so that, where char is signed, byte 0xE9 asks for letter
        // 0x00E9 and not 0xFFE9.
        n = n->Get(static_cast<char16_t>(static_cast<unsigned char>(c)));
        if (!n) return false;
    }
    return n->Terminal();
}

}  // namespace vm
