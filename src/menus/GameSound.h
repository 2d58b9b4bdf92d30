#pragma once
#include <string>

// The process's sound: the clips (from assets/layout/sounds.json), the effect pool with its saved
// volumes, the music, and the cue hooks of the table's parts. Start is idempotent; every scene
// builder calls it, so whichever scene opens first starts the sound.
namespace GameSound {
void Start();
void Stop();
bool Started();
// Plays the clip of a cue ("allButtons", "sweep", "money", ...).
void Cue(const std::string& cue);
// The button sound of menus, options and questions.
void Button();
}  // namespace GameSound
