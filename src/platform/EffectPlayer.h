#pragma once
#include <string>

namespace vm {

// Plays one short clip at a time on its own mixer channel. Without an audio backend it stays silent
// and never reports playing.
class EffectPlayer {
public:
    EffectPlayer();
    ~EffectPlayer();
    EffectPlayer(const EffectPlayer&) = delete;
    EffectPlayer& operator=(const EffectPlayer&) = delete;

    std::string clip;  // asset name, e.g. "sounds/button.ogg"

    // Plays `clip`, cutting off whatever this player was playing. False if nothing could start.
    bool Play();
    bool Play(const std::string& clipName);
    void Stop();
    bool isPlaying() const;

    float volume() const { return volume_; }
    void SetVolume(float v);  // 0 to 1, applies at once

    int channel() const { return channel_; }

private:
    int channel_;
    float volume_ = 1;
};

}  // namespace vm
