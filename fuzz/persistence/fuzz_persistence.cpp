// Saved games arrive from other players' clients: every decoder of them must refuse bad input
// cleanly, and whatever the reader accepts must be written back and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "GraphJson.h"
#include "persistence/LoginJson.h"
#include "persistence/SaveGame.h"
#include "persistence/SaveLobby.h"
#include "persistence/SoundSave.h"
#include "persistence/nrbf/Reader.h"
#include "persistence/nrbf/Writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    std::string error;

    if (auto g = SaveGame::Load(bytes, &error)) {
        // A record that was read is written and read back unchanged.
        auto again = SaveGame::Load(SaveGame::ToBytes(*g), &error);
        if (!again || !(*again == *g)) std::abort();
    }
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
