/*
 * Holds one mixer channel from construction to destruction and directs every play, stop and volume
 * change at it.
 */
#include "platform/EffectPlayer.h"

#include <SDL_mixer.h>

#include <algorithm>

#include "platform/Audio.h"

namespace vm {

EffectPlayer::EffectPlayer() : channel_(Audio::AcquireChannel()) {}
EffectPlayer::~EffectPlayer() { Audio::ReleaseChannel(channel_); }

bool EffectPlayer::Play(const std::string& clipName) {
    clip = clipName;
    return Play();
}

bool EffectPlayer::Play() {
    Mix_Chunk* chunk = Audio::Clip(clip);
    if (!chunk) return false;
    // Adding 0.5 rounds to nearest: 0.7 of MIX_MAX_VOLUME (128) is 89.6, which becomes 90.
    Mix_Volume(channel_, static_cast<int>(volume_ * MIX_MAX_VOLUME + 0.5f));
    return Mix_PlayChannel(channel_, chunk, 0) == channel_;
}

void EffectPlayer::Stop() {
    if (Audio::mixing()) Mix_HaltChannel(channel_);
}

bool EffectPlayer::isPlaying() const { return Audio::mixing() && Mix_Playing(channel_) != 0; }

void EffectPlayer::SetVolume(float v) {
    // Kept even while the mixer is off, since Play applies it again.
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (Audio::mixing()) Mix_Volume(channel_, static_cast<int>(volume_ * MIX_MAX_VOLUME + 0.5f));
}

}  // namespace vm
