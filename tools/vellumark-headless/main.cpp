// Plays a seeded two-seat local game with scripted words to its end on a table of rules only: no
// window, no renderer, no audio, no network. Prints the game log and a summary.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ai/ComputerSeats.h"
#include "game/GameMaster.h"
#include "game/HeadlessTable.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "game/ScriptedPlayer.h"
#include "game/TableBuilder.h"

namespace {
// Fills the table options from the command line, starts one game, lets a ScriptedPlayer run it and
// reports the outcome. The player is created only after the table has started, and the table stays
// alive until the log and scores have been read from it. The exit status is 0 when the game
// reached its end, 1 when it could not start or was still running, and 2 for bad options.
int Usage() {
    std::fprintf(stderr,
                 "usage: vellumark-headless [--seed S] [--target T] [--speed instant|normal] [--max-turns N] [--quiet]\n"
                 "  --seed S        seed of the game (default 1)\n"
                 "  --target T      prestige target (default 20)\n"
                 "  --speed         presentation speed of the table (default instant)\n"
                 "  --max-turns N   stop after N turns (default 400)\n"
                 "  --quiet         no game log, only the summary\n");
    return 2;
}

// Parses a whole decimal number and leaves out untouched on failure. Text such as "7x" or an empty
// string is refused, and the limits are tested on the long before the cast to int.
bool Number(const char* text, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!text[0] || *end || v < -2147483647L || v > 2147483647L) return false;
    out = static_cast<int>(v);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    HeadlessTable::Options o;
    o.computerSeats = AddComputerSeats;
    o.victoryTarget = 20;
    int maxTurns = 400;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that is last and lacks its value matches none of the value branches and falls
        // through to the usage text.
        const bool hasValue = i + 1 < argc;
        if (a == "--seed" && hasValue) {
            // Zero and negative seeds are accepted, unlike the target and the turn limit, which
            // must be at least 1.
            if (!Number(argv[++i], o.seed)) return Usage();
        } else if (a == "--target" && hasValue) {
            if (!Number(argv[++i], o.victoryTarget) || o.victoryTarget < 1) return Usage();
        } else if (a == "--max-turns" && hasValue) {
            if (!Number(argv[++i], maxTurns) || maxTurns < 1) return Usage();
        } else if (a == "--speed" && hasValue) {
            const std::string s = argv[++i];
            if (s == "instant")
                o.speed = PresentationSpeed::Instant;
            else if (s == "normal")
                o.speed = PresentationSpeed::Normal;
            else
                return Usage();
        } else if (a == "--quiet") {
            quiet = true;
        } else {
            return Usage();
        }
    }

    HeadlessTable table(o);
    if (!table.Started()) {
        std::fprintf(stderr, "vellumark-headless: the table could not start a game\n");
        return 1;
    }
    ScriptedPlayer player;
    player.maxTurns = maxTurns;
    // The clock covers play alone: the table is already built, and the log is printed after the
    // time is taken.
    const auto start = std::chrono::steady_clock::now();
    const bool ended = player.PlayToEnd();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;

    if (!quiet)
        for (const std::string& line : table.Log()) std::printf("%s\n", line.c_str());
    GameMaster* gm = table.Rules().gameMaster;
    // The divisor falls back to 1 when no turn was played, which avoids dividing by zero; 500 ms
    // over 40 turns prints 12.500.
    std::printf("%s after %d turns (%d rounds), %ld engine steps, %.3f ms per turn\n",
                ended ? "game over" : "game still running", player.turnsPlayed, gm->turnCount, player.frames,
                took.count() / (player.turnsPlayed > 0 ? player.turnsPlayed : 1));
    for (PlayerBase* p : gm->allPlayers)
        std::printf("  %s: %d prestige\n", p->playerName.c_str(), p->playerStats->victoryPoints);
    return ended ? 0 : 1;
}
