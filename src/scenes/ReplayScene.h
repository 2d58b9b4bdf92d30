#pragma once

namespace vm {
class Scene;
}

struct MainTable;

// The table's turn recorder, replay viewer and score displays, made for scene "Main" and joined
// to the table's parts. Call after the table's parts of play and its overlays are built.
void BuildReplayDisplays(vm::Scene& scene, const MainTable& table);
