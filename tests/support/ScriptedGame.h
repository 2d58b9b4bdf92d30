#pragma once
#include "platform/Scene.h"
#include "scenes/Scenes.h"
#include "support/ScriptedTableGame.h"
#include "table_ui/ConfirmOverlay.h"

// A seeded local game on the game's own scene "Main" (the rules table with its whole
// presentation, without a window), played by ScriptedPlayer.
class ScriptedGame : public ScriptedTableGame {
public:
    explicit ScriptedGame(const Options& o)
        : ScriptedTableGame(
              o,
              [] {
                  vm::RegisterScenes();
                  return vm::SceneManager::LoadScene("Main");
              },
              [] {
                  if (ConfirmOverlay::instance && ConfirmOverlay::instance->Showing()) ConfirmOverlay::instance->Confirm();
              }) {}
};
