#pragma once
#include <string>

namespace vm {

// The one music player: streams a track from the assets, once or looping.
class MusicPlayer {
public:
    MusicPlayer() = default;
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    std::string clip;
    bool loop = false;

    bool Play();
    bool Play(const std::string& clipName, bool looping = false);
    void Stop();
    bool isPlaying() const;

    float volume() const { return volume_; }
    void SetVolume(float v);  // 0 to 1, applies at once

    // The mixer calls back here when the device closes.
    void Release();

private:
    struct Track;
    Track* track_ = nullptr;
    float volume_ = 1;
};

}  // namespace vm
