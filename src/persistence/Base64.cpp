/*
 * Converts bytes to Base64 text and back, three bytes to four characters at a time. Both
 * directions share kAlphabet: Encode indexes it directly, and Decode uses the reverse table built
 * from it at compile time.
 */
#include "persistence/Base64.h"

#include <array>

namespace vm {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeTable() {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = -1;
    // Characters left at -1 are outside the alphabet, and "=" is one of them. The cast to uint8_t
    // keeps the index from going negative where char is signed.
    for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return t;
}
constexpr auto kTable = MakeTable();

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups, padding included: 3 bytes need 4 characters, 4 bytes need 8.
    out.resize((bytes.size() + 2) / 3 * 4);
    char* o = out.data();
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        *o++ = kAlphabet[v >> 18];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = kAlphabet[(v >> 6) & 63];
        *o++ = kAlphabet[v & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest) {
        // The missing bytes count as zero bits. The single byte 65 gives the indexes 16 and 16, so
        // "QQ==".
        uint32_t v = uint32_t{bytes[i]} << 16;
        if (rest == 2) v |= uint32_t{bytes[i + 1]} << 8;
        *o++ = kAlphabet[v >> 18];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        *o++ = '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t pad = 0;
    // A text that is not empty has at least four characters here, so size() - 2 is in range.
    if (!text.empty() && text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    size_t full = text.size() - (pad ? 4 : 0);
    for (size_t i = 0; i < full; i += 4) {
        int a = kTable[static_cast<uint8_t>(text[i])], b = kTable[static_cast<uint8_t>(text[i + 1])];
        int c = kTable[static_cast<uint8_t>(text[i + 2])], d = kTable[static_cast<uint8_t>(text[i + 3])];
        // One -1 makes the whole OR negative. This also rejects "=" anywhere before the last
        // group.
        if ((a | b | c | d) < 0) return std::nullopt;
        uint32_t v = (uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(c) << 6) | uint32_t(d);
        out.push_back(static_cast<uint8_t>(v >> 16));
        out.push_back(static_cast<uint8_t>(v >> 8));
        out.push_back(static_cast<uint8_t>(v));
    }
    if (pad) {
        size_t i = full;
        int a = kTable[static_cast<uint8_t>(text[i])], b = kTable[static_cast<uint8_t>(text[i + 1])];
        if ((a | b) < 0) return std::nullopt;
        if (pad == 2) {
            // Only the top two bits of b carry data. "QQ==" gives 16 << 2 | 16 >> 4 = 65; "QR=="
            // has a low bit set and is refused, so one byte has one spelling.
            if ((b & 15) != 0) return std::nullopt;
            out.push_back(static_cast<uint8_t>((a << 2) | (b >> 4)));
        } else {
            int c = kTable[static_cast<uint8_t>(text[i + 2])];
            // Two bytes use four bits of c, so its lowest two must be zero.
            if (c < 0 || (c & 3) != 0) return std::nullopt;
            out.push_back(static_cast<uint8_t>((a << 2) | (b >> 4)));
            out.push_back(static_cast<uint8_t>(((b & 15) << 4) | (c >> 2)));
        }
    }
    return out;
}

}  // namespace vm
