#pragma once

namespace vm {
class Scene;
}

// Scene "Lobby": the five seats, the game options and their summary, back and start.
void BuildLobbyScene(vm::Scene& scene);
