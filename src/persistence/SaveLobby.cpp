#include "persistence/SaveLobby.h"

#include "persistence/RecordCodec.h"
#include "platform/Files.h"
#include "platform/Log.h"

std::vector<uint8_t> SaveLobby::ToBytes(const SaveLobby& s) { return RecordCodec::Encode(s); }

std::optional<SaveLobby> SaveLobby::FromBytes(std::span<const uint8_t> b, std::string* error) {
    return RecordCodec::Decode<SaveLobby>(b, error);
}

bool SaveLobby::Save(const SaveLobby& s) {
    std::vector<uint8_t> bytes = ToBytes(s);
    if (bytes.empty()) return false;
    std::string error;
    if (!vm::Files::WriteBytes(kPath, bytes, &error)) {
        vm::Log::Error(std::string("could not write ") + kPath + ": " + error);
        return false;
    }
    return true;
}

std::optional<SaveLobby> SaveLobby::Load() {
    if (!vm::Files::Exists(kPath)) return std::nullopt;
    auto bytes = vm::Files::ReadBytes(kPath);
    std::string error = "the file cannot be read";
    std::optional<SaveLobby> s;
    if (bytes) s = FromBytes(*bytes, &error);
    if (!s) vm::Log::Warning(std::string(kPath) + " cannot be read: " + error);
    return s;
}

void SaveLobby::Delete() {
    if (vm::Files::Exists(kPath)) vm::Files::Delete(kPath);
}
