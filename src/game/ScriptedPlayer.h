#pragma once
#include <functional>
#include <set>
#include <string>

class BaseCard;
class PlayerBase;

// Plays the current thread's table with scripted moves through its public operations, for
// headless tools, benchmarks and tests. Each turn the seat lays the first two-letter word its hand
// gives (two printed letters, else a printed letter and a wild card standing for the second),
// skips its choices, buys the dearest offer card it can pay for and ends the turn. The moves depend
// only on the table's state, so the same seed gives the same game at any presentation speed.
class ScriptedPlayer {
public:
    ScriptedPlayer();

    // Answers a question the turn's end may ask (a table with its own answerer leaves it empty).
    std::function<void()> answerQuestion;
    int maxTurns = 400;
    int turnsPlayed = 0;
    long frames = 0;  // engine steps taken

    bool Over() const;
    // Plays turns until the game ends (or the turn limit); returns whether it ended.
    bool PlayToEnd();
    // One whole turn of the seat whose turn start is showing.
    void PlayTurn();
    // Steps the engine until nothing the table shows is still running.
    void WaitIdle();

private:
    bool Busy() const;
    void WaitUntil(const std::function<bool()>& done);
    bool IsWord(const std::string& w) const;
    bool LayWord(PlayerBase* seat);
    bool Lay(PlayerBase* seat, BaseCard* first, BaseCard* second, const std::string& wildLetter);
    void Buy(PlayerBase* seat);

    std::set<std::string> words_;
};
