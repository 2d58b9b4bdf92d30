#pragma once
#include <string>
#include <vector>

#include "platform/Vec.h"

namespace vm {
class Node;
class Button;
}  // namespace vm
class BaseCard;
class BaseOverlay;

// Plays the table the way a person does: it aims at what is on screen (the world position of a
// node) and presses, holds, moves and releases the mouse, one frame at a time. It never calls the
// game's operations itself.
class TableDriver {
public:
    // One frame with the pointer at p, held or not.
    void Frame(vm::Vec2 p, bool down);
    void Settle(int frames);
    void Tap(vm::Vec2 p, int settleFrames = 20);
    // Taps the node's centre; false (and nothing pressed) when it is not on screen.
    bool TapNode(const vm::Node* n, int settleFrames = 20);
    // Presses on `from`, glides to `to` in a few frames and lets go.
    void Drag(vm::Vec2 from, vm::Vec2 to, int settleFrames = 40);

    // A button by name anywhere in the active scene, or null.
    static vm::Button* FindButton(const std::string& name);
    static bool OnScreen(const vm::Node* n);

    // Turns the card wild with its own "W" switch and picks the letter in the chooser.
    bool MakeWild(BaseCard* card, char letter);
    // Buys an offer-row card by dragging it down onto the table.
    void DragToBuy(BaseCard* card);
    // Skips the replays of the other seats' turns when they show after a turn-start screen.
    void SkipReplays();
    // Answers an open question of the confirmation overlay with "Yes"; false if none was open.
    bool AnswerYes();

    // Cards that the overlay took under its panel, in screen order left to right, top to bottom.
    static std::vector<BaseCard*> CardsIn(const BaseOverlay& overlay);

    int taps = 0;

private:
    vm::Vec2 at_{0, 0};
};
