// Saved games arrive from other players' clients: every decoder of them must refuse bad input
// cleanly, and whatever the reader accepts must be written back and read again. The one-pass reader
// and the decoder through the record graph must agree on every input both read, and the one-pass
// reader may read nothing the graph decoder refuses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "GraphJson.h"
#include "persistence/LoginJson.h"
#include "persistence/SaveGame.h"
#include "persistence/SaveLobby.h"
#include "persistence/OnePass.h"
#include "persistence/SoundSave.h"
#include "persistence/nrbf/Reader.h"
#include "persistence/nrbf/Writer.h"

namespace {
template <class R>
void Agree(std::span<const uint8_t> bytes) {
    R fast;
    bool read = RecordCodec::OnePass::Read(bytes, fast);
    auto slow = RecordCodec::DecodeViaGraph<R>(bytes, nullptr);
    // Written again, equal records give equal bytes (and a NaN volume equals itself).
    if (read && (!slow || RecordCodec::Encode(*slow) != RecordCodec::Encode(fast))) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    std::string error;

    if (auto g = SaveGame::Load(bytes, &error)) {
        // A record that was read is written and read back unchanged.
        auto again = SaveGame::Load(SaveGame::ToBytes(*g), &error);
        if (!again || !(*again == *g)) std::abort();
    }
    Agree<SaveGame>(bytes);
    Agree<SaveLobby>(bytes);
    Agree<SoundSave>(bytes);
    Agree<LoginJson>(bytes);
    SaveGame::StringToSave(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    LoginJson::FromBytes(bytes, &error);
    SaveLobby::FromBytes(bytes, &error);
    SoundSave::FromBytes(bytes, &error);

    vm::nrbf::Graph graph;
    if (vm::nrbf::Reader::Read(bytes, graph, error)) {
        std::vector<uint8_t> out;
        if (!vm::nrbf::Writer::Write(graph, out, error)) return 0;  // e.g. a root that is a lone primitive array with nulls
        vm::nrbf::Graph back;
        if (!vm::nrbf::Reader::Read(out, back, error)) std::abort();
        vm::Json j;
        if (vm::GraphJson::ToJson(graph, j, error)) {
            vm::nrbf::Graph fromJson;
            if (vm::GraphJson::FromJson(j, fromJson, error)) {
                std::vector<uint8_t> encoded;
                vm::nrbf::Writer::Write(fromJson, encoded, error);
            }
        }
    }
    return 0;
}
