#pragma once

namespace vm {
class Scene;
class Node;
}  // namespace vm

class GameMaster;
class TurnMaster;
class LogMaster;
class CardPool;
class ConfirmOverlay;
class SaveMaster;
class LoadMaster;
struct RulesTable;

// The table objects of scene "Main": the rules table, dressed and placed, and its confirmation
// overlay.
struct MainTable {
    RulesTable* rules = nullptr;
    vm::Node* table = nullptr;
    LogMaster* logMaster = nullptr;
    ConfirmOverlay* confirmOverlay = nullptr;
    CardPool* cardPool = nullptr;
    TurnMaster* turnMaster = nullptr;
    GameMaster* gameMaster = nullptr;
    SaveMaster* saveMaster = nullptr;
    LoadMaster* loadMaster = nullptr;
};

// Makes every table object and its screen elements, with layout values from
// assets/layout/main.json, without starting a game.
MainTable BuildMainTable(vm::Scene& scene);

// The builder of scene "Main": the table, then the start path of the game.
void BuildMainScene(vm::Scene& scene);
