#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cards/CardThemes.h"
#include "persistence/AIDiff.h"

// One computer-only game on the headless table and what came of it.
struct SimSeat {
    vm::AIDiff kind = vm::AIDiff::Easy;
    int slot = 0;             // position in the seat list given on the command line
    int order = 0;            // position in the turn order
    int prestige = 0;         // final
    int prestigeNumber = 0;   // at the start of the game
    std::vector<CardThemes> genres;  // non-Basic genres of its cards at the end, first seen first
    bool won = false;
};

struct SimResult {
    int game = 0;
    uint32_t seed = 0;
    int rounds = 0;         // rounds played
    int loggedRounds = 0;   // the table's round counter at the end (the computer-test log's count)
    bool finished = false;  // reached the end before the round cap
    double seconds = 0;     // time spent on it, all told
    double setupSeconds = 0;    // building the table and dealing
    double teardownSeconds = 0; // taking the table down
    std::vector<SimSeat> seats;  // in slot order

    std::string Encode() const;
    static bool Decode(const std::string& line, SimResult& out);
};

struct SimOptions {
    int games = 100;
    std::vector<vm::AIDiff> seats{vm::AIDiff::Hard, vm::AIDiff::Easy};
    uint32_t seed = 1;
    int jobs = 1;
    int target = 60;
    int roundCap = 300;
    std::string out = "sim-out";
};

// Loads what every table shares (catalogue, word indexes) once for the process.
void SimPrepare();
// The seed of game number `game` of a run seeded with `seed`.
uint32_t GameSeed(uint32_t seed, int game);
SimResult PlayGame(const SimOptions& o, int game);
const char* KindName(vm::AIDiff d);
