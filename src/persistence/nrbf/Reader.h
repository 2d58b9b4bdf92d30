#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "persistence/nrbf/Graph.h"

namespace vm::nrbf {

// Decodes a whole binary-serialization stream into a Graph. Built for input from other people:
// it never recurses on nested records, never sizes a buffer beyond what the remaining input could
// hold, and refuses truncation, trailing bytes, duplicate or undefined object ids, values that do
// not fit their declared type, invalid UTF-8 and record kinds outside object graphs. It resolves
// no types: class names are only recorded, for the caller to check against what it knows.
class Reader {
public:
    static constexpr size_t kMaxStream = size_t{1} << 30;

    // On failure returns false, leaves `out` unspecified and says why in `error`.
    static bool Read(std::span<const uint8_t> bytes, Graph& out, std::string& error);
};

}  // namespace vm::nrbf
