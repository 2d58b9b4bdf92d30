#pragma once

namespace vm {
class Scene;
class Node;
}  // namespace vm

class GameMaster;
class TurnMaster;
class AILogger;

// The table's parts for computer seats: the turn overlay and the computer-test log (the table
// builder gives the scoring a computer seat's ink). Call after the table's objects exist and before the
// game starts; `testMode` switches on the computer-test mode (five computer seats, the log, the next
// game at once).
AILogger* WireComputerSeats(vm::Scene& scene, GameMaster* gm, TurnMaster* tm, vm::Node* tableRoot, bool testMode);
