/*
 * Plays one clip at a time through SDL_mixer from a copy of the file kept in memory. Play
 * registers with Audio, drops the old track and loads the new one; Stop only halts the sound, and
 * the track stays loaded until Release.
 */
#include "platform/MusicPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <vector>

#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace vm {

struct MusicPlayer::Track {
    std::vector<uint8_t> bytes;  // the mixer streams from these while the track plays
    Mix_Music* music = nullptr;
};

MusicPlayer::~MusicPlayer() {
    Release();
    Audio::UnregisterMusic(this);
}

void MusicPlayer::Release() {
    if (!track_) return;
    if (track_->music) Mix_FreeMusic(track_->music);  // halts it first
    // The bytes go only after the music that reads from them has been freed.
    delete track_;
    track_ = nullptr;
}

bool MusicPlayer::Play(const std::string& clipName, bool looping) {
    clip = clipName;
    loop = looping;
    return Play();
}

bool MusicPlayer::Play() {
    if (!Audio::mixing() || clip.empty()) return false;
    Audio::RegisterMusic(this);
    Release();
    auto bytes = Files::ReadAsset(clip);
    if (!bytes) {
        Log::Warning("missing music " + clip);
        return false;
    }
    auto* t = new Track{std::move(*bytes), nullptr};
    // The final 1 hands the SDL_RWops to the mixer, which closes it even when loading fails, so
    // only the track is deleted below.
    t->music = Mix_LoadMUS_RW(SDL_RWFromConstMem(t->bytes.data(), static_cast<int>(t->bytes.size())), 1);
    if (!t->music) {
        Log::Warning("cannot read music " + clip + ": " + Mix_GetError());
        delete t;
        return false;
    }
    track_ = t;
    // Adding 0.5 rounds to the nearest step: 0.7 * 128 = 89.6 becomes 90, not 89.
    Mix_VolumeMusic(static_cast<int>(volume_ * MIX_MAX_VOLUME + 0.5f));
    return Mix_PlayMusic(t->music, loop ? -1 : 1) == 0;
}

void MusicPlayer::Stop() {
    if (Audio::mixing()) Mix_HaltMusic();
}

bool MusicPlayer::isPlaying() const { return track_ && Audio::mixing() && Mix_PlayingMusic() != 0; }

void MusicPlayer::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (Audio::mixing()) Mix_VolumeMusic(static_cast<int>(volume_ * MIX_MAX_VOLUME + 0.5f));
}

}  // namespace vm
