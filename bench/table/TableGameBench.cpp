// Time per turn of a seeded two-seat game with scripted words, played without a window: on the
// game's dressed table (scene "Main") at instant and at normal presentation speed, and on the rules
// table alone (what the headless tools and the simulator play) at instant speed. Table building
// excluded.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "ai/ComputerSeats.h"
#include "game/HeadlessTable.h"
#include "game/ScriptedPlayer.h"
#include "support/ScriptedGame.h"

namespace {

// One game's result, already averaged over its turns, so a long game weighs no more than a short
// one when main takes the median.
struct Figure {
    double msPerTurn;
    int turns;
    // Whole frames only: 100 frames over 8 turns gives 12.
    int framesPerTurn;
};

// The game is constructed before the clock starts, so only PlayToEnd is timed.
Figure PlayOnce(int seed, PresentationSpeed speed) {
    ScriptedGame::Options o;
    o.seed = seed;
    o.speed = speed;
    ScriptedGame game(o);
    const auto start = std::chrono::steady_clock::now();
    game.PlayToEnd();
    const std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - start;
    // Keeps both divisions below defined if no turn was played; the returned count is the
    // unclamped one, so such a game still shows 0 turns.
    const int turns = std::max(1, game.turnsPlayed);
    return {d.count() / turns, game.turnsPlayed, static_cast<int>(game.frames / turns)};
}

Figure PlayRulesOnly(int seed) {
    HeadlessTable::Options o;
    o.computerSeats = AddComputerSeats;
    o.seed = seed;
    // PlayOnce sets no target of its own, so compare the two kinds of table per turn, not by their
    // total turns.
    o.victoryTarget = 20;
    HeadlessTable table(o);
    ScriptedPlayer player;
    const auto start = std::chrono::steady_clock::now();
    player.PlayToEnd();
    const std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - start;
    const int turns = std::max(1, player.turnsPlayed);
    return {d.count() / turns, player.turnsPlayed, static_cast<int>(player.frames / turns)};
}

}  // namespace

int main() {
    {
        std::vector<double> perTurn;
        int turns = 0;
        for (int seed = 1; seed <= 5; ++seed) {
            const Figure f = PlayRulesOnly(seed);
            perTurn.push_back(f.msPerTurn);
            turns += f.turns;
        }
        // The printing below relies on this order: of five values, index 5 / 2 = 2 is the median
        // and the front is the fastest.
        std::sort(perTurn.begin(), perTurn.end());
        std::printf("rules table only, instant: %.3f ms per turn (median of 5 seeds, best %.3f), %d turns\n",
                    perTurn[perTurn.size() / 2], perTurn.front(), turns);
    }
    for (PresentationSpeed speed : {PresentationSpeed::Instant, PresentationSpeed::Normal}) {
        std::vector<double> perTurn;
        int turns = 0;
        int frames = 0;
        for (int seed = 1; seed <= 5; ++seed) {
            const Figure f = PlayOnce(seed, speed);
            std::printf("  seed %d: %d turns\n", seed, f.turns);
            perTurn.push_back(f.msPerTurn);
            turns += f.turns;
            // Adds up per-game averages, not raw frames; the division by 5 below must match the
            // number of seeds. Averages of 10, 11, 12, 10 and 11 sum to 54 and print as 10.
            frames += f.framesPerTurn;
        }
        std::sort(perTurn.begin(), perTurn.end());
        std::printf("%-8s two-seat scripted game: %.3f ms per turn (median of 5 seeds, best %.3f), %d turns, %d frames per turn\n",
                    speed == PresentationSpeed::Instant ? "instant" : "normal", perTurn[perTurn.size() / 2], perTurn.front(),
                    turns, frames / 5);
    }
    return 0;
}
