/*
 * Checks that game, lobby, sound and login records survive the trip to bytes and back, and that
 * wrong input gives no record and a telling message. Fixtures are decoded and compared, as
 * listings, with the text kept beside them. Tests that need a subtly wrong stream take one path: a
 * valid game is written to bytes, read into a Graph, edited there, written back by the generic
 * Writer and given to SaveGame::Load, so that the edit is the one thing out of place. The helpers
 * record a failure and carry on, so a later check can fail as a result of an earlier one.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <iterator>

#include "RecordListing.h"
#include "SampleGames.h"
#include "persistence/Base64.h"
#include "persistence/RecordCodec.h"
#include "persistence/SaveGame.h"
#include "persistence/nrbf/Reader.h"
#include "persistence/nrbf/Writer.h"

namespace {

using namespace vm::nrbf;

// Opened in binary mode so that no byte is translated on the way in. A file that cannot be opened
// gives an empty vector, not an error, and shows up as a failed load or comparison in the caller.
std::vector<uint8_t> ReadFixture(const std::string& name) {
    std::ifstream in(std::string(VM_FIXTURES_DIR) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
// Line ends are kept as they are in the file, so a listing must match down to its "\n" bytes.
std::string ReadText(const std::string& name) {
    auto b = ReadFixture(name);
    return std::string(b.begin(), b.end());
}

// EXPECT, not ASSERT: the fatal form returns without a value and so compiles only in a void
// function. After a failure the caller gets whatever the reader left in the graph.
Graph GraphOf(const std::vector<uint8_t>& bytes) {
    Graph g;
    std::string error;
    EXPECT_TRUE(Reader::Read(bytes, g, error)) << error;
    return g;
}
std::vector<uint8_t> BytesOf(const Graph& g) {
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_TRUE(Writer::Write(g, out, error)) << error;
    return out;
}
// The result is an index into g.classes, the same number a Class object carries in its info. With
// no match the test is marked failed and 0 is returned, so the caller goes on with the first
// class.
uint32_t ClassNamed(const Graph& g, std::string_view name) {
    for (uint32_t i = 0; i < g.classes.size(); ++i)
        if (g.classes[i].name == name) return i;
    ADD_FAILURE() << "no class " << name;
    return 0;
}
// Expects the load to fail and returns its message. If the load succeeds, that is recorded as a
// failure here.
std::string LoadError(const std::vector<uint8_t>& bytes) {
    std::string error;
    EXPECT_FALSE(SaveGame::Load(bytes, &error));
    return error;
}

// Streams written by the .NET formatter decode to exactly the values it listed: boxed enums,
// shared references, null runs, lists with spare capacity, another library name and version.
TEST(DotNetFixtures, DecodeToTheListedValues) {
    for (const char* name : {"full", "renamed"}) {
        SCOPED_TRACE(name);
        std::string error;
        auto g = SaveGame::Load(ReadFixture(std::string(name) + ".bin"), &error);
        // Must be fatal, since the following lines dereference g.
        ASSERT_TRUE(g) << error;
        EXPECT_EQ(Listing(*g), ReadText(std::string(name) + ".txt"));
        // The list of three cards sits in an array of sixteen.
        EXPECT_EQ(g->players[0].bestTurn->cardList.size(), 3u);
        EXPECT_FALSE(g->fileName);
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

// Strings may be null anywhere in a stream: a null in a string array or list reads as an empty
// string (a null card ID of a card record stays null), and the rest of the stream is intact.
TEST(DotNetFixtures, NullStringsInEveryStringArrayAndListLoad) {
    std::string error;
    auto g = SaveGame::Load(ReadFixture("nulls.bin"), &error);
    ASSERT_TRUE(g) << error;
    EXPECT_EQ(g->logs, (std::vector<std::string>{"", "after a null", "", ""}));
    EXPECT_EQ(g->saveGM->hardcoreList, (std::vector<std::string>{"word", ""}));
    EXPECT_EQ(g->deck->deckIDs, (std::vector<std::string>{"", "A1", ""}));
    EXPECT_EQ(g->deck->sweptIDs, (std::vector<std::string>{""}));
    const auto& bought = g->previousTurn->turns->at(0).cardsBaught;
    // Fatal because front and back on an empty list would be undefined.
    ASSERT_EQ(bought.size(), 4u);
    EXPECT_EQ(bought.front(), "");
    EXPECT_EQ(bought.back(), "");
    EXPECT_FALSE(g->players[0].cards[1].ID.has_value());
    // Everything else reads as the reference lists it: the listing differs only where a null
    // string became an empty one.
    std::string expected = ReadText("nulls.txt");
    // Each of these nulls is rewritten in the expected text, for example "SaveGame.logs[0]=null"
    // to "SaveGame.logs[0]=""". The null card ID checked above is not in the list, because it
    // stays null and the two listings agree on it. A path that is not found means that the
    // fixture's text no longer holds that null.
    for (const char* path : {"SaveGame.logs[0]", "SaveGame.logs[2]", "SaveGame.logs[3]", "SaveGame.saveGM.hardcoreList[1]",
                             "SaveGame.deck.deckIDs[0]", "SaveGame.deck.deckIDs[2]", "SaveGame.deck.sweptIDs[0]",
                             "SaveGame.previousTurn.turns[0].cardsBaught[0]", "SaveGame.previousTurn.turns[0].cardsBaught[3]"}) {
        const std::string from = std::string(path) + "=null\n";
        const size_t at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << path;
        expected.replace(at, from.size(), std::string(path) + "=\"\"\n");
    }
    EXPECT_EQ(Listing(*g), expected);
    // Written again, the empty strings stay.
    EXPECT_EQ(SaveGame::Load(SaveGame::ToBytes(*g)), g);
}

TEST(SaveRecords, RoundTripsAreExact) {
    // The default SaveGame covers the record in which nothing has been set.
    for (const SaveGame& g : {EdgeGame(), LateGame(), SaveGame{}}) {
        std::string error;
        auto back = SaveGame::Load(SaveGame::ToBytes(g), &error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, g);
        std::string text = SaveGame::SaveToString(g);
        // No character outside the Base64 alphabet may appear, line breaks included.
        EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="), std::string::npos);
        auto fromText = SaveGame::StringToSave(text, &error);
        ASSERT_TRUE(fromText) << error;
        EXPECT_EQ(*fromText, g);
    }
    // An empty optional never equals a value, so a failed decode fails these comparisons too.
    EXPECT_EQ(SaveLobby::FromBytes(SaveLobby::ToBytes(SampleLobby())), SampleLobby());
    EXPECT_EQ(SoundSave::FromBytes(SoundSave::ToBytes(SampleSound())), SampleSound());
    EXPECT_EQ(LoginJson::FromBytes(LoginJson::ToBytes(SampleLogin())), SampleLogin());
    // No prestige target survives unchanged.
    EXPECT_EQ(SaveGame::Load(SaveGame::ToBytes(EdgeGame()))->rules->victoryCount, INT_MAX);
}

// Records are written straight to bytes; the generic writer over the record's graph must agree.
TEST(SaveRecords, DirectWritingMatchesTheGraphWriter) {
    for (const SaveGame& g : {EdgeGame(), LateGame(), SaveGame{}}) EXPECT_EQ(SaveGame::ToBytes(g), RecordCodec::EncodeViaGraph(g));
    SaveGame bad;
    // The two writers must also agree on how they replace a byte that is not valid UTF-8.
    bad.logs = std::vector<std::string>{std::string("bad \xC3 byte")};
    EXPECT_EQ(SaveGame::ToBytes(bad), RecordCodec::EncodeViaGraph(bad));
    EXPECT_EQ(SaveLobby::ToBytes(SampleLobby()), RecordCodec::EncodeViaGraph(SampleLobby()));
    EXPECT_EQ(SoundSave::ToBytes(SampleSound()), RecordCodec::EncodeViaGraph(SampleSound()));
    EXPECT_EQ(LoginJson::ToBytes(SampleLogin()), RecordCodec::EncodeViaGraph(SampleLogin()));
    SaveLobby runs;
    // Leaves 299 empty slots before the one that is set. That run is too long for the format's
    // null record with a one-byte count, which ends at 255, so the record with a four-byte count
    // is needed.
    runs.slots.resize(300);
    runs.slots[299] = SaveLobbyPlayer{};
    EXPECT_EQ(SaveLobby::ToBytes(runs), RecordCodec::EncodeViaGraph(runs));
    EXPECT_EQ(SaveLobby::FromBytes(SaveLobby::ToBytes(runs)), runs);
}

// Equal strings, equal cards and equal lists are one object in the stream, referred to after; a
// stream that would then expand past what the decoder allows it is written without sharing.
TEST(SaveRecords, EqualValuesAreWrittenOnce) {
    SaveGame g = EdgeGame();
    g.players[0].cards.assign(100, g.players[0].cards[1]);
    auto count = [](const Graph& graph, std::string_view cls) {
        int n = 0;
        // The kind is tested first because info is an index into classes just for Class objects;
        // for an array it is the array's type.
        for (const auto& o : graph.objects) n += o.kind == Object::Kind::Class && graph.classes[o.info].name == cls;
        return n;
    };
    auto bytes = SaveGame::ToBytes(g);
    Graph graph = GraphOf(bytes);
    // The hundred cards of the first seat are one; the other seats' cards and the offer row differ.
    EXPECT_EQ(count(graph, "SaveCard"), 1 + 2);
    // The recorded turn's two lists are the best turn's; the empty turn's two lists are one.
    EXPECT_EQ(count(graph, "System.Collections.Generic.List`1[[ReplayMaster+ReplayCard, " + std::string(RecordCodec::kLibrary) + "]]"),
              2 + 1);
    int adventure = 0;
    for (const auto& o : graph.objects) adventure += o.kind == Object::Kind::String && graph.StringOf(o) == "Adventure12";
    EXPECT_EQ(adventure, 1);
    // Sharing must not show in the decoded record: the hundred cards come back as a hundred.
    EXPECT_EQ(SaveGame::Load(bytes), g);
    EXPECT_EQ(bytes, RecordCodec::EncodeViaGraph(g));

    // Twenty thousand equal lines: shared, the stream would be a thirtieth of the game it holds.
    SaveGame lines;
    // 20000 lines of 150 characters are 3,000,000 bytes of text. Shared, each line would be a
    // reference of five bytes, one for the record type and four for the id, 100,000 bytes in all.
    // A stream longer than the text shows that the lines were written out in full.
    lines.logs = std::vector<std::string>(20000, std::string(150, 'l'));
    auto many = SaveGame::ToBytes(lines);
    EXPECT_GT(many.size(), 20000u * 150u);
    EXPECT_EQ(SaveGame::Load(many), lines);
    EXPECT_EQ(many, RecordCodec::EncodeViaGraph(lines));
}

TEST(SaveRecords, InvalidUtf8IsWrittenAsReplacementCharacters) {
    SaveGame g;
    // 0xC3 opens a two-byte sequence, but a space follows it. That one byte becomes U+FFFD, which
    // is EF BF BD in UTF-8, and the space after it is kept.
    g.logs = std::vector<std::string>{std::string("bad \xC3 byte")};
    auto back = SaveGame::Load(SaveGame::ToBytes(g));
    ASSERT_TRUE(back);
    EXPECT_EQ((*back->logs)[0], "bad \xEF\xBF\xBD byte");
}

TEST(SaveRecords, OnlyTheGamesClassesAreRead) {
    const auto bytes = SaveGame::ToBytes(EdgeGame());
    {
        Graph g = GraphOf(bytes);
        g.classes[ClassNamed(g, "SaveInk")].name = "System.Diagnostics.Process";
        EXPECT_NE(LoadError(BytesOf(g)).find("System.Diagnostics.Process"), std::string::npos);
    }
    {  // a declared member type alone is enough to refuse the stream
        Graph g = GraphOf(bytes);
        // Only the declaration changes; the objects in the graph keep their own classes.
        g.classes[ClassNamed(g, "SavePlayer")].memberTypes[10].className = "Evil";
        EXPECT_NE(LoadError(BytesOf(g)).find("Evil"), std::string::npos);
    }
    {
        Graph g = GraphOf(bytes);
        // Matched by prefix, because the full name goes on with the library of the element type.
        for (auto& c : g.classes)
            if (c.name.starts_with("System.Collections.Generic.List`1[[System.String")) c.name = "System.Collections.Generic.List`1[[Evil, x]]";
        EXPECT_NE(LoadError(BytesOf(g)).find("Evil"), std::string::npos);
    }
    // Another class of the game's own records is no SaveGame either.
    std::string error;
    EXPECT_FALSE(SaveGame::Load(SaveLobby::ToBytes(SampleLobby()), &error));
    EXPECT_NE(error.find("SaveLobby"), std::string::npos) << error;
}

TEST(SaveRecords, WrongMembersAreRefusedWithTheirPath) {
    const auto bytes = SaveGame::ToBytes(EdgeGame());
    {
        Graph g = GraphOf(bytes);
        uint32_t ink = ClassNamed(g, "SaveInk");
        g.classes[ink].memberTypes[0].primitive = PrimitiveType::Boolean;
        // An object's member values start at g.values[o.first]. The declared type and the values
        // are changed together, so the stream agrees with itself and what is refused is the type
        // the record expects.
        for (auto& o : g.objects)
            if (o.kind == Object::Kind::Class && o.info == ink) g.values[o.first] = Value::Boolean(true);
        EXPECT_EQ(LoadError(BytesOf(g)), "SaveGame.players[0].ink.ink: expected Int32, found Boolean");
    }
    {
        Graph g = GraphOf(bytes);
        g.classes[ClassNamed(g, "SaveStats")].memberNames[2] = "advertz";
        EXPECT_EQ(LoadError(BytesOf(g)), "SaveGame.players[0].stats: class SaveStats lacks member adverts");
    }
    {  // a null seat
        Graph g = GraphOf(bytes);
        const Object& root = g.objects[g.root];
        // The players array is the root's second member. A reference value holds an index into
        // g.objects, and the array's elements start at its own first, so first + 1 is the second
        // seat.
        Object& players = g.objects[g.values[root.first + 1].Object()];
        g.values[players.first + 1] = Value::Null();
        EXPECT_EQ(LoadError(BytesOf(g)), "SaveGame.players[1]: null element");
    }
    {  // members in another order are matched by name
        Graph g = GraphOf(bytes);
        uint32_t lit = ClassNamed(g, "SaveLiterary");
        // Only the names are swapped while the values keep their places, so each value must arrive
        // under the other name. A loader that went by position would give them back unswapped.
        std::swap(g.classes[lit].memberNames[0], g.classes[lit].memberNames[1]);
        auto back = SaveGame::Load(BytesOf(g));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->literary->playerID, 3);
        EXPECT_EQ(back->literary->pos, 7);
    }
}

TEST(SaveRecords, ListsTakeExactlyTheirSize) {
    const auto bytes = SaveGame::ToBytes(EdgeGame());
    // Sets the size member of each replay card list whose backing array holds three elements, and
    // leaves the array alone. A list's first value refers to that array and its second is the
    // size. So 2 takes the first two cards, 4 asks for more than the array has, and -1 is no size
    // at all.
    auto withSize = [&](int size) {
        Graph g = GraphOf(bytes);
        for (auto& o : g.objects)
            if (o.kind == Object::Kind::Class && g.classes[o.info].name.find("List`1[[ReplayMaster+ReplayCard") != std::string::npos &&
                g.objects[g.values[o.first].Object()].length == 3)
                g.values[o.first + 1] = Value::Int32(size);
        return BytesOf(g);
    };
    auto two = SaveGame::Load(withSize(2));
    ASSERT_TRUE(two);
    EXPECT_EQ(two->players[0].bestTurn->cardList.size(), 2u);
    EXPECT_EQ(two->players[0].bestTurn->cardList[1].id, "A2");
    EXPECT_NE(LoadError(withSize(4)).find("exceeds"), std::string::npos);
    EXPECT_NE(LoadError(withSize(-1)).find("negative"), std::string::npos);
}

// Shared references cannot blow a small stream up into a huge record.
TEST(SaveRecords, SharingCannotMultiplyAStream) {
    Graph g = GraphOf(SaveGame::ToBytes(EdgeGame()));
    const Object& root = g.objects[g.root];
    // A reference to the first seat, not a copy of it. Repeated 50000 times at five bytes each it
    // adds some 250,000 bytes to the stream, yet would decode to 50000 whole players.
    Value seat = g.values[g.objects[g.values[root.first + 1].Object()].first];
    std::vector<Value> seats(50000, seat);
    // The new array takes over the type of the one it replaces, so its size is all that differs.
    uint32_t type = g.objects[g.values[root.first + 1].Object()].info;
    uint32_t many = g.AddArray(type, static_cast<int32_t>(seats.size()), seats.data(), seats.size());
    // The root is looked up again because AddArray adds to the graph's objects, which can move
    // them and leave the reference taken above dangling.
    g.values[g.objects[g.root].first + 1] = Value::Ref(many);
    EXPECT_NE(LoadError(BytesOf(g)).find("expands"), std::string::npos);
}

TEST(SaveRecords, CorruptedStreamsAndBadBase64GiveNoRecord) {
    auto bytes = SaveGame::ToBytes(EdgeGame());
    std::string error;
    // Nothing, a single byte, half a stream, and a stream that lacks only its closing byte.
    for (size_t n : {size_t{0}, size_t{1}, bytes.size() / 2, bytes.size() - 1})
        EXPECT_FALSE(SaveGame::Load(std::span(bytes.data(), n), &error)) << n;
    auto flipped = bytes;
    std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    flipped[view.find("SaveGame") + 4] ^= 0x20;  // the root's class name becomes "Savegame"
    EXPECT_FALSE(SaveGame::Load(flipped, &error));
    EXPECT_FALSE(error.empty());

    std::string good = SaveGame::SaveToString(EdgeGame());
    // In order: empty, a lone digit, a length that is no multiple of four, a line break at the
    // end, a space inside, unused bits that are not zero (twice), padding at the front, padding in
    // the middle, and the URL alphabet. In "YR==" the R is 010001, whose last four bits belong to
    // no byte; "YQ==" with Q as 010000 is the proper form of the same byte. "YWJ=" differs from
    // "YWI=" in the same way.
    for (std::string bad : {std::string(""), std::string("A"), good.substr(0, good.size() - 1), good + "\n",
                            good.substr(0, 8) + " " + good.substr(8), std::string("YR=="), std::string("YWJ="),
                            std::string("=AAA"), std::string("AA=A"), std::string("-_-_")}) {
        EXPECT_FALSE(SaveGame::StringToSave(bad, &error)) << bad.substr(0, 20);
    }
    EXPECT_EQ(vm::Base64::Encode(std::vector<uint8_t>{'a', 'b'}), "YWI=");
    EXPECT_EQ(vm::Base64::Decode("YWI="), (std::vector<uint8_t>{'a', 'b'}));
    EXPECT_EQ(vm::Base64::Decode("YQ=="), (std::vector<uint8_t>{'a'}));
}

// The four numbers become the values of the four fame cards, in the order of the parameters. The
// second of the three slots is unfilled, so a decoded game has two players.
vm::Json Backend(int v, int c, int d, int l) {
    return vm::Json::parse(R"({"objectId": "g42", "config": {"fameCards": {"Vicious Triangle": )" + std::to_string(v) +
                           R"(, "The Chinatown Connection": )" + std::to_string(c) + R"(, "Dead Planet": )" + std::to_string(d) +
                           R"(, "Lady of the West": )" + std::to_string(l) + R"(}, "slots": [
        {"filled": true, "player": {"user": {"displayName": "Ann", "avatar": 3}}},
        {"filled": false},
        {"filled": true, "player": {"user": {"displayName": "Bo", "avatar": 11}}}]}})");
}

TEST(JsonToSave, DecodesTheBackendsRules) {
    struct Case {
        int v, c, d, l;
        int victoryCount;
        bool adverts, literary, hardcore, highScore;
    };
    // Read by column: v is the target itself at 60 and 199 but INT_MAX at 200. Adverts are
    // disabled when d is 0 or 2 and stay on at 1. Literary is disabled when l is 1, not at 0 or 2.
    // For c, 1 gives hardcore alone, 2, 3 and 6 give high score alone, and 0 and -2 give neither,
    // so 3 does not combine the two.
    for (const Case& k : std::vector<Case>{{199, 0, 1, 0, 199, false, false, false, false},
                                           {200, 1, 0, 1, INT_MAX, true, true, true, false},
                                           {60, 3, 2, 2, 60, true, false, false, true},
                                           {60, 2, 1, 0, 60, false, false, false, true},
                                           {60, 6, 1, 0, 60, false, false, false, true},
                                           {60, -2, 1, 0, 60, false, false, false, false}}) {
        auto g = SaveGame::JsonToSave(Backend(k.v, k.c, k.d, k.l));
        ASSERT_TRUE(g);
        // The rows all differ in c, so this number tells which one failed.
        SCOPED_TRACE(k.c);
        EXPECT_EQ(g->rules->victoryCount, k.victoryCount);
        EXPECT_EQ(g->rules->advertsDisabled, k.adverts);
        EXPECT_EQ(g->rules->literaryDisabled, k.literary);
        EXPECT_EQ(g->rules->hardCore, k.hardcore);
        EXPECT_EQ(g->rules->highScore, k.highScore);
    }
    auto g = SaveGame::JsonToSave(Backend(60, 0, 1, 0));
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->internet->useInternet);
    EXPECT_EQ(g->internet->gameID, "g42");
    // The unfilled slot leaves no gap: Bo, in the third slot, is player 1.
    ASSERT_EQ(g->players.size(), 2u);
    EXPECT_EQ(g->players[0].playerName, "Ann");
    EXPECT_EQ(g->players[1].icon, 11);
    EXPECT_EQ(g->players[1].ID, 0);
    EXPECT_FALSE(g->players[1].ai);
    // The parts that the backend's answer says nothing about stay unset.
    EXPECT_FALSE(g->deck || g->saveGM || g->previousTurn || g->logs || g->literary);
    // The starting record travels as a payload too.
    EXPECT_EQ(SaveGame::StringToSave(SaveGame::SaveToString(*g)), g);

    std::string error;
    vm::Json broken = Backend(60, 0, 1, 0);
    // A missing card is an error that names its key, not a rule that falls back to a default.
    broken["config"]["fameCards"].erase("Dead Planet");
    EXPECT_FALSE(SaveGame::JsonToSave(broken, &error));
    EXPECT_NE(error.find("Dead Planet"), std::string::npos) << error;
}

}  // namespace
