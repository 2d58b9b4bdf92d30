#include "persistence/SoundSave.h"

#include "persistence/RecordCodec.h"
#include "platform/Files.h"
#include "platform/Log.h"

std::vector<uint8_t> SoundSave::ToBytes(const SoundSave& s) { return RecordCodec::Encode(s); }

std::optional<SoundSave> SoundSave::FromBytes(std::span<const uint8_t> b, std::string* error) {
    return RecordCodec::Decode<SoundSave>(b, error);
}

bool SoundSave::Save(const SoundSave& s) {
    std::vector<uint8_t> bytes = ToBytes(s);
    if (bytes.empty()) return false;
    std::string error;
    if (!vm::Files::WriteBytes(kPath, bytes, &error)) {
        vm::Log::Error(std::string("could not write ") + kPath + ": " + error);
        return false;
    }
    return true;
}

std::optional<SoundSave> SoundSave::Load() {
    if (!vm::Files::Exists(kPath)) return std::nullopt;
    auto bytes = vm::Files::ReadBytes(kPath);
    std::string error = "the file cannot be read";
    std::optional<SoundSave> s;
    if (bytes) s = FromBytes(*bytes, &error);
    if (!s) vm::Log::Warning(std::string(kPath) + " cannot be read: " + error);
    return s;
}

void SoundSave::Delete() {
    if (vm::Files::Exists(kPath)) vm::Files::Delete(kPath);
}
