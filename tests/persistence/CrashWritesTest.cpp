// Kills every writer of the game's files (kill -9) at random moments, over and over: what is left
// is always a complete file, and the temporaries of the killed writes do not pile up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "SampleGames.h"
#include "platform/Files.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;

std::vector<uint8_t> Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Temporaries anywhere below `dir`.
int Leftovers(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        if (name.find(".vmtmp-") != std::string::npos || name.find(".tmp") != std::string::npos) ++n;
    }
    return n;
}

// Starts `argv`; with `ready`, waits until the program prints a line (its first complete write).
pid_t Start(const std::vector<std::string>& argv, bool ready) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    int devnull = ::open("/dev/null", O_WRONLY);
    posix_spawn_file_actions_adddup2(&actions, devnull, 2);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(devnull);
    if (rc != 0) pid = -1;
    if (pid > 0 && ready) {
        char c;
        while (::read(out[0], &c, 1) == 1 && c != '\n') {
        }
    }
    ::close(out[0]);
    return pid;
}

void KillAfter(pid_t pid, std::chrono::microseconds delay) {
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// A late game with a long log, written to `bin` and dumped by the save tool as JSON to `json`.
void WriteGameAndItsJson(int logLines, const fs::path& bin, const fs::path& json) {
    SaveGame game = LateGame();
    // Distinct lines: equal ones would be written once.
    game.logs.emplace();
    for (int i = 0; i < logLines; ++i) game.logs->push_back(std::to_string(i) + std::string(100, 'l'));
    auto save = SaveGame::ToBytes(game);
    std::ofstream(bin, std::ios::binary).write(reinterpret_cast<const char*>(save.data()), static_cast<std::streamsize>(save.size()));
    std::string dump = std::string(VM_SAVE_TOOL) + " dump " + bin.string() + " > " + json.string();
    ASSERT_EQ(std::system(dump.c_str()), 0);
}

class CrashWrites : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("vm-crash-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::mt19937 random{20261224};
    static constexpr int kKills = 30;
};

TEST_F(CrashWrites, TheGamesFilesAreAlwaysWholeAfterAKill) {
    struct Writer {
        const char* name;
        const char* file;
        std::function<bool(const std::vector<uint8_t>&)> whole;
    };
    const Writer writers[] = {
        {"save", "Save/OneSaveToRuleThemAll.vmSave", [](const auto& b) { return SaveGame::Load(b).has_value(); }},
        {"lobby", "LobbySave.vm", [](const auto& b) { return SaveLobby::FromBytes(b).has_value(); }},
        {"sound", "SoundSave.velm", [](const auto& b) { return SoundSave::FromBytes(b).has_value(); }},
        {"token", "login.token", [](const auto& b) { return LoginJson::FromBytes(b).has_value(); }},
    };
    for (const Writer& w : writers) {
        fs::path data = dir / w.name;
        fs::create_directories(data);
        for (int k = 0; k < kKills; ++k) {
            pid_t pid = Start({VM_WRITE_LOOP, data.string(), w.name}, true);
            ASSERT_GT(pid, 0);
            KillAfter(pid, std::chrono::microseconds(random() % 20000));
            auto bytes = Read(data / w.file);
            ASSERT_TRUE(w.whole(bytes)) << w.name << " after kill " << k << ": " << bytes.size() << " bytes";
            // Each write clears what earlier killed ones left: at most the one just killed remains.
            ASSERT_LE(Leftovers(data), 1) << w.name << " after kill " << k;
        }
    }
    // The next write of the folder clears the last one.
    vm::Files::SetDataFolder(dir / "save");
    ASSERT_TRUE(SaveGame::Save(EdgeGame()));
    EXPECT_EQ(Leftovers(dir / "save"), 0);
    auto back = SaveGame::Load();
    ASSERT_TRUE(back);
    back->fileName.reset();
    EXPECT_EQ(*back, EdgeGame());
}

TEST_F(CrashWrites, TheToolsLeaveTheOldOrTheNewFile) {
    // Inputs big enough that a kill often lands inside the write.
    WriteGameAndItsJson(20000, dir / "game.bin", dir / "game.json");
    struct Tool {
        std::vector<std::string> argv;
        fs::path output;
    };
    fs::path words = fs::path(VM_WORDS_DIR) / "med.txt";
    const Tool tools[] = {
        {{VM_SAVE_TOOL, "encode", (dir / "game.json").string(), (dir / "out" / "game.bin").string()}, dir / "out" / "game.bin"},
        {{VM_INDEX_TOOL, "--quiet", words.string(), (dir / "out" / "med.index").string()}, dir / "out" / "med.index"},
        {{VM_INDEX_TOOL, "--dict", words.string(), (dir / "out" / "dict.txt").string()}, dir / "out" / "dict.txt"},
    };
    fs::create_directories(dir / "out");
    for (const Tool& t : tools) {
        // One whole run gives the expected file and the time a run takes.
        auto began = std::chrono::steady_clock::now();
        pid_t pid = Start(t.argv, false);
        ASSERT_GT(pid, 0);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << t.argv[0];
        auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
        const auto expected = Read(t.output);
        ASSERT_FALSE(expected.empty());
        for (int k = 0; k < kKills; ++k) {
            pid = Start(t.argv, false);
            ASSERT_GT(pid, 0);
            KillAfter(pid, std::chrono::microseconds(random() % (took.count() + 1)));
            ASSERT_TRUE(Read(t.output) == expected) << t.output << " after kill " << k;
            ASSERT_LE(Leftovers(dir / "out"), 1) << t.output << " after kill " << k;
        }
    }
}

// A disk that fills up during the write (here a file size limit) leaves the old file whole.
TEST_F(CrashWrites, AFullDiskKeepsTheOldFile) {
    WriteGameAndItsJson(2000, dir / "game.bin", dir / "game.json");
    auto old = SaveGame::ToBytes(EdgeGame());
    std::ofstream(dir / "out.bin", std::ios::binary).write(reinterpret_cast<const char*>(old.data()), static_cast<std::streamsize>(old.size()));
    // Files may grow to 64 KB; the new save is bigger. The signal is ignored so that the write fails.
    std::string encode = "trap '' XFSZ; ulimit -f 64; exec " + std::string(VM_SAVE_TOOL) + " encode " + (dir / "game.json").string() + " " +
                         (dir / "out.bin").string() + " 2>/dev/null";
    int status = std::system(("sh -c \"" + encode + "\"").c_str());
    EXPECT_NE(status, 0);
    EXPECT_EQ(Read(dir / "out.bin"), old);
    EXPECT_EQ(Leftovers(dir), 0);
}

}  // namespace
