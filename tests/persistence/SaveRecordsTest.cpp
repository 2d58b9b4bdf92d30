#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "RecordListing.h"
#include "persistence/Base64.h"
#include "persistence/SaveGame.h"

namespace {

std::vector<uint8_t> ReadFixture(const std::string& name) {
    std::ifstream in(std::string(VM_FIXTURES_DIR) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
std::string ReadText(const std::string& name) {
    auto b = ReadFixture(name);
    return std::string(b.begin(), b.end());
}

// Streams written by the .NET formatter decode to exactly the values it listed.
TEST(DotNetFixtures, DecodeToTheListedValues) {
    for (const char* name : {"full", "renamed"}) {
        SCOPED_TRACE(name);
        std::string error;
        auto g = SaveGame::Load(ReadFixture(std::string(name) + ".bin"), &error);
        ASSERT_TRUE(g) << error;
        EXPECT_EQ(Listing(*g), ReadText(std::string(name) + ".txt"));
    }
    std::string error;
    auto lobby = SaveLobby::FromBytes(ReadFixture("lobby.bin"), &error);
    ASSERT_TRUE(lobby) << error;
    EXPECT_EQ(Listing(*lobby), ReadText("lobby.txt"));
    auto sound = SoundSave::FromBytes(ReadFixture("sound.bin"), &error);
    ASSERT_TRUE(sound) << error;
    EXPECT_EQ(Listing(*sound), ReadText("sound.txt"));
    auto login = LoginJson::FromBytes(ReadFixture("login.bin"), &error);
    ASSERT_TRUE(login) << error;
    EXPECT_EQ(Listing(*login), ReadText("login.txt"));
}

}  // namespace
