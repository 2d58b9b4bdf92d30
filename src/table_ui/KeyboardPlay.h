#pragma once
#include <string>

#include "platform/Behaviour.h"

namespace vm {
class Button;
}

class PlayerAreaMaster;

// Desktop keys for the table, driving the same operations as the pointer: a letter moves the first
// hand card showing it into the play area, Backspace takes the last card of the word back, Enter
// presses the phase button. A letter no hand card shows is named on the prompt line. Keys do nothing while an overlay is open, outside the seat's own
// turn, or when P and O go down together (that asks for a hint).
class KeyboardPlay : public vm::Behaviour {
public:
    KeyboardPlay(PlayerAreaMaster* area, vm::Button* phaseButton, vm::Button* endTurnButton)
        : area_(area), phaseButton_(phaseButton), endTurnButton_(endTurnButton) {}
    void Update() override;

    // The prompt line's note for a typed letter no hand card shows.
    static std::string MissingLetterText(const std::string& letter, bool handHasCards);

private:
    void Say(const std::string& text);
    std::string said_;  // the note this put on the prompt line, empty when none
    PlayerAreaMaster* area_;
    vm::Button* phaseButton_;
    vm::Button* endTurnButton_;
};
