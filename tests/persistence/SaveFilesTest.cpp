/*
 * Checks the save files on disk and the command-line inspector that reads and writes them. The
 * fixture points the game's data folder at a scratch directory, so the Save, Load and Delete calls
 * work on real files there. The inspector tests build on that fixture: they run the tool as a
 * separate process, then judge its exit status and its printed text. Several of them damage a
 * valid sample first, to see that the reader and the tool name the bad part.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "SampleGames.h"
#include "persistence/SaveGame.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace {

namespace fs = std::filesystem;

// Gives a test an empty data folder of its own and removes it afterwards. Derived fixtures reach
// the folder through dir_.
class SaveFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep tests that run at the same time out of
        // each other's folders.
        dir_ = fs::temp_directory_path() / ("vm_savefiles_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder of this name, and its files would break
        // tests that expect no save at first.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ::unsetenv("VELLUMARK_DATA_DIR");  // it would take precedence over the folder set here
        vm::Files::SetDataFolder(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The parent folder must already exist, since opening the stream does not create it. The
    // temporary stream closes at the end of the statement, so the bytes are on file before the
    // next call.
    void Write(const char* rel, const std::string& bytes) { std::ofstream(dir_ / rel, std::ios::binary) << bytes; }
    fs::path dir_;
};

TEST_F(SaveFiles, LocalGameSavesLoadsAndDeletes) {
    EXPECT_FALSE(SaveGame::Load());
    SaveGame first = EdgeGame(), second = LateGame();
    ASSERT_TRUE(SaveGame::Save(first));
    ASSERT_TRUE(SaveGame::Save(second));  // replaces the first
    ASSERT_TRUE(fs::exists(dir_ / "Save" / "OneSaveToRuleThemAll.vmSave"));
    // Only the save file is left in the folder: no temporary files.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "Save"), fs::directory_iterator()), 1);
    auto loaded = SaveGame::Load();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->fileName, "OneSaveToRuleThemAll.vmSave");
    // Loading fills in the file name, which the sample in memory does not have, so it is cleared
    // before the whole games are compared.
    loaded->fileName.reset();
    EXPECT_EQ(*loaded, second);
    SaveGame::Delete();
    EXPECT_FALSE(fs::exists(dir_ / "Save" / "OneSaveToRuleThemAll.vmSave"));
    EXPECT_FALSE(SaveGame::Load());
    SaveGame::Delete();  // nothing to delete is fine
}

// A damaged game is reported but stays on disk, unlike a damaged login token, which the next test
// expects to be removed.
TEST_F(SaveFiles, AnUnreadableSaveIsReportedAndKept) {
    fs::create_directories(dir_ / "Save");
    Write("Save/OneSaveToRuleThemAll.vmSave", "not a saved game");
    // The capture has to exist before the load, or the message would be logged without being
    // recorded.
    vm::LogCapture cap;
    EXPECT_FALSE(SaveGame::Load());
    EXPECT_TRUE(cap.Contains("the saved game cannot be read"));
    EXPECT_TRUE(fs::exists(dir_ / "Save" / "OneSaveToRuleThemAll.vmSave"));
}

TEST_F(SaveFiles, TokenFileIsPrivateAndAnUnreadableOneSignsOut) {
    ASSERT_TRUE(LoginJson::Save(SampleLogin()));
    auto perms = fs::status(dir_ / "login.token").permissions();
    // The mask keeps just the group and other bits, so the owner's permissions do not affect the
    // result.
    EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    EXPECT_EQ(LoginJson::Load(), SampleLogin());
    Write("login.token", "garbage");
    EXPECT_FALSE(LoginJson::Load());
    EXPECT_FALSE(fs::exists(dir_ / "login.token"));
    LoginJson::Save(SampleLogin());
    LoginJson::Delete();
    EXPECT_FALSE(LoginJson::Load());
}

TEST_F(SaveFiles, LobbyAndSoundSettingsSurviveARestart) {
    EXPECT_FALSE(SaveLobby::Load());
    EXPECT_FALSE(SoundSave::Load());
    ASSERT_TRUE(SaveLobby::Save(SampleLobby()));
    ASSERT_TRUE(SoundSave::Save(SampleSound()));
    EXPECT_EQ(SaveLobby::Load(), SampleLobby());
    EXPECT_EQ(SoundSave::Load(), SampleSound());
    EXPECT_TRUE(fs::exists(dir_ / "LobbySave.vm"));
    EXPECT_TRUE(fs::exists(dir_ / "SoundSave.velm"));
    // An empty file counts as no settings rather than as settings with default values.
    Write("SoundSave.velm", "");
    EXPECT_FALSE(SoundSave::Load());
    SaveLobby::Delete();
    SoundSave::Delete();
    EXPECT_FALSE(fs::exists(dir_ / "LobbySave.vm"));
    EXPECT_FALSE(fs::exists(dir_ / "SoundSave.velm"));
}

// The inspector prints a stream as JSON and writes the same graph back from it.
class SaveTool : public SaveFiles {
protected:
    // Returns the wait status from pclose, which is zero when the tool exits with code 0. Error
    // output is merged into the same text, so tests can search it for messages. The arguments pass
    // through a shell unquoted, so paths must not contain spaces.
    int Tool(const std::string& args, std::string* out = nullptr) {
        std::string text;
        FILE* p = ::popen((std::string(VM_SAVE_TOOL) + " " + args + " 2>&1").c_str(), "r");
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
        // The output is read to its end first; closing earlier could cut the tool off while it is
        // still writing.
        int status = ::pclose(p);
        if (out) *out = text;
        return status;
    }
    // A file that cannot be opened gives an empty vector, so the failure shows up later, when the
    // contents are loaded.
    std::vector<uint8_t> Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(SaveTool, DumpAndEncodeRoundTrip) {
    std::string fixture = std::string(VM_FIXTURES_DIR) + "/full.bin";
    std::string json;
    ASSERT_EQ(Tool("dump " + fixture, &json), 0) << json;
    EXPECT_NE(json.find("\"$class\": \"SaveGame\""), std::string::npos);
    // .NET serializes a boxed enumeration as an object with a single field of this name, and the
    // dump shows it in that form.
    EXPECT_NE(json.find("\"value__\": 4"), std::string::npos);
    std::ofstream(dir_ / "full.json") << json;
    ASSERT_EQ(Tool("encode " + (dir_ / "full.json").string() + " " + (dir_ / "full.bin").string()), 0);
    auto original = SaveGame::Load(Read(fixture));
    auto encoded = SaveGame::Load(Read(dir_ / "full.bin"));
    ASSERT_TRUE(original && encoded);
    // The games are compared by value, so the encoded file may differ from the fixture in its
    // bytes.
    EXPECT_EQ(*encoded, *original);

    // The online payload form.
    ASSERT_EQ(Tool("encode " + (dir_ / "full.json").string() + " " + (dir_ / "full.b64").string() + " --base64"), 0);
    auto b = Read(dir_ / "full.b64");
    EXPECT_EQ(SaveGame::StringToSave(std::string(b.begin(), b.end())), original);
    std::string again;
    ASSERT_EQ(Tool("dump --base64 " + (dir_ / "full.b64").string(), &again), 0);
    // Just the lengths of the two dumps are compared here; the contents were checked above through
    // the decoded game.
    EXPECT_EQ(again.size(), json.size());
}

TEST_F(SaveTool, ChecksWhetherTheGameCanReadAFile) {
    std::string out;
    EXPECT_EQ(Tool("check " + std::string(VM_FIXTURES_DIR) + "/renamed.bin", &out), 0) << out;
    EXPECT_NE(out.find("saved game of 2 seats"), std::string::npos) << out;
    // The check also accepts a saved lobby, not just a saved game.
    EXPECT_EQ(Tool("check " + std::string(VM_FIXTURES_DIR) + "/lobby.bin", &out), 0) << out;
    auto bytes = SaveGame::ToBytes(EdgeGame());
    // The view looks straight into the byte vector, so it finds the offset without a copy and
    // stays valid because the vector is not resized.
    std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Offset 6 is the last letter, so the name becomes "SaveInX". Its length is unchanged, which
    // keeps the length prefix correct and leaves the unknown name as the sole damage.
    bytes[view.find("SaveInk") + 6] = 'X';
    std::ofstream(dir_ / "odd.bin", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_NE(Tool("check " + (dir_ / "odd.bin").string(), &out), 0);
    EXPECT_NE(out.find("SaveInX"), std::string::npos) << out;
}

// Values no game can hold are refused by the reader, and the inspector says which and where.
TEST_F(SaveTool, CheckReportsImpossibleContents) {
    struct Case {
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*spoil)(SaveGame&);
        const char* says;
        bool read = false;  // the reader takes it, and the table mends it
    };
    const Case cases[] = {
        {[](SaveGame& g) { g.players[0].phase = static_cast<PlayerPhases>(999); },
         "players[0].phase: PlayerPhases value 999"},
        {[](SaveGame& g) { g.players[0].cards[1].pos = static_cast<SaveCardPositions>(12345); },
         "players[0].cards[1].pos: SaveCardPositions value 12345"},
        {[](SaveGame& g) { g.players[1].dif = static_cast<vm::AIDiff>(-1); }, "players[1].dif: AIDiff value -1"},
        {[](SaveGame& g) { g.players[0].bestTurn->cardList[0].icons->push_back(static_cast<CardEffectEnum>(14)); },
         "icons[2]: CardEffectEnum value 14"},
        {[](SaveGame& g) { g.saveGM->playerTurn = 3; }, "saveGM.playerTurn 3 names no seat of the 3-seat game", true},
        {[](SaveGame& g) { g.saveGM->playerTurn = -1; }, "saveGM.playerTurn -1", true},
    };
    for (const Case& c : cases) {
        SaveGame g = EdgeGame();
        c.spoil(g);
        auto bytes = SaveGame::ToBytes(g);
        std::string error;
        auto back = SaveGame::Load(bytes, &error);
        // The wrong enumeration values must fail in the reader, while a wrong playerTurn must
        // load.
        EXPECT_EQ(back.has_value(), c.read) << c.says;
        // For a rejected file the reader has already filled in the reason. For an accepted one it
        // comes from the separate content check, so both kinds go through the same search below.
        if (back) error = SaveGame::ImpossibleContents(*back);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        std::ofstream(dir_ / "odd.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::string out;
        // The tool must refuse both kinds, even a file that the reader itself takes.
        EXPECT_NE(Tool("check " + (dir_ / "odd.bin").string(), &out), 0);
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
    }
    // The top of each range still reads.
    SaveGame g = EdgeGame();
    // Seat 2 is the last of three, one below the value 3 that was refused above.
    g.saveGM->playerTurn = 2;
    g.players[0].phase = PlayerPhases::End;
    g.players[0].cards[1].pos = SaveCardPositions::Jail;
    auto back = SaveGame::Load(SaveGame::ToBytes(g));
    ASSERT_TRUE(back);
    EXPECT_EQ(SaveGame::ImpossibleContents(*back), "");
}

// Many classes of one name get keys of their own, in one pass: "C", "C#2", "C#3", ... skipping a
// key that a class of that very name already holds.
TEST_F(SaveTool, DumpKeysRepeatedClassNamesApart) {
    const int n = 5000;
    std::vector<uint8_t> b = {0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0, 12, 2, 0, 0, 0, 1, 'L'};
    auto i32 = [&](int32_t v) {
        for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
    };
    b.push_back(16);
    i32(1);
    // The array holds one class called "C#3" followed by n classes called "C".
    i32(n + 1);
    // Appends a class record without members that belongs to library 2. The name length is written
    // as a single byte, which is valid for names shorter than 128 bytes.
    auto cls = [&](int32_t id, std::string_view name) {
        b.push_back(5);
        i32(id);
        b.push_back(static_cast<uint8_t>(name.size()));
        b.insert(b.end(), name.begin(), name.end());
        i32(0);
        i32(2);
    };
    cls(3, "C#3");
    // Ids start at 4 because the array, the library and the first class already use 1, 2 and 3.
    for (int k = 0; k < n; ++k) cls(k + 4, "C");
    b.push_back(11);
    std::ofstream(dir_ / "many.bin", std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    std::string out;
    ASSERT_EQ(Tool("dump " + (dir_ / "many.bin").string(), &out), 0) << out.substr(0, 500);
    vm::Json j = vm::Json::parse(out);
    const auto& classes = j["classes"];
    ASSERT_EQ(classes.size(), static_cast<size_t>(n + 1));
    EXPECT_TRUE(classes.contains("C"));
    EXPECT_TRUE(classes.contains("C#2"));
    EXPECT_EQ(classes["C#3"].value("name", ""), "");  // the class really named so keeps its key
    // "C#3" is taken, so the third "C" moves on to "C#4". From there the k-th "C" has the key k +
    // 1, and the last of 5000 is "C#5001".
    EXPECT_EQ(classes["C#4"]["name"], "C");
    EXPECT_EQ(classes["C#" + std::to_string(n + 1)]["name"], "C");
    EXPECT_EQ(j["root"]["items"][1]["$class"], "C");
    // Item 0 is the class really named "C#3", so item n is the n-th "C" and has the last key.
    EXPECT_EQ(j["root"]["items"][n]["$class"], "C#" + std::to_string(n + 1));
}

// A failure must give both a nonzero status and a text that names the culprit: the file, the
// encoding or the class.
TEST_F(SaveTool, RefusesBadInputWithAMessage) {
    Write("bad.bin", "garbage");
    std::string out;
    EXPECT_NE(Tool("dump " + (dir_ / "bad.bin").string(), &out), 0);
    EXPECT_NE(out.find("bad.bin"), std::string::npos) << out;
    EXPECT_NE(Tool("dump --base64 " + (dir_ / "bad.bin").string(), &out), 0);
    EXPECT_NE(out.find("Base64"), std::string::npos) << out;
    // The JSON itself is well formed; the error is that the root names a class absent from the
    // class table.
    Write("bad.json", R"({"classes": {}, "root": {"$class": "Nope"}})");
    EXPECT_NE(Tool("encode " + (dir_ / "bad.json").string() + " " + (dir_ / "x.bin").string(), &out), 0);
    EXPECT_NE(out.find("Nope"), std::string::npos) << out;
    // An unknown command is answered with the usage text.
    EXPECT_NE(Tool("frobnicate", &out), 0);
    EXPECT_NE(out.find("usage"), std::string::npos);
}

}  // namespace
