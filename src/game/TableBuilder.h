#pragma once
#include <set>
#include <string>
#include <vector>

#include "game/PlayerBase.h"
#include "platform/CallbackList.h"
#include "platform/Vec.h"

namespace vm {
class Scene;
class Node;
class Button;
class Label;
class ScrollView;
class DictMaster;
class HardCoreTextFlash;
}  // namespace vm

class CardPool;
class CardChoiceMaster;
class CardStatsCounter;
class DeckCardHolder;
class DeckMaster;
class GameMaster;
class HandHolder;
class LiteraryMaster;
class LoadMaster;
class MoveRecorder;
class LogMaster;
class PersistentCardManager;
class PlayerAreaMaster;
class ReplayMaster;
class SaveMaster;
class ScoringMaster;
class TrashMaster;
class TurnMaster;

// What the table's rules objects are made with: the values their constructors take. Everything
// else about where things stand on screen the presentation sets afterwards.
struct TableLayout {
    SeatLayout seats;
    vm::Vec3 supplyPos{1800, 900, 0};
    vm::Vec3 jailPos{200, 640, 0};
    int classicTiles = 4;
    int logFontSize = 20;
    std::string dictionary = "words/dict.txt";
    // Refused to people while the device's "Family-friendly words" option is on.
    std::string blocklist = "words/blocklist.txt";
    // Written after every turn; gone when a local game ends. Simulations and benchmarks that
    // never resume switch it off.
    bool saveEveryTurn = true;
};

// One table's rules objects, made into a scene without any presentation: seats, decks, the offer
// row and supply, the play area, jails, trash, timeless classics, the dictionary check, scoring
// and its choices, ink, the literary award, the turn cycle, saving and loading. Its rows and
// controls are plain scene elements (a headless table never draws them); the presentation dresses
// and places them. The same builder serves the game's scene "Main", headless tables and the
// simulator, so there is one way to assemble a table's rules.
struct RulesTable {
    vm::Node* table = nullptr;      // the table's root element
    vm::Node* playRoot = nullptr;   // the parts of play (rows, buttons, classics tiles)
    LogMaster* logMaster = nullptr;
    vm::ScrollView* logView = nullptr;
    vm::Label* logTextPre = nullptr;
    CardPool* cardPool = nullptr;
    TurnMaster* turnMaster = nullptr;
    GameMaster* gameMaster = nullptr;
    SaveMaster* saveMaster = nullptr;
    LoadMaster* loadMaster = nullptr;
    MoveRecorder* moves = nullptr;  // the person's moves made at this table

    DeckCardHolder* offerRow = nullptr;
    HandHolder* playRow = nullptr;
    DeckMaster* deckMaster = nullptr;
    PlayerAreaMaster* playerArea = nullptr;
    PersistentCardManager* classics = nullptr;
    TrashMaster* trash = nullptr;
    vm::DictMaster* dict = nullptr;
    vm::HardCoreTextFlash* hardcoreFlash = nullptr;
    vm::Label* hardcoreText = nullptr;
    CardStatsCounter* counter = nullptr;
    ScoringMaster* applier = nullptr;
    CardChoiceMaster* choices = nullptr;
    LiteraryMaster* literary = nullptr;
    ReplayMaster* replay = nullptr;

    vm::Button* sweepButton = nullptr;
    vm::Button* submitButton = nullptr;
    vm::Button* endTurnButton = nullptr;
    vm::Button* undoButton = nullptr;
    vm::Button* classicsButton = nullptr;
    vm::Button* classicsCloseButton = nullptr;
    vm::Node* classicsView = nullptr;
    HandHolder* classicsRow = nullptr;
    vm::Label* classicsCounter = nullptr;

    TableLayout layout;

    // Gives a seat its jail, its ink and the table's subscriptions, once; then raises SeatSetUp
    // (where the presentation dresses the seat).
    void SetUpSeat(PlayerBase* seat);
    vm::CallbackList<PlayerBase*> SeatSetUp;
    std::set<PlayerBase*> seatsSetUp;

    // What a started table cannot do without, or empty when it is complete.
    std::vector<std::string> Missing() const;
};

// The spine of the table: root, game log, card pool, turn cycle, seats, saving and loading.
RulesTable* BuildRulesSpine(vm::Scene& scene, const TableLayout& layout = {});
// The parts of play on top of the spine, wired to it.
void BuildRulesPlay(vm::Scene& scene, RulesTable& table);
// Both, for tables that want no more.
RulesTable* BuildRulesTable(vm::Scene& scene, const TableLayout& layout = {});
// Starts the game the hand-over record describes, after checking that the table is complete:
// a table missing a part the rules need is refused here, with the parts named, and the game is
// not started. Returns whether it started.
bool StartRulesTable(RulesTable& table);
