#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "persistence/nrbf/Graph.h"

namespace vm::nrbf {

// Encodes a Graph from its root as a binary-serialization stream that the .NET formatter reads:
// arrays and shared class instances as top-level records behind member references, strings and
// inlined (value-type) instances inside the member that holds them, class metadata reused
// through ClassWithId, null runs as ObjectNullMultiple records.
class Writer {
public:
    // Appends the stream to `out`. Fails, saying why, when a value does not fit its declared type.
    static bool Write(const Graph& g, std::vector<uint8_t>& out, std::string& error);
};

}  // namespace vm::nrbf
