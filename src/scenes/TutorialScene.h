#pragma once

namespace vm {
class Scene;
}

struct MainTable;
struct TablePlay;

// The guided first game on the table of scene "Main": the script, its text box and pointer
// pictures (layout values from assets/layout/tutorial.json), joined to the table's pointer, zoom
// view and menu. Call it after the table is built and before the game starts, when the tutorial
// flag is set: the table then starts from the tutorial's fixed game.
void BuildTutorial(vm::Scene& scene, const MainTable& table, TablePlay* play);
