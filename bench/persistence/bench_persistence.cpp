// Encode and decode time and stream size of a late-game save: five seats with full decks, a
// round of replays and a long game log.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "SampleGames.h"
#include "persistence/SaveGame.h"

namespace {

struct Timing {
    double best, median;
};

// Best and median per-call time over rounds (the best is the least disturbed by other load).
template <class F>
Timing Micros(F&& f, int rounds, int perRound) {
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < perRound; ++i) f();
        std::chrono::duration<double, std::micro> d = std::chrono::steady_clock::now() - start;
        times.push_back(d.count() / perRound);
    }
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2]};
}

}  // namespace

int main() {
    const SaveGame game = LateGame();
    const std::vector<uint8_t> bytes = SaveGame::ToBytes(game);
    const std::string payload = SaveGame::SaveToString(game);
    if (SaveGame::Load(bytes) != game) {
        std::fprintf(stderr, "round trip differs\n");
        return 1;
    }
    size_t sink = 0;
    Timing encode = Micros([&] { sink += SaveGame::ToBytes(game).size(); }, 21, 200);
    Timing decode = Micros([&] { sink += SaveGame::Load(bytes)->players.size(); }, 21, 200);
    Timing text = Micros([&] { sink += SaveGame::StringToSave(SaveGame::SaveToString(game))->players.size(); }, 21, 200);
    std::printf("late-game save: %zu seats, %zu log lines\n", game.players.size(), game.logs->size());
    std::printf("stream size       %8zu bytes (Base64 payload %zu bytes)\n", bytes.size(), payload.size());
    std::printf("                      best   median\n");
    std::printf("encode            %8.1f %8.1f us\n", encode.best, encode.median);
    std::printf("decode            %8.1f %8.1f us\n", decode.best, decode.median);
    std::printf("round trip        %8.1f %8.1f us (reference formatter: about 6000 us for 30 KB)\n", encode.best + decode.best,
                encode.median + decode.median);
    std::printf("payload round trip%8.1f %8.1f us (with Base64)\n", text.best, text.median);
    std::printf("(checksum %zu)\n", sink);
    return 0;
}
