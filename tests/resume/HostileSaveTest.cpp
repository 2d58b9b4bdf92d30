// Damaged and hostile saved games: the table never crashes on them. A file that cannot be decoded is
// kept aside and Continue stays off; a record with impossible contents is refused or mended, and the
// mended game can be played on.
#include "ResumeFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "cards/BaseCard.h"
#include "cards/DeckMaster.h"
#include "cards/PlayerDeck.h"
#include "game/Game_Rules.h"
#include "game/LoadMaster.h"
#include "game/PlayerStats.h"
#include "game/InkManager.h"
#include "game/LogMaster.h"
#include "platform/Button.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace {

// Spoils saved games and hands them to the loader in two ways: as a file on disk that LoadMaster
// reads, or as a record given to Game_Single::LoadGame, which the next load of the scene "Main"
// opens as a table. The file way checks that a refused save is moved aside and Continue stays off.
// The record way checks that a table either comes up with values in range and plays a turn, or
// stays without seats. RealSave supplies the sound record for the spoiling and closes its table,
// so its callers go on with no scene open.
class HostileSave : public ResumeTest {
protected:
    // A real save of a two-seat game after its first turn.
    SaveGame RealSave() {
        NewGame({"human", "hard"}, 404);
        // PlayOneTurn finishes one seat's turn, so two calls take both seats through the first
        // round.
        PlayOneTurn();
        PlayOneTurn();
        // Taken while the table is still open, because the record is built from the live game.
        SaveGame g = SaveMaster::instnace->GetSave();
        vm::SceneManager::Unload();
        return g;
    }

    // Opens a table on the record and plays one more turn on it.
    void LoadAndPlayOn(const SaveGame& g) {
        // The record has to be in place before the scene loads, since the scene's builder runs
        // GameMaster::Start.
        Game_Single::LoadGame(std::make_shared<SaveGame>(g));
        ASSERT_TRUE(vm::SceneManager::LoadScene("Main"));
        ASSERT_FALSE(table->gameMaster->allPlayers.empty());
        TurnMaster* tm = table->turnMaster;
        // Catches a turn pointer that was not mended: with two seats, 7 or -3 points at nobody.
        ASSERT_NE(tm->GetPlayerTurn(), nullptr);
        PlayOneTurn();
    }

    // The vm::Files calls take kSavePath as it stands; std::filesystem needs the resolved path on
    // disk.
    static std::filesystem::path SavePath() { return *vm::Files::Resolve(SaveGame::kSavePath); }
};

TEST_F(HostileSave, AnUndecodableFileIsKeptAsideAndContinueStaysOff) {
    const std::vector<uint8_t> good = SaveGame::ToBytes(RealSave());
    std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<uint8_t> flipped = good;
    // XOR with a non-zero value is sure to change the byte, whatever it held. Index 20 needs a
    // stream of more than 20 bytes.
    flipped[20] ^= 0x5a;
    flipped[flipped.size() / 2] ^= 0xff;
    const std::vector<uint8_t> empty;
    int n = 0;
    for (const auto& damaged : {truncated, flipped, empty}) {
        ++n;
        ASSERT_TRUE(vm::Files::WriteBytes(SaveGame::kSavePath, damaged));
        if (SaveGame::Load(damaged)) continue;  // this flip happened to leave a readable stream
        // This call both reports the failure and moves the file, so the checks on the folder below
        // depend on it.
        LoadMaster::LocalSave s = LoadMaster::ReadLocalSave();
        EXPECT_FALSE(s.game.has_value());
        EXPECT_EQ(s.message, LoadMaster::kUnreadableMessage);
        EXPECT_FALSE(std::filesystem::exists(SavePath()));
        std::filesystem::path aside = SavePath();
        aside += ".unreadable";
        // The first file kept has no number and later ones carry their count: ".unreadable", then
        // ".unreadable.2", then ".unreadable.3".
        if (n > 1) aside += "." + std::to_string(n);
        ASSERT_TRUE(std::filesystem::exists(aside)) << aside;
        EXPECT_EQ(vm::Files::ReadBytes(std::string(SaveGame::kSavePath) + ".unreadable" +
                                       (n > 1 ? "." + std::to_string(n) : std::string())),
                  damaged)
            << "kept byte for byte, and an earlier one is not overwritten";
        // Nothing is left at the save path now. A refused Continue must also leave currentLoad
        // null, or the next scene load could open a record.
        EXPECT_FALSE(LoadMaster::CanContinue());
        EXPECT_FALSE(LoadMaster::PrepareContinue());
        EXPECT_EQ(Game_Single::currentLoad, nullptr);
    }
}

