// Time per turn of a seeded two-seat game with scripted words, played on a table without a window
// at instant and at normal presentation speed (table building excluded).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "support/ScriptedGame.h"

namespace {

struct Figure {
    double msPerTurn;
    int turns;
    int framesPerTurn;
};

Figure PlayOnce(int seed, PresentationSpeed speed) {
    ScriptedGame::Options o;
    o.seed = seed;
    o.speed = speed;
    ScriptedGame game(o);
    const auto start = std::chrono::steady_clock::now();
    game.PlayToEnd();
    const std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - start;
    const int turns = std::max(1, game.turnsPlayed);
    return {d.count() / turns, game.turnsPlayed, static_cast<int>(game.frames / turns)};
}

}  // namespace

int main() {
    for (PresentationSpeed speed : {PresentationSpeed::Instant, PresentationSpeed::Normal}) {
        std::vector<double> perTurn;
        int turns = 0;
        int frames = 0;
        for (int seed = 1; seed <= 5; ++seed) {
            const Figure f = PlayOnce(seed, speed);
            std::printf("  seed %d: %d turns\n", seed, f.turns);
            perTurn.push_back(f.msPerTurn);
            turns += f.turns;
            frames += f.framesPerTurn;
        }
        std::sort(perTurn.begin(), perTurn.end());
        std::printf("%-8s two-seat scripted game: %.3f ms per turn (median of 5 seeds, best %.3f), %d turns, %d frames per turn\n",
                    speed == PresentationSpeed::Instant ? "instant" : "normal", perTurn[perTurn.size() / 2], perTurn.front(),
                    turns, frames / 5);
    }
    return 0;
}
