#pragma once
#include <functional>
#include <string>

// The sound a game event asks for, by cue name ("sweep", "jail", "invalidWord", ...). The
// presentation plays the clip behind the cue; without one (headless tables, simulations) a cue is
// silent. Rules code raises cues here and never touches the audio device.
namespace SoundCue {
// Per thread, as the table that raises the cues: a second table's thread sets or clears its own.
inline thread_local std::function<void(const std::string& cue)> play;
inline void Play(const std::string& cue) {
    if (play && !cue.empty()) play(cue);
}
}  // namespace SoundCue
