#pragma once
#include <functional>
#include <optional>
#include <string>

#include "persistence/AIDiff.h"

class BaseCard;
class PlayerBase;

// Plays the current thread's table with scripted moves through its public operations, for
// headless tools, benchmarks and tests. Each turn the seat lays the first two-letter word its hand
// gives (two printed letters, else a printed letter and a wild card standing for the second),
// skips its choices, buys the dearest offer card it can pay for and ends the turn. The moves depend
// only on the table's state, so the same seed gives the same game at any presentation speed.
class ScriptedPlayer {
public:
    // Answers a question the turn's end may ask (a table with its own answerer leaves it empty).
    std::function<void()> answerQuestion;
    // Called at each person's turn screen instead of starting the turn at once (a test steps
    // through what the table shows there); the turn is started afterwards if it has not been.
    std::function<void(PlayerBase*)> beforeTurn;
    // Set: the seat lays the longest word of printed letters that this difficulty's computer word
    // search finds in its hand (and the dictionary takes), instead of the first two-letter word.
    std::optional<vm::AIDiff> difficulty;
    int maxTurns = 400;
    int turnsPlayed = 0;
    long frames = 0;  // engine steps taken

    bool Over() const;
    // Plays turns until the game ends (or the turn limit); returns whether it ended.
    bool PlayToEnd();
    // One whole turn of the next person (computer seats play their own turns meanwhile).
    void PlayTurn();
    // Lays the first two-letter word the seat's hand gives into the play area; false when none.
    bool LayWord(PlayerBase* seat);
    // Steps the engine until nothing the table shows is still running.
    void WaitIdle();

private:
    bool Busy() const;
    void WaitUntil(const std::function<bool()>& done);
    bool IsWord(const std::string& w) const;
    bool Lay(PlayerBase* seat, BaseCard* first, BaseCard* second, const std::string& wildLetter);
    bool LaySearched(PlayerBase* seat);
    void Buy(PlayerBase* seat);

};
