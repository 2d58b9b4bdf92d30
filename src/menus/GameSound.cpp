#include "menus/GameSound.h"

#include <memory>
#include <mutex>

#include "game/PlayerBase.h"
#include "game/SoundCue.h"
#include "menus/SoundHolder.h"
#include "menus/SoundMaster.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/MusicPlayer.h"
#include "ui_kit/BaseOverlay.h"
#include "cards/HandHolder.h"

namespace GameSound {
namespace {
struct System {
    std::unique_ptr<SoundHolder> holder;
    std::unique_ptr<SoundMaster> master;
    std::unique_ptr<MusicMaster> music;
};
System& sys() {
    static System s;
    return s;
}
// The sound lives once per process, but tables on two threads may both start it first.
std::mutex& sysMutex() {
    static std::mutex m;
    return m;
}
}  // namespace

void Cue(const std::string& cue) {
    // Without a mixer nothing is heard, so no clip is picked either: the shared generator is then
    // left to the game alone.
    if (!vm::Audio::mixing()) return;
    if (SoundMaster::instance && SoundHolder::instnace)
        SoundMaster::instance->PlaySound(SoundHolder::instnace->ForCue(cue));
}

void Button() { Cue("allButtons"); }

bool Started() { return sys().master != nullptr; }

void Start() {
    System& s = sys();
    std::unique_lock lock(sysMutex());
    if (!s.master) {
        vm::Json layout = vm::Json::object();
        if (auto text = vm::Files::ReadAssetText("layout/sounds.json")) {
            layout = vm::Json::parse(*text, nullptr, false);
            if (layout.is_discarded() || !layout.is_object()) {
                vm::Log::Error("layout/sounds.json is not a JSON object; the game is silent");
                layout = vm::Json::object();
            }
        } else {
            vm::Log::Error("layout/sounds.json is missing; the game is silent");
        }
        s.holder = std::make_unique<SoundHolder>();
        s.holder->Load(layout.value("clips", vm::Json::object()));
        s.master = std::make_unique<SoundMaster>(layout.value("effectPlayers", 8), layout.value("effectVolume", 1.0f));
        s.master->LoadSettings();
        s.music = std::make_unique<MusicMaster>();
    }
    lock.unlock();
    // Table parts raise cues through these; a new table may have cleared them.
    SoundCue::play = [](const std::string& cue) { Cue(cue); };
    PlayerBase::playSound = [](const std::string& cue) { Cue(cue); };
    BaseOverlay::hooks.playSound = [](const std::string& cue) { Cue(cue); };
    HandHolder::playShiftingSound = [] { Cue("cardShifting"); };
}

void Stop() {
    System& s = sys();
    SoundCue::play = nullptr;
    PlayerBase::playSound = nullptr;
    BaseOverlay::hooks.playSound = nullptr;
    HandHolder::playShiftingSound = nullptr;
    std::lock_guard lock(sysMutex());
    if (s.music && s.music->source) s.music->source->Stop();
    s.music.reset();
    s.master.reset();
    s.holder.reset();
}

}  // namespace GameSound
