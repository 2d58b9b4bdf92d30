#pragma once
#include <memory>
#include <string>
#include <vector>

#include "persistence/SoundSave.h"
#include "platform/Behaviour.h"

namespace vm {
class EffectPlayer;
class MusicPlayer;
}  // namespace vm

// Short effects on a small pool of players, and the two volumes (effects and music) kept in the
// sound settings file. Lives for the whole process, so music and settings outlast scene changes.
class SoundMaster {
public:
    static inline SoundMaster* instance = nullptr;
    static inline float Music_Volume = 0.5f;
    static inline float Sound_Volume = 0.5f;

    using SoundSave = ::SoundSave;

    // `players`: the pool size; `playerVolume`: their own volume until the settings file says otherwise.
    explicit SoundMaster(int players = 8, float playerVolume = 1.0f);
    ~SoundMaster();
    SoundMaster(const SoundMaster&) = delete;
    SoundMaster& operator=(const SoundMaster&) = delete;

    std::vector<std::unique_ptr<vm::EffectPlayer>> source;

    // The first idle player takes the clip; with all busy, the first player is cut off. Returns
    // the player given the clip (null for an empty clip).
    vm::EffectPlayer* PlaySound(const std::string& clip);
    // Every effect player's volume.
    void ChangeVolume(float volume);
    // Writes the two volumes to the settings file.
    void Save();
    // Reads the settings file: volumes and effect players take its values; without it nothing changes.
    void LoadSettings();
};

// The background music: when the player is idle, a random track starts (the same may come twice).
class MusicMaster : public vm::Behaviour {
public:
    static inline MusicMaster* instnace = nullptr;

    MusicMaster();
    ~MusicMaster() override;

    vm::MusicPlayer* source = nullptr;

    void ChangeVolume(float volume);
    void Update() override;

private:
    double retryAt_ = 0;  // after a track failed to start, when to try again
};
