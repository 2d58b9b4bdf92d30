// Cost of the save after a turn in a late five-seat game: a headless table of five computer seats
// plays at instant speed until late in the game, then the save after a turn is repeated: the record
// assembled from the table, encoded, and written atomically to the save file. Median and p99.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include <unistd.h>

#include "game/GameMaster.h"
#include "game/Game_Rules.h"
#include "game/Game_Single.h"
#include "game/SaveMaster.h"
#include "game/TableContext.h"
#include "game/TurnMaster.h"
#include "persistence/SaveGame.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Scene.h"
#include "scenes/Scenes.h"

namespace {
using Clock = std::chrono::steady_clock;

// Microseconds, as Since returns them.
struct Figures {
    double median, p99;
};

// Sorts a copy. With 300 samples the median is index 150 and p99 index 297. It needs at least one
// sample.
Figures Of(std::vector<double> t) {
    std::sort(t.begin(), t.end());
    return {t[t.size() / 2], t[std::min(t.size() - 1, t.size() * 99 / 100)]};
}

double Since(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}
}  // namespace

int main(int argc, char** argv) {
    // Both arguments go by position: the round to play up to, then the number of saves to time.
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 18;
    const int reps = argc > 2 ? std::atoi(argv[2]) : 300;
    // The last 0 keeps a driver already chosen in the environment. Both are set before the scene
    // is loaded.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The saves below go to a folder named after this process, so they cannot overwrite a player's
    // saved game or meet another run. It is removed at the end.
    const auto dir = std::filesystem::temp_directory_path() / ("vellumark-bench-resume-" + std::to_string(getpid()));
    vm::Files::SetDataFolder(dir);
    vm::RegisterScenes();
    TableContext table(TableContext::Options{PresentationSpeed::Instant, 2026, false});
    Game_Rules::Victory_Count = Game_Rules::NoVictoryTarget;  // late, but not over
    Game_Rules::LiteraryDisabled = false;
    Game_Single::seed = 2026;
    // Holds an empty list first, because the loop adds the seats through ->, which needs a value
    // to be there. The difficulties run through 0, 1, 2, 0, 1.
    Game_Single::lobbyPlayer = std::vector<std::optional<SaveLobbyPlayer>>{};
    for (int i = 0; i < 5; ++i)
        Game_Single::lobbyPlayer->push_back(
            SaveLobbyPlayer{"AI " + std::to_string(i + 1), i, true, static_cast<vm::AIDiff>(i % 3)});
    if (!vm::SceneManager::LoadScene("Main")) return 1;
    if (!vm::Engine::Get().StepUntil([&] { return GameMaster::instance->turnCount >= rounds; }, 2000000)) {
        std::fprintf(stderr, "the game did not reach round %d\n", rounds);
        return 1;
    }
    // Stop the game between two turns, where the save is taken.
    TurnMaster::instance->hooks.showTurnStartScreen = [] { return true; };
    // The count is read first and the game stepped until it has grown, which leaves the table at a
    // point where the game itself has just saved.
    const int before = SaveMaster::instnace->localSaves;
    vm::Engine::Get().StepUntil([before] { return SaveMaster::instnace->localSaves > before; }, 100000);
    SaveMaster* saver = SaveMaster::instnace;

    std::vector<double> assemble, encode, write, whole;
    size_t bytes = 0;
    // The game is not stepped in this loop, so each repetition saves the same table and the spread
    // comes from the machine alone.
    for (int i = 0; i < reps; ++i) {
        auto t0 = Clock::now();
        SaveGame g = saver->GetSave();
        assemble.push_back(Since(t0));
        auto t1 = Clock::now();
        std::vector<uint8_t> stream = SaveGame::ToBytes(g);
        encode.push_back(Since(t1));
        auto t2 = Clock::now();
        if (!vm::Files::WriteBytes(SaveGame::kSavePath, stream)) return 1;
        write.push_back(Since(t2));
        // Measured from t0, so it also includes storing the samples in between and comes out
        // slightly above the sum of the three parts.
        whole.push_back(Since(t0));
        bytes = stream.size();
    }
    // One more record, outside the timing, just for the counts in the heading.
    const SaveGame g = saver->GetSave();
    size_t cards = 0;
    for (const SavePlayer& p : g.players) cards += p.cards.size();
    std::printf("save after a turn: 5 computer seats, round %d, %zu cards held, %zu log lines, %zu bytes\n",
                GameMaster::instance->turnCount, cards, g.logs ? g.logs->size() : 0, bytes);
    std::printf("                         median       p99   (%d saves)\n", reps);
    // Only the first entry names std::pair; the list's type is deduced from it and the others
    // convert to it.
    for (auto [name, t] : {std::pair{"assemble", &assemble}, {"encode", &encode}, {"atomic write", &write}, {"whole save", &whole}}) {
        Figures f = Of(*t);
        std::printf("%-18s %10.1f %9.1f us\n", name, f.median, f.p99);
    }
    // The scene is unloaded before its data folder is deleted.
    vm::SceneManager::Unload();
    std::filesystem::remove_all(dir);
    return 0;
}
