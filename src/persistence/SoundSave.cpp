/*
 * Converts the two volumes to and from a record stream and stores them at kPath through
 * SettingsFile; Load gives no record on failure, leaving the caller to choose default volumes.
 */
#include "persistence/SoundSave.h"

#include "persistence/OnePass.h"
#include "persistence/SettingsFile.h"

std::vector<uint8_t> SoundSave::ToBytes(const SoundSave& s) { return RecordCodec::Encode(s); }

std::optional<SoundSave> SoundSave::FromBytes(std::span<const uint8_t> b, std::string* error) {
    return RecordCodec::Decode<SoundSave>(b, error);
}

bool SoundSave::Save(const SoundSave& s) { return SettingsFile::Save(kPath, s); }

std::optional<SoundSave> SoundSave::Load() { return SettingsFile::Load<SoundSave>(kPath); }

void SoundSave::Delete() { SettingsFile::Delete(kPath); }
