#pragma once
#include <functional>
#include <string>

#include "support/TableDriver.h"

class BaseCard;

// Plays the whole tutorial as a newcomer does, from the main menu's Tutorial button to the tap
// that leaves it, with the pointer only. At every step it checks the text shown and tries what
// the step must refuse. `atStep` runs once each step is on screen (the screenshots).
class TutorialPlay {
public:
    std::function<void(int step)> atStep;
    // When a new turn's screen is up, with the step shown last.
    std::function<void(int step)> atTurnScreen;
    void Run();

    TableDriver drive;

private:
    void Expect(int step);
    // A tap on the table that lands on `card` (or on an empty spot): the step advances, the card
    // stays where it was.
    void TapThrough(int step, BaseCard* card = nullptr);
    void LongPress(BaseCard* card);
    // Lays the word out of the hand and the play area, in order, with the pointer.
    void Lay(const std::string& ids);
    bool TryBuy(const char* id);
    void WaitForTurnScreenAndStart();
    static BaseCard* Hand(const char* id);
    static BaseCard* Offer(const char* id);
};
