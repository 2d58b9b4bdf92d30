#pragma once
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace vm {

class EffectPlayer;
class MusicPlayer;

enum class AudioBackend { Closed, Device, Dummy, Silent };

// The mixer (SDL2_mixer). Init opens the sound device; when none opens it falls back to SDL's dummy
// driver (mixes in real time, plays nothing), and when even that fails every player stays silent.
// It owns a pool of effect players and the music player.
class Audio {
public:
    static AudioBackend Init(int effectPlayers = 8);
    static void Shutdown();
    static AudioBackend backend();
    static const char* BackendName();
    static bool mixing();  // a device or the dummy driver is open

    // The pool: the first player that is not playing takes the clip; when all are busy the first one
    // is cut off. Returns the player used, or null when the clip cannot play.
    static EffectPlayer* PlayEffect(const std::string& clip, float volume = -1);
    static int effectCount();
    static EffectPlayer& Effect(int index);
    static void SetEffectVolume(float v);  // every player of the pool
    static MusicPlayer& Music();

    // Clips decoded once and kept; null (warned once) for a clip that cannot be read.
    static Mix_Chunk* Clip(const std::string& name);

    // Mixer channels for effect players, kept in step with the open device.
    static int AcquireChannel();
    static void ReleaseChannel(int channel);
    static void RegisterMusic(MusicPlayer* m);
    static void UnregisterMusic(MusicPlayer* m);
};

}  // namespace vm
