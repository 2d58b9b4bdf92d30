// Both directions against the .NET reference formatter (mono): streams it writes decode to the
// values it lists, and streams the game writes are read back by it with every value intact.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "RecordListing.h"
#include "SampleGames.h"
#include "persistence/OnePass.h"

namespace {

namespace fs = std::filesystem;

// Collects the command's standard output until it closes. `status` receives the raw result of
// pclose, not a decoded exit code, or -1 if the pipe could not be opened; zero means success
// either way.
std::string RunCommand(const std::string& command, int& status) {
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) {
        status = -1;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    status = ::pclose(p);
    return out;
}

// A file that cannot be opened gives an empty vector, so a fixture that was not written shows up
// as a failed decode or a listing mismatch in the caller.
std::vector<uint8_t> Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each test works in its own folder, named after the process and the test, so that tests running
// side by side do not overwrite each other's streams.
class Interop : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("vm_interop_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Mono(const std::string& args, int& status) {
        // Error output is merged into the returned text, so a failed run explains itself in the
        // assertion message. It also means that a warning printed by a successful run would make a
        // listing comparison fail.
        return RunCommand(std::string(VM_MONO) + " " + VM_INTEROP_EXE + " " + args + " 2>&1", status);
    }
    // What the reference formatter reads from `bytes`, as its value listing.
    std::string ReadBack(const std::vector<uint8_t>& bytes, const char* name) {
        fs::path file = dir_ / (std::string(name) + ".bin");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the other process opens it.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        int status = 0;
        std::string out = Mono("read " + file.string(), status);
        // A failure is recorded but the text is still returned, so the caller's comparison reports
        // a mismatch as well.
        EXPECT_EQ(status, 0) << out;
        return out;
    }
    fs::path dir_;
};

TEST_F(Interop, ReferenceStreamsDecodeToTheReferenceValues) {
    int status = 0;
    // This run has to come first: it fills the folder with the .bin streams and the .txt listings
    // that the rest of the test reads.
    std::string out = Mono("fixtures " + dir_.string(), status);
    ASSERT_EQ(status, 0) << out;
    auto text = [&](const char* n) {
        auto b = Read(dir_ / (std::string(n) + ".txt"));
        return std::string(b.begin(), b.end());
    };
    for (const char* name : {"full", "renamed"}) {
        std::string error;
        auto g = SaveGame::Load(Read(dir_ / (std::string(name) + ".bin")), &error);
        ASSERT_TRUE(g) << name << ": " << error;
        // Both sides are compared as whole texts, so Listing has to match the reference program's
        // format to the character, order and line ends included.
        EXPECT_EQ(Listing(*g), text(name)) << name;
    }
    {
        // Null strings in every string array and list: the stream loads.
        std::string error;
        auto g = SaveGame::Load(Read(dir_ / "nulls.bin"), &error);
        ASSERT_TRUE(g) << "nulls: " << error;
        // Null entries must keep their places in the list: dropping them would give fewer than
        // four.
        EXPECT_EQ(g->logs->size(), 4u);
    }
    std::string error;
    auto lobby = SaveLobby::FromBytes(Read(dir_ / "lobby.bin"), &error);
    ASSERT_TRUE(lobby) << error;
    EXPECT_EQ(Listing(*lobby), text("lobby"));
    auto sound = SoundSave::FromBytes(Read(dir_ / "sound.bin"), &error);
    ASSERT_TRUE(sound) << error;
    EXPECT_EQ(Listing(*sound), text("sound"));
    auto login = LoginJson::FromBytes(Read(dir_ / "login.bin"), &error);
    ASSERT_TRUE(login) << error;
    EXPECT_EQ(Listing(*login), text("login"));
}

TEST_F(Interop, ReferenceFormatterReadsEveryValueTheGameWrites) {
    SaveGame edge = EdgeGame(), late = LateGame();
    EXPECT_EQ(ReadBack(SaveGame::ToBytes(edge), "edge"), Listing(edge));
    EXPECT_EQ(ReadBack(SaveGame::ToBytes(late), "late"), Listing(late));
    // A new online game's starting record: mostly nulls.
    SaveGame fresh;
    // Two default players give the record array elements to write while the other fields keep
    // their initial values.
    fresh.players.resize(2);
    EXPECT_EQ(ReadBack(SaveGame::ToBytes(fresh), "fresh"), Listing(fresh));
    EXPECT_EQ(ReadBack(SaveLobby::ToBytes(SampleLobby()), "lobby"), Listing(SampleLobby()));
    EXPECT_EQ(ReadBack(SoundSave::ToBytes(SampleSound()), "sound"), Listing(SampleSound()));
    EXPECT_EQ(ReadBack(LoginJson::ToBytes(SampleLogin()), "login"), Listing(SampleLogin()));
}

// Streams the reference writes for games held as a .NET build would hold them (shared card names, a best
// turn that is its recorded turn's list, the empty lists' one empty array): the game reads each in
// one pass, writes it again no larger, and the reference reads the game's stream as its own.
TEST_F(Interop, ReferenceStreamsReEncodedAreNoLargerAndReadTheSame) {
    int status = 0;
    std::string out = Mono("corpus " + dir_.string(), status);
    ASSERT_EQ(status, 0) << out;
    int streams = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        const std::vector<uint8_t> theirs = Read(entry.path());
        SaveGame g;
        ASSERT_TRUE(RecordCodec::OnePass::Read(theirs, g));
        std::string error;
        auto viaGraph = RecordCodec::DecodeViaGraph<SaveGame>(theirs, &error);
        ASSERT_TRUE(viaGraph) << error;
        EXPECT_TRUE(*viaGraph == g);
        const std::vector<uint8_t> ours = SaveGame::ToBytes(g);
        EXPECT_LE(ours.size(), theirs.size());
        EXPECT_EQ(SaveGame::Load(ours), g);
        // The reference reads from ours what the game holds, which is what it reads from its own
        // stream (null strings in string arrays aside: the game holds them as empty ones).
        EXPECT_EQ(ReadBack(ours, ("ours-" + name).c_str()), Listing(g));
        if (name != "nulls") {
            EXPECT_EQ(Listing(g), Mono("read " + entry.path().string(), status));
        }
        ++streams;
    }
    EXPECT_EQ(streams, 21);
}

}  // namespace
