#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

// Writes records byte by byte, for streams no writer of ours would produce.
class Stream {
public:
    std::vector<uint8_t> b;
    Stream& U8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    Stream& I32(int32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Stream& Str(std::string_view s) {
        U8(static_cast<uint8_t>(s.size()));  // short strings only
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Stream& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    Stream& Library(int32_t id, std::string_view name) { return U8(12).I32(id).Str(name); }
    Stream& End() { return U8(11); }
};
