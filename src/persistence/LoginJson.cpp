/*
 * Stores the signed-in account as an encoded record in the token file and reads it back. Save
 * reports failure to its caller, while Load treats a file it cannot decode as being signed out.
 */
#include "persistence/LoginJson.h"

#include <filesystem>

#include "persistence/OnePass.h"
#include "platform/Files.h"
#include "platform/Log.h"

std::vector<uint8_t> LoginJson::ToBytes(const LoginJson& l) { return RecordCodec::Encode(l); }

std::optional<LoginJson> LoginJson::FromBytes(std::span<const uint8_t> b, std::string* error) {
    return RecordCodec::Decode<LoginJson>(b, error);
}

bool LoginJson::Save(const LoginJson& l) {
    std::vector<uint8_t> bytes = ToBytes(l);
    // An empty encoding counts as a failure, and the file on disk stays untouched.
    if (bytes.empty()) return false;
    std::string error;
    // The file holds the session token: readable by its owner only, from the first byte on.
    if (!vm::Files::WritePrivateBytes(kTokenPath, bytes, &error)) {
        vm::Log::Error("could not write the token file: " + error);
        return false;
    }
    return true;
}

std::optional<LoginJson> LoginJson::Load() {
    if (!vm::Files::Exists(kTokenPath)) return std::nullopt;
    auto bytes = vm::Files::ReadBytes(kTokenPath);
    // This text is logged when no bytes could be read, since FromBytes is then not called.
    std::string error = "the file cannot be read";
    std::optional<LoginJson> l;
    if (bytes) l = FromBytes(*bytes, &error);
    if (!l) {
        vm::Log::Warning("the token file cannot be read, signing out: " + error);
        // With the file removed, the next Load returns at its first check.
        vm::Files::Delete(kTokenPath);
    }
    return l;
}

void LoginJson::Delete() {
    if (vm::Files::Exists(kTokenPath)) vm::Files::Delete(kTokenPath);
}
