// The game process is killed (SIGKILL) at random moments while it plays computer turns and saves
// after each: the save file is always a complete save, either the one before or the new one.
#include "ResumeFixture.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "game/Game_Rules.h"
#include "game/LoadMaster.h"
#include "platform/Files.h"

extern char** environ;

namespace {

class CrashSafety : public ResumeTest {};

TEST_F(CrashSafety, KilledWhileSavingAfterTurnsTheFileIsAlwaysACompleteSave) {
    if (std::getenv("VM_SAVE_CHILD")) {
        // The child: resumes the saved game if there is one (else starts one), then plays on for ever.
        if (!LoadMaster::PrepareContinue()) {
            Game_Rules::Victory_Count = Game_Rules::NoVictoryTarget;  // a game without an end
            NewGame({"hard", "easy", "med"}, 5150);
        } else {
            ASSERT_TRUE(vm::SceneManager::LoadScene("Main"));
        }
        for (;;) PlayOneTurn();
    }
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("vellumark-crash-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    vm::Files::SetDataFolder(dir);
    const std::string dataEnv = "VELLUMARK_DATA_DIR=" + dir.string();
    std::vector<std::string> env{"VM_SAVE_CHILD=1", dataEnv, "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("VELLUMARK_DATA_DIR=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=CrashSafety.KilledWhileSavingAfterTurnsTheFileIsAlwaysACompleteSave";
    char* argv[] = {self.data(), filter.data(), nullptr};

    std::mt19937 rng(20261224);
    std::uniform_int_distribution<int> wait(200, 1200);
    std::vector<uint8_t> last;
    int changes = 0, lastRoundSeen = -1, lastLogSeen = -1;
    for (int kill = 0; kill < 30; ++kill) {
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(wait(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";

        auto bytes = vm::Files::ReadBytes(SaveGame::kSavePath);
        if (!bytes) {
            ASSERT_TRUE(last.empty()) << "the save file vanished after kill " << kill;
            continue;
        }
        auto g = SaveGame::Load(*bytes);
        ASSERT_TRUE(g.has_value()) << "kill " << kill << " left a broken save";
        ASSERT_FALSE(LoadMaster::Problem(*g).has_value());
        // Later saves only: rounds and the log never go back.
        ASSERT_GE(g->saveGM->turnCount, lastRoundSeen);
        ASSERT_GE(static_cast<int>(g->logs->size()), lastLogSeen);
        lastRoundSeen = g->saveGM->turnCount;
        lastLogSeen = static_cast<int>(g->logs->size());
        if (*bytes != last) ++changes;
        last = *bytes;
    }
    EXPECT_GE(changes, 3) << "the children saved too rarely for the test to mean much";
    EXPECT_FALSE(std::filesystem::exists(dir / "Save" / "OneSaveToRuleThemAll.vmSave.unreadable"));
    std::filesystem::remove_all(dir);
}

}  // namespace
