#pragma once

namespace vm {
// Registers every scene builder of the game by name ("Menu", ...). Each scene adds its line here.
void RegisterScenes();
}  // namespace vm
