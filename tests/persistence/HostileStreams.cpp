/*
 * Builds byte streams that nest, share or repeat records in bulk. Four builders write raw records
 * through Stream; the shared log line instead encodes a real saved game, decodes it to a graph,
 * rewires that and encodes it again. The nested builders stop at a byte budget with containers
 * still unfilled, while the two array builders finish with End.
 */
#include "HostileStreams.h"

#include <string>

#include "StreamBytes.h"
#include "persistence/SaveGame.h"
#include "persistence/nrbf/Reader.h"
#include "persistence/nrbf/Writer.h"

namespace Hostile {

std::vector<uint8_t> NestedArrays(size_t size) {
    Stream s;
    s.Header();
    for (int32_t id = 1; s.b.size() + 9 <= size; ++id) s.U8(16).I32(id).I32(0x7fffffff);
    return s.b;
}

std::vector<uint8_t> NestedClasses(size_t size, int members) {
    Stream s;
    s.Header().Library(2, "L");
    s.U8(5).I32(1).Str("C").I32(members);
    for (int m = 0; m < members; ++m) s.Str("m" + std::to_string(m));
    for (int m = 0; m < members; ++m) s.U8(2);
    s.I32(2);
    // Nine bytes open an instance that claims `members` values: 16 KB with 1000 members holds
    // roughly a thousand instances, so about a million claimed values.
    for (int32_t id = 3; s.b.size() + 9 <= size; ++id) s.U8(1).I32(id).I32(1);
    return s.b;
}

std::vector<uint8_t> SharedLogLine(size_t length, int count) {
    SaveGame game;
    // `count` must be at least 1, since front() needs an element.
    game.logs = std::vector<std::string>(static_cast<size_t>(count), "");
    game.logs->front() = std::string(length, 'x');
    vm::nrbf::Graph g;
    std::string error;
    std::vector<uint8_t> out;
    if (!vm::nrbf::Reader::Read(SaveGame::ToBytes(game), g, error)) return out;
    // Every line becomes a reference to the first one.
    uint32_t logs = g.values[g.objects[g.root].first + 5].Object();
    vm::nrbf::Value* lines = g.MutableValues(logs);
    for (int i = 1; i < count; ++i) lines[i] = lines[0];
    vm::nrbf::Writer::Write(g, out, error);
    return out;
}

std::vector<uint8_t> ManyElementTypes(int count) {
    Stream s;
    s.Header().Library(2, "L");
    s.U8(16).I32(1).I32(count);
    // Ids start at 3 because the outer array is 1 and the library is 2.
    for (int k = 0; k < count; ++k) s.U8(7).I32(k + 3).U8(0).I32(1).I32(0).U8(4).Str("T" + std::to_string(k)).I32(2);
    return s.End().b;
}

std::vector<uint8_t> SameNamedClasses(int count) {
    Stream s;
    s.Header().Library(2, "L");
    s.U8(16).I32(1).I32(count);
    for (int k = 0; k < count; ++k) s.U8(5).I32(k + 3).Str("C").I32(0).I32(2);
    return s.End().b;
}

}  // namespace Hostile
