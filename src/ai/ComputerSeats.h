#pragma once

namespace vm {
class Scene;
class Node;
}  // namespace vm

class GameMaster;
class TurnMaster;
class AILogger;
struct RulesTable;

// The table's parts for computer seats: the game master's maker of computer seats, the turn
// overlay and the computer-test log. Call after the table's objects exist and before the game
// starts; `testMode` switches on the computer-test mode (five computer seats, the log, the next
// game at once).
AILogger* WireComputerSeats(vm::Scene& scene, GameMaster* gm, TurnMaster* tm, vm::Node* tableRoot, bool testMode);

// The same on a rules table, outside the computer-test mode (HeadlessTable::Options::computerSeats).
void AddComputerSeats(vm::Scene& scene, RulesTable& table);
