#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "persistence/AIDiff.h"

class HeadlessTable;
class PlayerBase;

// Plays a person's seat on this thread's headless table with a computer difficulty's own
// decisions (PlayerAI and its parts: focus, ink and remover, the word and its wild letters, every
// choice of its cards, sweep, adverts, purchases, ink sold and bought). Each decision is carried
// out through the person's own operations, so the turn is recorded as the moves a person makes
// and replays as theirs. The seat stays a person's seat: nothing of the computer is saved.
//
// The seat's personality (prestige number, single-deck play) comes from `seed`, and its buying
// chances from `chanceSeed`, never from the table's generator, which the replay of the moves must
// find as the turn left it.
class ComputerPerson {
public:
    ComputerPerson(HeadlessTable& table, vm::AIDiff difficulty, uint32_t seed, uint32_t chanceSeed);
    ~ComputerPerson();
    ComputerPerson(const ComputerPerson&) = delete;
    ComputerPerson& operator=(const ComputerPerson&) = delete;

    // Plays the next person's turn to its end (computer seats before it play by themselves);
    // false when no person's turn came.
    bool PlayTurn();

    // What the last turn did, for tests: the word submitted (empty: none) and the choices made.
    std::string lastWord;
    int choicesMade = 0;
    int inkUsed = 0;
    int purchases = 0;

private:
    class Mind;
    HeadlessTable& table_;
    vm::AIDiff difficulty_;
    uint32_t seed_, chanceSeed_;
    int turns_ = 0;
};
