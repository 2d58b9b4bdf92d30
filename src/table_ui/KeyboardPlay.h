#pragma once
#include "platform/Behaviour.h"

namespace vm {
class Button;
}

class PlayerAreaMaster;

// Desktop keys for the table, driving the same operations as the pointer: a letter moves the first
// hand card showing it into the play area, Backspace takes the last card of the word back, Enter
// presses the phase button. Keys do nothing while an overlay is open, outside the seat's own
// turn, or when P and O go down together (that asks for a hint).
class KeyboardPlay : public vm::Behaviour {
public:
    KeyboardPlay(PlayerAreaMaster* area, vm::Button* phaseButton, vm::Button* endTurnButton)
        : area_(area), phaseButton_(phaseButton), endTurnButton_(endTurnButton) {}
    void Update() override;

private:
    PlayerAreaMaster* area_;
    vm::Button* phaseButton_;
    vm::Button* endTurnButton_;
};
