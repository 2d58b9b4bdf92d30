/*
 * Encodes and decodes the lobby set-up through RecordCodec and leaves file handling to
 * SettingsFile, which logs write and read failures, so these functions only bind the record type
 * to kPath.
 */
#include "persistence/SaveLobby.h"

#include "persistence/OnePass.h"
#include "persistence/SettingsFile.h"

std::vector<uint8_t> SaveLobby::ToBytes(const SaveLobby& s) { return RecordCodec::Encode(s); }

std::optional<SaveLobby> SaveLobby::FromBytes(std::span<const uint8_t> b, std::string* error) {
    return RecordCodec::Decode<SaveLobby>(b, error);
}

bool SaveLobby::Save(const SaveLobby& s) { return SettingsFile::Save(kPath, s); }

std::optional<SaveLobby> SaveLobby::Load() { return SettingsFile::Load<SaveLobby>(kPath); }

void SaveLobby::Delete() { SettingsFile::Delete(kPath); }
