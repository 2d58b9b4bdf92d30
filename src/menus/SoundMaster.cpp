/*
 * Plays effects from a pool and keeps background music going, with both volumes held as statics
 * that outlive either object. MusicMaster reads its volume from SoundMaster when constructed, so
 * load the settings before making it, or call its ChangeVolume() afterwards.
 */
#include "menus/SoundMaster.h"

#include "menus/SoundHolder.h"
#include "platform/Audio.h"
#include "platform/EffectPlayer.h"
#include "platform/MusicPlayer.h"
#include "platform/Time.h"

SoundMaster::SoundMaster(int players, float playerVolume) {
    instance = this;
    for (int i = 0; i < players; ++i) {
        source.push_back(std::make_unique<vm::EffectPlayer>());
        source.back()->SetVolume(playerVolume);
    }
}

SoundMaster::~SoundMaster() {
    if (instance == this) instance = nullptr;
}

vm::EffectPlayer* SoundMaster::PlaySound(const std::string& clip) {
    if (clip.empty() || source.empty()) return nullptr;
    // The first player is the fallback that stands when the loop finds none idle.
    vm::EffectPlayer* chosen = source.front().get();
    for (auto& p : source)
        if (!p->isPlaying()) {
            chosen = p.get();
            break;
        }
    chosen->Play(clip);
    return chosen;
}

// Changes the players but not Sound_Volume, which is the value Save() writes.
void SoundMaster::ChangeVolume(float volume) {
    for (auto& p : source) p->SetVolume(volume);
}

// The values go in by position, effects first and music second.
void SoundMaster::Save() { SoundSave::Save(SoundSave{Sound_Volume, Music_Volume}); }

void SoundMaster::LoadSettings() {
    if (auto s = SoundSave::Load()) {
        Music_Volume = s->music;
        Sound_Volume = s->effect;
        ChangeVolume(Sound_Volume);
    }
}

MusicMaster::MusicMaster() : source(&vm::Audio::Music()) {
    instnace = this;
    source->SetVolume(SoundMaster::Music_Volume);
}

MusicMaster::~MusicMaster() {
    if (instnace == this) instnace = nullptr;
}

void MusicMaster::ChangeVolume(float volume) { source->SetVolume(volume); }

void MusicMaster::Update() {
    // Called on every update, so the cheap checks come first, including the wait after a failed
    // start.
    if (!vm::Audio::mixing() || source->isPlaying() || vm::Time::frameTime < retryAt_) return;
    if (!SoundHolder::instnace) return;
    std::string track = SoundHolder::instnace->GetRandomMusic();
    if (track.empty()) return;
    // Played once, not looped: the next pick may be another track.
    if (!source->Play(track, false)) retryAt_ = vm::Time::frameTime + 5.0;
}