TEST_F(HostileSave, ImpossibleContentsAreMendedAndTheGameGoesOn) {
    const SaveGame real = RealSave();
    struct Case {
        const char* what;
        std::function<void(SaveGame&)> spoil;
    };
    const std::vector<Case> cases{
        {"turn pointer past the seats", [](SaveGame& g) { g.saveGM->playerTurn = 7; }},
        {"negative turn pointer", [](SaveGame& g) { g.saveGM->playerTurn = -3; }},
        {"negative counts",
         [](SaveGame& g) {
             g.saveGM->turnCount = -5;
             // One value below and one above the range of 0 to 5 that the loop accepts for
             // advertBought.
             g.players[0].stats->adverts = -2;
             g.players[1].stats->adverts = 90;
             g.players[0].ink->ink = -4;
             g.players[1].ink->remover = -1;
             g.literary->pos = -9;
             // Seats numbers this game's players 0 and 6, so 12 belongs to nobody.
             g.literary->playerID = 12;
         }},
        {"an offer row of 50 cards",
         [](SaveGame& g) {
             while (g.deck->cards.size() < 50) g.deck->cards.push_back(g.deck->cards.front());
         }},
        {"a card in two piles and unknown cards",
         [](SaveGame& g) {
             // One card ends up in four places: its own pile, the discard piles of both seats and
             // the offer row.
             SaveCard c = g.players[0].cards.front();
             c.pos = SaveCardPositions::Discard;
             g.players[0].cards.push_back(c);
             g.players[1].cards.push_back(c);
             g.deck->cards.push_back(c);
             g.players[0].cards.push_back(SaveCard{"NoSuchCard99", 0, SaveCardPositions::Deck, false});
             // A card without an ID is a different case from an ID that is not known, so both are
             // tried.
             g.players[0].cards.push_back(SaveCard{std::nullopt, 0, SaveCardPositions::Hand, false});
             g.deck->deckIDs->push_back("NoSuchCard98");
         }},
        {"two jailed cards and a classic", [](SaveGame& g) {
             // A seat's jail holds a single currentCard, so the second jailed card has no place
             // there.
             for (int i = 0; i < 2; ++i) g.players[0].cards[static_cast<size_t>(i)].pos = SaveCardPositions::Jail;
             g.players[1].cards.back().pos = SaveCardPositions::Persistant;
         }},
        {"no game master, rules, log or award record", [](SaveGame& g) {
             // With these parts gone together, the table still needs a seat to move and a round
             // count of at least 0.
             g.saveGM.reset();
             g.rules.reset();
             g.logs.reset();
             g.literary.reset();
             g.internet.reset();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveGame g = real;
        c.spoil(g);
        LoadAndPlayOn(g);
        for (PlayerBase* p : table->gameMaster->allPlayers) {
            EXPECT_GE(p->playerStats->advertBought, 0);
            EXPECT_LE(p->playerStats->advertBought, 5);
        }
        // The case with 50 offer cards must come out with at most 7 on the table.
        EXPECT_LE(DeckMaster::instance->displayedCards.size(), 7u);
        EXPECT_GE(table->gameMaster->turnCount, 0);
        vm::SceneManager::Unload();
    }
}

// A stream of the reference writer with null strings in every string array and list: null card
// IDs are unknown cards and skipped, a null log line is an empty line, and the game plays on.
TEST_F(HostileSave, NullStringsOfAnotherWriterLoadOnATable) {
    std::ifstream in(std::string(VM_FIXTURES_DIR) + "/nulls.bin", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto g = SaveGame::Load(bytes);
    ASSERT_TRUE(g.has_value());
    Game_Single::LoadGame(std::make_shared<SaveGame>(*g));
    ASSERT_TRUE(vm::SceneManager::LoadScene("Main"));
    ASSERT_EQ(table->gameMaster->allPlayers.size(), 2u);
    const auto& log = table->logMaster->logList;
    auto first = std::find(log.begin(), log.end(), "after a null");
    ASSERT_NE(first, log.end());
    // Without an entry before it, stepping back from the found line would leave the list.
    ASSERT_NE(first, log.begin());
    EXPECT_EQ(*(first - 1), "");
    PlayOneTurn();
}

TEST_F(HostileSave, RecordsThatCannotMakeATableAreRefusedAndTheFileKept) {
    SaveGame real = RealSave();
    SaveGame noSeats = real;
    noSeats.players.clear();
    SaveGame tooMany = real;
    while (tooMany.players.size() < 6) tooMany.players.push_back(real.players.front());
    for (const SaveGame* g : {&noSeats, &tooMany}) {
        // The file itself is well formed, so the refusal has to come from the number of seats, 0
        // or 6, and not from decoding.
        ASSERT_TRUE(SaveGame::Save(*g));
        // The capture must exist before CanContinue runs, or the log line would be missed.
        vm::LogCapture log;
        EXPECT_FALSE(LoadMaster::CanContinue());
        EXPECT_TRUE(log.Contains("the saved game cannot be continued"));
        std::filesystem::path aside = SavePath();
        aside += ".unreadable";
        EXPECT_TRUE(std::filesystem::exists(aside));
        // Removed so that the second record is again kept under the plain name, without a number.
        std::filesystem::remove(aside);

        // Handed to a table directly (an online turn), nothing of it is applied.
        std::string refused;
        // Replaces the fixture's scene with one that sets loadRefused before Start, because Start
        // is where the record is taken up and refused. The hook writes to a local string, so the
        // scene is unloaded before that string goes out of scope.
        vm::SceneManager::Register("Main", [&](vm::Scene& s) {
            table = BuildRulesTable(s);
            questions = s.Make<QuestionPanel>();
            table->gameMaster->hooks.loadRefused = [&](const std::string& why) { refused = why; };
            table->gameMaster->Start();
        });
        Game_Single::LoadGame(std::make_shared<SaveGame>(*g));
        ASSERT_TRUE(vm::SceneManager::LoadScene("Main"));
        EXPECT_FALSE(refused.empty());
        EXPECT_TRUE(table->gameMaster->allPlayers.empty());
        vm::SceneManager::Unload();
    }
}

}  // namespace
