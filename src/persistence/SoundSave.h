#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The two volumes, kept in "/SoundSave.velm" as record "SoundMaster+SoundSave".
struct SoundSave {
    float effect = 0;
    float music = 0;

    static constexpr const char* kClassName = "SoundMaster+SoundSave";
    static constexpr const char* Local_Save = "SoundSave.velm";
    static constexpr const char* kPath = "/SoundSave.velm";

    template <class Self, class F>
    static void Fields(Self& s, F&& f) {
        f("effect", s.effect);
        f("music", s.music);
    }
    bool operator==(const SoundSave&) const = default;

    static std::vector<uint8_t> ToBytes(const SoundSave& s);
    static std::optional<SoundSave> FromBytes(std::span<const uint8_t> b, std::string* error = nullptr);
    static bool Save(const SoundSave& s);
    // None when the file is missing or cannot be decoded.
    static std::optional<SoundSave> Load();
    static void Delete();
};
