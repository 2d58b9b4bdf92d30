/*
 * Keeps one process-wide mixer state behind static functions: the backend, decoded clips, channel
 * slots, effect pool and music players. Init opens the mixer or steps down to a quieter backend.
 * Shutdown closes it but keeps the pool, the registrations and the channel slots, so a later Init
 * can carry on with the same players. The clip and channel functions check mixing() before they
 * touch SDL_mixer, so they can also be called while no mixer is open.
 */
#include "platform/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>

#include "platform/EffectPlayer.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/MusicPlayer.h"

namespace vm {
namespace {
struct State {
    AudioBackend backend = AudioBackend::Closed;
    std::map<std::string, Mix_Chunk*> clips;
    // Indexed by channel number. It never shrinks, so numbers already handed out stay valid.
    std::vector<bool> channelUsed;
    std::vector<std::unique_ptr<EffectPlayer>> pool;
    // Not owned; a player must unregister before it dies, as Shutdown calls each one.
    std::vector<MusicPlayer*> music;
    std::unique_ptr<MusicPlayer> musicPlayer;
};
// Never destroyed: players living in statics may outlast any ordinary static.
State& st() {
    static State* s = new State;
    return *s;
}

bool openMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Undoes the successful SDL init, so a second attempt can start with another driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}
}  // namespace

// Calling it again while open skips the device but can still enlarge the pool: Init(8) then
// Init(12) adds four players, while Init(4) removes none.
AudioBackend Audio::Init(int effectPlayers) {
    State& s = st();
    if (s.backend == AudioBackend::Closed) {
        Mix_Init(MIX_INIT_OGG);
        if (openMixer()) {
            const char* driver = SDL_GetCurrentAudioDriver();
            // The first attempt can already land on the dummy driver, for instance when the
            // environment selects it.
            s.backend = driver && std::string(driver) == "dummy" ? AudioBackend::Dummy : AudioBackend::Device;
        } else {
            // No sound card (or a driver that does not exist here): mix silently in real time instead.
            Log::Warning(std::string("no sound device (") + Mix_GetError() + "), using the silent dummy driver");
            // SDL reads this variable when audio is initialized, so it must be set before the
            // second attempt.
            SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
            if (openMixer()) {
                s.backend = AudioBackend::Dummy;
            } else {
                Log::Warning(std::string("the dummy audio driver failed too (") + Mix_GetError() + "), sound is off");
                s.backend = AudioBackend::Silent;
            }
        }
        // Gives the mixer as many channels as there are slots, including those acquired before
        // Init or kept from an earlier session.
        if (mixing()) Mix_AllocateChannels(static_cast<int>(std::max<size_t>(s.channelUsed.size(), 1)));
        Log::Info(std::string("audio: ") + BackendName());
    }
    while (static_cast<int>(s.pool.size()) < effectPlayers) s.pool.push_back(std::make_unique<EffectPlayer>());
    if (!s.musicPlayer) s.musicPlayer = std::make_unique<MusicPlayer>();
    return s.backend;
}

void Audio::Shutdown() {
    State& s = st();
    if (s.backend == AudioBackend::Closed) return;
    bool wasMixing = mixing();
    // Playback stops and music is released before the chunks are freed and the device closes.
    // Pointers obtained from Clip are dead afterwards.
    if (wasMixing) Mix_HaltChannel(-1);
    for (MusicPlayer* m : s.music) m->Release();
    for (auto& [name, chunk] : s.clips)
        if (chunk) Mix_FreeChunk(chunk);
    s.clips.clear();
    if (wasMixing) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    Mix_Quit();
    s.backend = AudioBackend::Closed;
}

AudioBackend Audio::backend() { return st().backend; }

const char* Audio::BackendName() {
    switch (st().backend) {
        case AudioBackend::Device: return "device";
        case AudioBackend::Dummy: return "dummy";
        case AudioBackend::Silent: return "silent";
        default: return "closed";
    }
}

bool Audio::mixing() { return st().backend == AudioBackend::Device || st().backend == AudioBackend::Dummy; }

EffectPlayer* Audio::PlayEffect(const std::string& clip, float volume) {
    State& s = st();
    if (s.pool.empty()) return nullptr;  // Init not called: silent
    EffectPlayer* chosen = s.pool.front().get();
    for (auto& p : s.pool)
        if (!p->isPlaying()) {
            chosen = p.get();
            break;
        }
    // A negative volume, the default, leaves the player's own setting alone.
    if (volume >= 0) chosen->SetVolume(volume);
    return chosen->Play(clip) ? chosen : nullptr;
}

int Audio::effectCount() { return static_cast<int>(st().pool.size()); }
// An index out of range throws std::out_of_range; a negative one turns into a huge value and
// throws too.
EffectPlayer& Audio::Effect(int index) { return *st().pool.at(static_cast<size_t>(index)); }

void Audio::SetEffectVolume(float v) {
    for (auto& p : st().pool) p->SetVolume(v);
}

MusicPlayer& Audio::Music() {
    State& s = st();
    if (!s.musicPlayer) s.musicPlayer = std::make_unique<MusicPlayer>();
    return *s.musicPlayer;
}

Mix_Chunk* Audio::Clip(const std::string& name) {
    State& s = st();
    // This null is not cached, so the same name can still load once a mixer is open.
    if (!mixing() || name.empty()) return nullptr;
    if (auto it = s.clips.find(name); it != s.clips.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (auto bytes = Files::ReadAsset(name)) {
        // The final 1 makes SDL_mixer close the stream. The chunk holds its own decoded samples,
        // so the file bytes may go afterwards.
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
        if (!chunk) Log::Warning("cannot read sound " + name + ": " + Mix_GetError());
    } else {
        Log::Warning("missing sound " + name);
    }
    // A failure is stored as null too, so it is neither retried nor warned about again until
    // Shutdown clears the map.
    s.clips[name] = chunk;
    return chunk;
}

int Audio::AcquireChannel() {
    State& s = st();
    // Takes the lowest free slot or appends one: used, free, used gives 1, while used, used gives
    // 2.
    auto it = std::find(s.channelUsed.begin(), s.channelUsed.end(), false);
    int channel = static_cast<int>(it - s.channelUsed.begin());
    if (it == s.channelUsed.end())
        s.channelUsed.push_back(true);
    else
        *it = true;
    // Passing -1 only asks for the current count.
    if (mixing() && static_cast<int>(s.channelUsed.size()) > Mix_AllocateChannels(-1))
        Mix_AllocateChannels(static_cast<int>(s.channelUsed.size()));
    return channel;
}

void Audio::ReleaseChannel(int channel) {
    State& s = st();
    if (channel < 0 || channel >= static_cast<int>(s.channelUsed.size())) return;
    if (mixing()) Mix_HaltChannel(channel);
    s.channelUsed[static_cast<size_t>(channel)] = false;
}

void Audio::RegisterMusic(MusicPlayer* m) {
    auto& v = st().music;
    // Ignoring repeats means Shutdown releases a player once.
    if (std::find(v.begin(), v.end(), m) == v.end()) v.push_back(m);
}

void Audio::UnregisterMusic(MusicPlayer* m) { std::erase(st().music, m); }

}  // namespace vm
