#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vm {

// One 13-byte record of a word index file, decoded.
// Layout (little-endian): letter as UTF-32 (4 bytes), firstChild (4), nextSibling (4), terminal (1).
struct Node {
    static constexpr std::size_t SIZE = 13;
    using Bytes = std::array<uint8_t, SIZE>;

    char16_t letter = 0;
    uint32_t firstChild = 0;
    uint32_t nextSibling = 0;
    bool terminal = false;

    Bytes Encode() const;
    // Any non-zero terminal byte counts as a word end. A letter code that does not fit one
    // 16-bit character (or is a lone surrogate) decodes as U+FFFD.
    static Node Decode(const uint8_t* record);

    bool operator==(const Node&) const = default;
};

}  // namespace vm
