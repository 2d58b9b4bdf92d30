// The one-pass reader against the decoder through the record graph: it reads every stream the
// game's writer and the .NET formatter write, and whatever it reads, the graph decoder reads the
// same; anything else it leaves to the graph decoder, which names the reason.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "SampleGames.h"
#include "persistence/OnePass.h"

namespace {

std::vector<uint8_t> ReadFixture(const std::string& name) {
    std::ifstream in(std::string(VM_FIXTURES_DIR) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads `bytes` both ways; true when the one-pass reader took the stream.
template <class R>
bool Agree(std::span<const uint8_t> bytes, const std::string& what) {
    R fast;
    bool read = RecordCodec::OnePass::Read(bytes, fast);
    std::string error;
    auto slow = RecordCodec::DecodeViaGraph<R>(bytes, &error);
    if (read) {
        EXPECT_TRUE(slow) << what << ": read in one pass, refused by the graph decoder: " << error;
        if (slow) {
            EXPECT_TRUE(*slow == fast) << what;
        }
    }
    // What the game's decoder answers is the graph decoder's answer.
    std::string message;
    auto game = RecordCodec::Decode<R>(bytes, &message);
    EXPECT_EQ(game.has_value(), slow.has_value()) << what;
    if (!slow) {
        EXPECT_EQ(message, error) << what;
    }
    return read;
}

TEST(OnePass, ReadsTheStreamsOfBothWriters) {
    for (const char* name : {"full.bin", "renamed.bin", "nulls.bin"}) EXPECT_TRUE(Agree<SaveGame>(ReadFixture(name), name)) << name;
    EXPECT_TRUE(Agree<SaveLobby>(ReadFixture("lobby.bin"), "lobby"));
    EXPECT_TRUE(Agree<SoundSave>(ReadFixture("sound.bin"), "sound"));
    EXPECT_TRUE(Agree<LoginJson>(ReadFixture("login.bin"), "login"));
    for (const SaveGame& g : {EdgeGame(), LateGame(), SaveGame{}}) EXPECT_TRUE(Agree<SaveGame>(SaveGame::ToBytes(g), "ours"));
    EXPECT_TRUE(Agree<SaveLobby>(SaveLobby::ToBytes(SampleLobby()), "our lobby"));
    EXPECT_TRUE(Agree<SoundSave>(SoundSave::ToBytes(SampleSound()), "our sound"));
    EXPECT_TRUE(Agree<LoginJson>(LoginJson::ToBytes(SampleLogin()), "our login"));
    // The list a best turn shares with a recorded turn is one object in the stream, read into both.
    SaveGame g;
    ASSERT_TRUE(RecordCodec::OnePass::Read(ReadFixture("full.bin"), g));
    EXPECT_EQ(g.players[0].bestTurn->cardList, g.previousTurn->turns->at(0).cardList);
    EXPECT_EQ(g.players[0].bestTurn->cardList.size(), 3u);
}

// Every truncation and every changed byte of a .NET stream and of one of ours: the two decoders
// agree wherever the one-pass reader reads, and the game answers as the graph decoder does.
TEST(OnePass, AgreesWithTheGraphDecoderOnEveryChangedByte) {
    for (const auto& bytes : {ReadFixture("full.bin"), SaveGame::ToBytes(EdgeGame())}) {
        int read = 0;
        for (size_t n = 0; n < bytes.size(); ++n) Agree<SaveGame>(std::span(bytes.data(), n), "cut at " + std::to_string(n));
        for (size_t i = 0; i < bytes.size(); ++i) {
            for (int change : {0x01, 0x02, 0x80, 0xFF}) {
                auto changed = bytes;
                changed[i] = static_cast<uint8_t>(changed[i] ^ change);
                read += Agree<SaveGame>(changed, "byte " + std::to_string(i) + " ^ " + std::to_string(change));
            }
        }
        // Changed values (a count, an id that still fits, a letter of a name) are still read in one pass.
        EXPECT_GT(read, 0);
    }
}

}  // namespace
