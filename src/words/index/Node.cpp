/*
 * Converts node records to and from their 13 file bytes, using shifts so that the host's byte
 * order does not matter. Decode does no bounds check: the caller must supply a full record.
 */
#include "words/index/Node.h"

namespace vm {

namespace {

void PutU32(uint8_t* out, uint32_t v) {
    // Lowest byte first: 0x01020304 is stored as 04 03 02 01.
    out[0] = static_cast<uint8_t>(v);
    out[1] = static_cast<uint8_t>(v >> 8);
    out[2] = static_cast<uint8_t>(v >> 16);
    out[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t GetU32(const uint8_t* in) {
    return static_cast<uint32_t>(in[0]) | (static_cast<uint32_t>(in[1]) << 8) |
           (static_cast<uint32_t>(in[2]) << 16) | (static_cast<uint32_t>(in[3]) << 24);
}

}  // namespace

Node::Bytes Node::Encode() const {
    Bytes b{};
    PutU32(&b[0], letter);
    PutU32(&b[4], firstChild);
    PutU32(&b[8], nextSibling);
    // Written as 1, so a record read with another non-zero byte does not encode back identically.
    b[12] = terminal ? 1 : 0;
    return b;
}

Node Node::Decode(const uint8_t* record) {
    Node n;
    uint32_t code = GetU32(record);
    bool fits = code <= 0xFFFF && !(code >= 0xD800 && code <= 0xDFFF);
    n.letter = fits ? static_cast<char16_t>(code) : u'\uFFFD';
    n.firstChild = GetU32(record + 4);
    n.nextSibling = GetU32(record + 8);
    n.terminal = record[12] != 0;
    return n;
}

}  // namespace vm
