/*
 * Checks file access inside a temporary data folder, then the random generator and the member
 * order of JSON objects. The file tests go through Files with names relative to the data folder
 * and look at the disk directly to confirm the result. Their common theme is that a write replaces
 * a file as a whole: a failure, an interruption or a concurrent write must leave either the old or
 * the new content and no stray temporaries. The random tests seed or save the generator's shared
 * state before comparing draws.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <fstream>
#include <vector>

#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Random.h"

using namespace vm;
namespace fs = std::filesystem;

namespace {
class FilesTest : public ::testing::Test {
protected:
    // The folder name holds the process id and the test name, so test processes running side by
    // side do not share files. Leftovers of an earlier run with the same id are removed first.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vm-files-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        Files::SetDataFolder(dir);
    }
    void TearDown() override {
        std::error_code ec;
        // A test may have made Save read-only, which would stop its contents from being removed.
        // The error code absorbs the case where there is no such folder.
        fs::permissions(dir / "Save", fs::perms::owner_all, ec);
        fs::remove_all(dir);
    }
    fs::path dir;
};
}  // namespace

TEST_F(FilesTest, WritesReadsAppendsAndDeletesInsideTheDataFolder) {
    EXPECT_FALSE(Files::Exists("/Save/game.vmSave"));
    // No Save folder exists yet, so the write has to create it. The leading slash stands for the
    // data folder, not the root of the file system.
    EXPECT_TRUE(Files::WriteText("/Save/game.vmSave", "first"));
    EXPECT_EQ(Files::ReadText("/Save/game.vmSave").value(), "first");
    EXPECT_TRUE(Files::WriteText("/Save/game.vmSave", "second"));
    EXPECT_EQ(Files::ReadText("/Save/game.vmSave").value(), "second");
    EXPECT_TRUE(Files::AppendText("/log.txt", "a"));
    EXPECT_TRUE(Files::AppendText("/log.txt", "b"));
    EXPECT_EQ(Files::ReadText("/log.txt").value(), "ab");
    EXPECT_TRUE(Files::Delete("/log.txt"));
    EXPECT_FALSE(Files::ReadBytes("/log.txt").has_value());
    // Names that climb out of the data folder are refused.
    EXPECT_FALSE(Files::WriteText("../escape.txt", "x"));
    EXPECT_FALSE(Files::Resolve("/Save/../../x").has_value());
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.txt"));
}

TEST_F(FilesTest, AFailedWriteLeavesTheOldFileIntact) {
    ASSERT_TRUE(Files::WriteText("/Save/game.vmSave", "the old game"));
    // Root ignores folder permissions, so as root the write is tried by an unprivileged child.
    auto attempt = [&] {
        // Without write permission no entry can be created or renamed in the folder, while the old
        // file can still be read.
        fs::permissions(dir / "Save", fs::perms::owner_read | fs::perms::owner_exec);
        std::string error;
        bool ok = Files::WriteText("/Save/game.vmSave", "the new game", &error);
        fs::permissions(dir / "Save", fs::perms::owner_all);
        auto now = Files::ReadText("/Save/game.vmSave");
        return !ok && !error.empty() && now && *now == "the old game";
    };
    if (::geteuid() != 0) {
        EXPECT_TRUE(attempt());
        return;
    }
    // The customary id of the unprivileged user. The folders and the file are handed over to it
    // because only an owner may change permissions, which the attempt does itself.
    const uid_t nobody = 65534;
    ASSERT_EQ(::chown(dir.c_str(), nobody, nobody), 0);
    ASSERT_EQ(::chown((dir / "Save").c_str(), nobody, nobody), 0);
    ASSERT_EQ(::chown((dir / "Save" / "game.vmSave").c_str(), nobody, nobody), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it does not return into the test runner and run TearDown
    // on the folder the parent still uses.
    if (child == 0) {
        // The group has to go first: once the user id is dropped, the process may no longer change
        // its group.
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(2);
        ::_exit(attempt() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Exit code 1 means the attempt went wrong and 2 that the privileges could not be dropped. A
    // child ended by a signal fails the first condition.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(Files::ReadText("/Save/game.vmSave").value(), "the old game");
}

TEST_F(FilesTest, PrivateWritesAreOwnerOnlyEvenWhenReplacingAPublicFile) {
    ASSERT_TRUE(Files::WriteText("/login.token", "public"));
    const uint8_t secret[] = {1, 2, 3};
    ASSERT_TRUE(Files::WritePrivateBytes("/login.token", secret));
    struct stat st {};
    ASSERT_EQ(::stat((dir / "login.token").c_str(), &st), 0);
    // The mask leaves the nine permission bits, without the file type that st_mode also carries.
    // The mode of the public file must not carry over, unlike in an ordinary replacement.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(Files::ReadBytes("/login.token")->size(), 3u);
}

TEST_F(FilesTest, ReplacingOverADirectoryFailsWithoutLosingIt) {
    // The target is a folder: rename fails, the folder and its contents survive.
    fs::create_directories(dir / "Save" / "game.vmSave");
    std::ofstream(dir / "Save" / "game.vmSave" / "keep") << "kept";
    std::string error;
    EXPECT_FALSE(Files::WriteText("/Save/game.vmSave", "new", &error));
    EXPECT_NE(error.find("cannot replace"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "Save" / "game.vmSave" / "keep"));
    // The new content was already in a temporary when the replacement failed, so the failure path
    // has to remove that too.
    for (const auto& e : fs::directory_iterator(dir / "Save"))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// Each of these names comes down to the data folder itself, "Save/.." included, although no Save
// folder exists.
TEST_F(FilesTest, AnEmptyNameNeverDeletesTheDataFolder) {
    // An empty data folder, as on a first start: fs::remove would take it.
    for (const char* name : {"", "/", ".", "/.", "Save/.."}) EXPECT_FALSE(Files::Delete(name)) << name;
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_FALSE(Files::WriteText("", "x"));
    EXPECT_TRUE(fs::is_directory(dir));
}

TEST_F(FilesTest, AFolderThatCannotBeMadeSaysWhy) {
    // "Save" is a file, so no folder can be made below it: the reason is that, not a missing file.
    std::ofstream(dir / "Save") << "in the way";
    std::string error;
    EXPECT_FALSE(Files::WriteText("/Save/game.vmSave", "x", &error));
    EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
    // Cleared so that the message of the first failure cannot satisfy the check of the second.
    error.clear();
    EXPECT_FALSE(Files::CreateFolder("/Save/sub", &error));
    EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
    EXPECT_TRUE(Files::CreateFolder("/Other/sub"));
    EXPECT_TRUE(fs::is_directory(dir / "Other" / "sub"));
}

TEST_F(FilesTest, AReplacedFileKeepsItsPermissions) {
    auto mode = [&](const char* name) {
        // Starts zeroed, so a failed stat gives mode 0, which matches none of the expected values.
        struct stat st {};
        ::stat((dir / name).c_str(), &st);
        return st.st_mode & 07777;
    };
    ASSERT_TRUE(Files::WriteText("/a.txt", "one"));
    EXPECT_EQ(mode("a.txt"), 0644u);
    // Mode 0444 shows that even a read-only file can be replaced: the rename needs write
    // permission on the folder, not on the file.
    for (unsigned m : {0444u, 0640u, 0600u}) {
        fs::permissions(dir / "a.txt", static_cast<fs::perms>(m));
        ASSERT_TRUE(Files::WriteText("/a.txt", "again"));
        EXPECT_EQ(mode("a.txt"), m);
    }
    EXPECT_EQ(Files::ReadText("/a.txt").value(), "again");
}

TEST_F(FilesTest, LeftoversOfInterruptedWritesGoWithTheNextWrite) {
    ASSERT_TRUE(Files::WriteText("/Save/game.vmSave", "old"));
    fs::path save = dir / "Save";
    // The two forms that count as leftovers: a dot name with .vmtmp- and 16 hex digits, and the
    // name of an existing file followed by .tmp and digits. The names below each miss one of these
    // conditions.
    const char* stale[] = {".game.vmSave.vmtmp-00000000deadbeef", "game.vmSave.tmp123456789"};
    const char* kept[] = {"notes.tmp1",           // no "notes" beside it: not ours
                          ".x.vmtmp-not-hex",     // not our pattern
                          "game.vmSave.tmpx1"};
    for (const char* n : stale) std::ofstream(save / n) << "half a game";
    for (const char* n : kept) std::ofstream(save / n) << "someone's";
    // A temporary that a live write holds locked stays.
    int held = ::open((save / ".other.vmtmp-0123456789abcdef").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(held, 0);
    // The lock belongs to this open file, so a second open of the same file conflicts with it even
    // within one process. That is how the cleanup can tell a live temporary from an abandoned one.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    ASSERT_TRUE(Files::WriteText("/Save/game.vmSave", "new"));
    for (const char* n : stale) EXPECT_FALSE(fs::exists(save / n)) << n;
    for (const char* n : kept) EXPECT_TRUE(fs::exists(save / n)) << n;
    EXPECT_TRUE(fs::exists(save / ".other.vmtmp-0123456789abcdef"));
    ::close(held);
    // Closing the descriptor released the lock, so the same file now counts as abandoned. It is
    // the one left to remove, since the write above already took the stale pair.
    EXPECT_EQ(Files::RemoveLeftovers(save), 1u);
    EXPECT_EQ(Files::ReadText("/Save/game.vmSave").value(), "new");
}

TEST_F(FilesTest, WritesFromManyThreadsAtOnceAllLand) {
    // Each thread has its own file but all share one folder, so the cleanup that goes with a write
    // must not take a temporary another thread is still using.
    std::vector<std::thread> threads;
    std::atomic<int> failed{0};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int k = 0; k < 50; ++k)
                if (!Files::WriteText("/Save/f" + std::to_string(t) + ".txt", std::to_string(k))) ++failed;
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(failed.load(), 0);
    // Each thread writes 0 to 49 in order, so its last value has to be the one that remains.
    for (int t = 0; t < 8; ++t) EXPECT_EQ(Files::ReadText("/Save/f" + std::to_string(t) + ".txt").value(), "49");
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir / "Save")) ++files, (void)e;
    EXPECT_EQ(files, 8);  // no temporaries left
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
    // Mixes the three kinds of draw, so the comparison also covers how they follow one another on
    // the shared state.
    auto draw = [] {
        std::vector<float> v;
        for (int i = 0; i < 50; ++i) {
            v.push_back(static_cast<float>(Random::Range(0, 7)));
            v.push_back(Random::Range(-1.0f, 1.0f));
            v.push_back(Random::value());
        }
        return v;
    };
    Random::InitState(42);
    auto a = draw();
    Random::InitState(42);
    auto b = draw();
    Random::InitState(43);
    auto c = draw();
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    Random::InitState(1);
    for (int i = 0; i < 10000; ++i) {
        // The upper bound of the integer form is excluded, so this gives 3, 4 or 5, while value()
        // may reach 1.0 itself.
        int n = Random::Range(3, 6);
        EXPECT_GE(n, 3);
        EXPECT_LT(n, 6);
        float f = Random::value();
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
    }
    // An empty range gives its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    // State can be captured and restored mid-sequence.
    auto state = Random::GetState();
    int next = Random::Range(0, 1000000);
    // Puts the generator back to just before the previous draw, so the same call has to give the
    // same number.
    Random::SetState(state);
    EXPECT_EQ(Random::Range(0, 1000000), next);
}

TEST(RandomTest, RandomizeStartsAFreshSequenceEachTime) {
    // Both calls come directly after one another, so a seed taken from a coarse clock alone could
    // repeat and fail the comparison.
    Random::Randomize();
    const auto first = Random::GetState();
    Random::Randomize();
    const auto second = Random::GetState();
    EXPECT_NE(first, second);
    EXPECT_NE(second, (Random::State{0, 0, 0, 0}));
    // Still an ordinary generator afterwards.
    const int n = Random::Range(10, 20);
    EXPECT_GE(n, 10);
    EXPECT_LT(n, 20);
}

TEST(JsonTest, KeepsMemberOrder) {
    Json j;
    j["zeta"] = 1;
    j["alpha"] = "two";
    // A list of pairs that each start with a string becomes an object. Its keys, like the outer
    // ones, are out of alphabetical order, so a sorting container would change the text.
    j["mid"] = {{"b", true}, {"a", nullptr}};
    EXPECT_EQ(j.dump(), R"({"zeta":1,"alpha":"two","mid":{"b":true,"a":null}})");
    EXPECT_EQ(Json::parse(R"({"y":1,"x":2})").dump(), R"({"y":1,"x":2})");
}
