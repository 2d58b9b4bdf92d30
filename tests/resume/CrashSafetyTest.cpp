// The game process is killed (SIGKILL) while it plays computer turns and saves after each, the kills
// aimed at its saves: the save file is always a complete save, either the one before or the new one.
#include "ResumeFixture.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/Game_Rules.h"
#include "game/LoadMaster.h"
#include "platform/Files.h"

extern char** environ;

namespace {

class CrashSafety : public ResumeTest {};

// What the parent sees of the child's saves: a temporary appearing (".NAME.vmtmp-HEX") starts one,
// its rename onto the save file ends it.
struct SaveWatch {
    int fd = -1;
    explicit SaveWatch(const std::filesystem::path& folder) {
        fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (fd >= 0 && inotify_add_watch(fd, folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~SaveWatch() {
        if (fd >= 0) ::close(fd);
    }
    enum class Event { None, Started, Finished };
    // The next event, waiting at most `timeout`.
    Event Next(std::chrono::milliseconds timeout) {
        for (;;) {
            if (!pending.empty()) {
                Event e = pending.front();
                pending.erase(pending.begin());
                return e;
            }
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return Event::None;
            alignas(inotify_event) char buf[4096];
            ssize_t n = ::read(fd, buf, sizeof buf);
            for (ssize_t at = 0; at < n;) {
                auto* e = reinterpret_cast<inotify_event*>(buf + at);
                const std::string name = e->len ? e->name : "";
                if ((e->mask & IN_CREATE) && name.rfind(".", 0) == 0 && name.find(".vmtmp-") != std::string::npos)
                    pending.push_back(Event::Started);
                else if ((e->mask & IN_MOVED_TO) && name == "OneSaveToRuleThemAll.vmSave")
                    pending.push_back(Event::Finished);
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
    }
    void Drain() {
        while (Next(std::chrono::milliseconds(0)) != Event::None) {
        }
    }
    std::vector<Event> pending;
};

// A temporary the killed child left behind means it was killed inside a save; it is removed, so
// that the next child's kill is judged on its own.
bool KilledInsideASave(const std::filesystem::path& folder) {
    std::error_code ec;
    bool found = false;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(".", 0) == 0 && name.find(".vmtmp-") != std::string::npos) {
            found = true;
            std::filesystem::remove(e.path(), ec);
        }
    }
    return found;
}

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

    // Each child is killed during or just after one of its first saves: it lets 0 to 2 saves finish,
    // then dies a random moment after the next one starts, within about as long as a save has taken.
    // A child that does not save in time is killed wherever it is.
    const std::filesystem::path saves = dir / "Save";
    std::filesystem::create_directories(saves);
    SaveWatch watch(saves);
    ASSERT_GE(watch.fd, 0) << "cannot watch " << saves;
    std::mt19937 rng(20261224);
    std::uniform_int_distribution<int> savesFirst(0, 2);
    std::chrono::microseconds longestSave(500);
    std::vector<uint8_t> last;
    int changes = 0, lastRoundSeen = -1, lastLogSeen = -1, insideASave = 0;
    for (int kill = 0; kill < 30; ++kill) {
        watch.Drain();
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
        int toFinish = savesFirst(rng);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool saving = false;
        std::chrono::steady_clock::time_point started;
        while (std::chrono::steady_clock::now() < giveUp) {
            const auto e = watch.Next(std::chrono::milliseconds(100));
            if (e == SaveWatch::Event::Started) {
                saving = true;
                started = std::chrono::steady_clock::now();
                if (toFinish == 0) break;
            } else if (e == SaveWatch::Event::Finished && saving) {
                longestSave = std::max(longestSave, std::chrono::duration_cast<std::chrono::microseconds>(
                                                        std::chrono::steady_clock::now() - started));
                --toFinish;
                saving = false;
            }
        }
        if (saving) {
            // One save slowed by a busy disk must not stretch every wait after it.
            const auto spread = std::min<long>(longestSave.count() * 3 / 2, 100'000);
            std::this_thread::sleep_until(started + std::chrono::microseconds(
                                                         std::uniform_int_distribution<long>(0, spread)(rng)));
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";
        if (KilledInsideASave(saves)) ++insideASave;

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
    EXPECT_GE(insideASave, 3) << "too few kills landed inside a save for the test to mean much";
    std::printf("%d of 30 kills inside a save, %d changes of the file, longest save %lld us\n", insideASave,
                changes, static_cast<long long>(longestSave.count()));
    EXPECT_FALSE(std::filesystem::exists(dir / "Save" / "OneSaveToRuleThemAll.vmSave.unreadable"));
    std::filesystem::remove_all(dir);
}

}  // namespace
