#pragma once
#include <memory>
#include <set>
#include <vector>

namespace vm {
class Scene;
class Node;
class Button;
class Image;
class Label;
class DictMaster;
class HardCoreTextFlash;
}  // namespace vm

struct MainTable;
class BaseCard;
class DeckMaster;
class DeckCardHolder;
class DragMaster;
class HandHolder;
class HintMaster;
class PersistentCardManager;
class PlayerAreaMaster;
class PlayerBase;
class TouchMaster;
class TrashMaster;
class PromptTextMaster;
class MassCardDisplayer;

// The parts of the table in play, made for scene "Main" on top of the table's spine: the offer row
// and supply, the play area with its buttons, jails, trash, timeless classics, the dictionary, the
// pointer interpreter and the hint keys. Layout values come from assets/layout/table.json.
struct TablePlay {
    vm::Node* root = nullptr;  // this part's screen elements
    DeckCardHolder* offerRow = nullptr;
    HandHolder* playRow = nullptr;
    DeckMaster* deckMaster = nullptr;
    PlayerAreaMaster* playerArea = nullptr;
    PersistentCardManager* classics = nullptr;
    TrashMaster* trash = nullptr;
    vm::DictMaster* dict = nullptr;
    vm::HardCoreTextFlash* hardcoreFlash = nullptr;
    TouchMaster* touch = nullptr;
    DragMaster* drag = nullptr;
    HintMaster* hint = nullptr;

    vm::Button* sweepButton = nullptr;
    vm::Button* submitButton = nullptr;
    vm::Button* endTurnButton = nullptr;
    vm::Button* undoButton = nullptr;
    vm::Button* classicsButton = nullptr;
    vm::Button* classicsCloseButton = nullptr;
    vm::Button* glossaryButton = nullptr;
    PromptTextMaster* prompt = nullptr;
    MassCardDisplayer* cardBrowser = nullptr;  // deck and discard views

    // Gives a seat its jail, its hand-row settings and the table's subscriptions, once.
    void SetUpSeat(PlayerBase* seat);
    std::set<PlayerBase*> seatsSetUp;

    // Layout of the per-seat parts.
    float handCardWidth = 130;
    float handWidth = 900;
    float jailX = 200, jailY = 640;
};

// Builds the table's parts of play into the scene and wires them to the spine's objects. Call it
// after the spine is built and before the game starts.
TablePlay* BuildTablePlay(vm::Scene& scene, const MainTable& table);
