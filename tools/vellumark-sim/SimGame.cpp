/*
 * Plays one computer-only game without a display and reduces it to a plain record that can travel
 * as one line of text. SimPrepare loads the shared data and has to run before the games do.
 * PlayGame takes its seed from GameSeed, builds a new table, steps the engine until the game ends
 * or the round cap is met, and copies the outcome out before the table goes. It reaches the
 * running game through GameMaster::instance and vm::Engine::Get(), not through the table object.
 * Encode and Decode are a pair: they must list the same fields in the same order.
 */
#include "SimGame.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <sstream>

#include "ai/ComputerSeats.h"
#include "ai/PlayerAI.h"
#include "cards/BaseCard.h"
#include "cards/CardCatalogue.h"
#include "cards/PlayerDeck.h"
#include "game/GameMaster.h"
#include "game/HeadlessTable.h"
#include "game/PlayerStats.h"
#include "game/TableBuilder.h"
#include "game/TurnMaster.h"
#include "platform/Engine.h"
#include "replay/EndGameRules.h"
#include "words/AIWordLookup.h"
#include "words/DictMaster.h"

const char* KindName(vm::AIDiff d) {
    switch (d) {
        case vm::AIDiff::Easy: return "easy";
        case vm::AIDiff::Med: return "med";
        case vm::AIDiff::Hard: return "hard";
    }
    return "?";
}

void SimPrepare() {
    CardCatalogue::Main();
    vm::AIWordLookup::SetUp();
    // Parsed once before the workers start, so that every worker's tables share it.
    vm::DictMaster::Asset(TableLayout{}.dictionary);
}

// The result depends on nothing but the two arguments, so any game of a run can be played again by
// itself. Each mixing step is reversible modulo 2^32, so two games of one run can share a seed
// only through the last line, which turns 0 into 1.
uint32_t GameSeed(uint32_t seed, int game) {
    // splitmix32-style mixing: neighbouring games get unrelated seeds.
    uint32_t z = seed * 0x9E3779B9u + static_cast<uint32_t>(game) * 0x85EBCA6Bu + 0x6A09E667u;
    z = (z ^ (z >> 16)) * 0x7FEB352Du;
    z = (z ^ (z >> 15)) * 0x846CA68Bu;
    z ^= z >> 16;
    return z == 0 ? 1 : z;
}

