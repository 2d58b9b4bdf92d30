#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "persistence/OnePass.h"
#include "platform/Files.h"
#include "platform/Log.h"

// A settings record kept whole in one file of the data folder: replaced atomically on save; a
// missing file gives no record, an unreadable one no record and a warning (callers use defaults).
namespace SettingsFile {

template <class T>
bool Save(const char* path, const T& record) {
    std::vector<uint8_t> bytes = RecordCodec::Encode(record);
    if (bytes.empty()) return false;
    std::string error;
    if (!vm::Files::WriteBytes(path, bytes, &error)) {
        vm::Log::Error(std::string("could not write ") + path + ": " + error);
        return false;
    }
    return true;
}

template <class T>
std::optional<T> Load(const char* path) {
    if (!vm::Files::Exists(path)) return std::nullopt;
    auto bytes = vm::Files::ReadBytes(path);
    std::string error = "the file cannot be read";
    std::optional<T> record;
    if (bytes) record = RecordCodec::Decode<T>(*bytes, &error);
    if (!record) vm::Log::Warning(std::string(path) + " cannot be read: " + error);
    return record;
}

inline void Delete(const char* path) {
    if (vm::Files::Exists(path)) vm::Files::Delete(path);
}

}  // namespace SettingsFile
