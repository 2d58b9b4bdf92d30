#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks), the form of online payloads.
class Base64 {
public:
    static std::string Encode(std::span<const uint8_t> bytes);
    // Strict: any character outside the alphabet, whitespace, a wrong length, misplaced padding or
    // non-zero bits after the last character gives no result.
    static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace vm
