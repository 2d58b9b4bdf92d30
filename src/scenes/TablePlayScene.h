#pragma once
#include <memory>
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
struct RulesTable;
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

// The parts of the table in play for scene "Main": the rules table's parts of play (offer row and
// supply, play area with its buttons, jails, trash, timeless classics, the dictionary), dressed and
// placed, and the presentation's own: the pointer interpreter, card faces, hint keys, prompt,
// overlays. Layout values come from assets/layout/table.json.
struct TablePlay {
    RulesTable* rules = nullptr;  // the rules' rows, piles and buttons, dressed here
    vm::Node* root = nullptr;  // this part's screen elements
    TouchMaster* touch = nullptr;
    DragMaster* drag = nullptr;
    HintMaster* hint = nullptr;

    vm::Button* glossaryButton = nullptr;
    PromptTextMaster* prompt = nullptr;
    MassCardDisplayer* cardBrowser = nullptr;  // deck and discard views

    // Gives a seat its jail and the table's subscriptions, once (the rules table's set-up), and
    // dresses it.
    void SetUpSeat(PlayerBase* seat);
    void DressSeat(PlayerBase* seat);

    // Layout of the per-seat parts.
    float handCardWidth = 130;
    float handWidth = 900;
    float jailX = 200, jailY = 640;
};

// Builds the table's parts of play into the scene and wires them to the spine's objects. Call it
// after the spine is built and before the game starts.
TablePlay* BuildTablePlay(vm::Scene& scene, const MainTable& table);