SimResult PlayGame(const SimOptions& o, int game) {
    const auto start = std::chrono::steady_clock::now();
    SimResult r;
    r.game = game;
    r.seed = GameSeed(o.seed, game);

    // A fresh table of rules for every game: nothing of one game reaches the next. No saving after
    // every turn: a simulated game is never resumed, and writing the file costs more than the turn.
    HeadlessTable::Options options;
    options.computerSeats = AddComputerSeats;
    // Seeds of 2^31 and above turn negative here, while r.seed keeps the unsigned form for the
    // report.
    options.seed = static_cast<int>(r.seed);
    options.victoryTarget = o.target;
    options.saveEveryTurn = false;
    for (size_t i = 0; i < o.seats.size(); ++i)
        options.seats.push_back(SaveLobbyPlayer{"AI " + std::to_string(i + 1), static_cast<int>(i) + 9, true, o.seats[i]});
    auto table = std::make_unique<HeadlessTable>(options);
    // A table that did not start gives a result with no seats, no times and finished false.
    if (!table->Started()) return r;
    const auto dealt = std::chrono::steady_clock::now();
    r.setupSeconds = std::chrono::duration<double>(dealt - start).count();
    GameMaster* gm = GameMaster::instance;
    // Taken before the first step, since the report wants the value at the start of the game. The
    // player's ID serves as the index, so IDs must run from 0 to one less than the number of
    // seats.
    std::vector<int> numbers(o.seats.size(), 0);
    for (PlayerBase* p : gm->allPlayers)
        if (auto* ai = dynamic_cast<PlayerAI*>(p)) numbers[static_cast<size_t>(p->ID)] = ai->prestiegeNumber;

    // A computer turn takes one frame; a round at most one frame a seat.
    const int maxFrames = (o.roundCap + 1) * static_cast<int>(o.seats.size()) + 10;
    // With the default cap of 300 and two seats, maxFrames is 301 * 2 + 10 = 612. It ends the loop
    // even if turnCount stops rising.
    for (int f = 0; f < maxFrames && !gm->gameOver && gm->turnCount < o.roundCap; ++f) vm::Engine::Get().Step(1);

    r.finished = gm->gameOver;
    r.loggedRounds = gm->turnCount;
    // A finished game adds its last round to the counter: over at turnCount 24 gives 25 rounds,
    // while a game stopped at a cap of 300 gives 300. Its seats are still filled in below, but
    // only a finished game gets winners.
    r.rounds = gm->gameOver ? gm->turnCount + 1 : gm->turnCount;
    r.seats.resize(o.seats.size());
    // allPlayers runs in turn order while r.seats is indexed by ID, so a seat keeps its slot and
    // records its turn position in order.
    for (size_t order = 0; order < gm->allPlayers.size(); ++order) {
        PlayerBase* p = gm->allPlayers[order];
        SimSeat& s = r.seats[static_cast<size_t>(p->ID)];
        s.kind = o.seats[static_cast<size_t>(p->ID)];
        s.slot = p->ID;
        s.order = static_cast<int>(order);
        s.prestige = p->playerStats->victoryPoints;
        s.prestigeNumber = numbers[static_cast<size_t>(p->ID)];
        for (const BaseCard* c : p->playerDeck->allCards)
            if (c->theme != CardThemes::Basic && std::find(s.genres.begin(), s.genres.end(), c->theme) == s.genres.end())
                s.genres.push_back(c->theme);
    }
    // The end of the game's own rule: the highest prestige, a tie broken by ink.
    if (r.finished)
        for (const PlayerBase* p : EndGameRules::Winners(gm->allPlayers)) r.seats[static_cast<size_t>(p->ID)].won = true;
    const auto over = std::chrono::steady_clock::now();
    // Everything the result needs has been copied by now. The explicit reset lets the teardown be
    // timed before r is returned.
    table.reset();
    r.teardownSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - over).count();
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return r;
}

std::string SimResult::Encode() const {
    std::ostringstream s;
    s << game << ' ' << seed << ' ' << rounds << ' ' << loggedRounds << ' ' << (finished ? 1 : 0) << ' ' << seconds
      << ' ' << setupSeconds << ' ' << teardownSeconds << ' ' << seats.size();
    // Each seat gives the number of its genres before the genres themselves, so that Decode knows
    // how many to read: an ending of "1 2 3 4" is a win with two genres, 3 and 4.
    for (const SimSeat& st : seats) {
        s << ' ' << static_cast<int>(st.kind) << ' ' << st.slot << ' ' << st.order << ' ' << st.prestige << ' '
          << st.prestigeNumber << ' ' << (st.won ? 1 : 0) << ' ' << st.genres.size();
        for (CardThemes t : st.genres) s << ' ' << static_cast<int>(t);
    }
    return s.str();
}

// Returns false on a missing or unreadable field, more than five seats or more than four genres in
// a seat. The limits are tested before the counts are used to size or fill anything. After a false
// return r may be partly filled and should be dropped.
bool SimResult::Decode(const std::string& line, SimResult& r) {
    std::istringstream s(line);
    int finished = 0;
    size_t n = 0;
    if (!(s >> r.game >> r.seed >> r.rounds >> r.loggedRounds >> finished >> r.seconds >> r.setupSeconds >> r.teardownSeconds >> n) || n > 5) return false;
    r.finished = finished != 0;
    r.seats.assign(n, {});
    for (SimSeat& st : r.seats) {
        int kind = 0, won = 0;
        size_t g = 0;
        if (!(s >> kind >> st.slot >> st.order >> st.prestige >> st.prestigeNumber >> won >> g) || g > 4) return false;
        st.kind = static_cast<vm::AIDiff>(kind);
        st.won = won != 0;
        for (size_t i = 0; i < g; ++i) {
            int t = 0;
            if (!(s >> t)) return false;
            st.genres.push_back(static_cast<CardThemes>(t));
        }
    }
    return true;
}
