// Whole games with computer seats on the real table of scene "Main": a person (the mouse only)
// against a Hard seat, and the five-seat computer-test mode with its log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "support/TableDriver.h"
#include "ai/AILogger.h"
#include "ai/AITurnOverlay.h"
#include "ai/PlayerAI.h"
#include "cards/BaseCard.h"
#include "cards/PlayerDeck.h"
#include "game/GameMaster.h"
#include "game/Game_Rules.h"
#include "game/Game_Single.h"
#include "game/InkManager.h"
#include "game/LogMaster.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "game/TurnMaster.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "scenes/Scenes.h"
#include "support/TableWorld.h"

namespace {

// Checks the row format by hand-made games: for each player the number, the genres and the points,
// then the turn count once at the end. With a single genre an empty field follows it, so
// "10,Mystery,,48" has as many columns as "15,Adventure,Horror,62".
TEST(AILoggerLine, OneLinePerGameWithTheSameFieldsForOneAndTwoGenres) {
    AILogger::AIGameInfo g;
    g.players = {{0, 15, {CardThemes::Adventure, CardThemes::Horror}, 62}, {1, 10, {CardThemes::Mystery}, 48}};
    g.turnCount = 9;
    EXPECT_EQ(g.GetString(), "15,Adventure,Horror,62,10,Mystery,,48,9\n");
    g.players = {{0, 12, {}, 7}};
    // A player without genres gets no empty fields in their place, so this row has three fields
    // only.
    EXPECT_EQ(g.GetString(), "12,7,9\n");
}

// Gives each test its own data folder and a newly built table world. The folder is set before the
// world is made, and the scenes are registered last, so a test can load "Main" as soon as it has
// set its seed and seats.
class ComputerGame : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = std::filesystem::path(::testing::TempDir()) /
                  ("vellumark-ai-game-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   "-" + std::to_string(getpid()));  // other checkouts on this machine run the same test
        // A log left by an earlier run would upset both the test that compares the whole file and
        // the one that expects no file.
        std::filesystem::remove_all(dataDir);
        vm::Files::SetDataFolder(dataDir);
        world = std::make_unique<TableWorld>();
        vm::RegisterScenes();
    }
    void TearDown() override {
        // The variable belongs to the process, not to the fixture, so it would carry the
        // computer-test mode into the next test.
        unsetenv("VELLUMARK_AI_TEST");
        world.reset();
    }
    std::unique_ptr<TableWorld> world;
    std::filesystem::path dataDir;
};

// The person's turn that ended by itself at 0 coins is explained on the person's next turn-start
// screen, though a computer seat played in between.
TEST_F(ComputerGame, ATurnEndedAtNoCoinsIsExplainedAfterTheComputersTurn) {
    // Seed and seats must be in place before LoadScene, because the table is looked up right after
    // the load with these two seats in it.
    Game_Single::seed = 4242;
    vm::Random::InitState(Game_Single::seed);
    Game_Single::lobbyPlayer = std::vector<std::optional<SaveLobbyPlayer>>{
        SaveLobbyPlayer{"Player 1", 0, false, vm::AIDiff::Easy}, SaveLobbyPlayer{"AI 2", 10, true, vm::AIDiff::Easy}};
    ASSERT_TRUE(vm::SceneManager::LoadScene("Main"));
    TurnMaster* tm = TurnMaster::instance;
    PlayerBase* person = nullptr;
    for (PlayerBase* p : GameMaster::instance->allPlayers)
        if (!p->ai) person = p;
    ASSERT_NE(person, nullptr);
    TableDriver d;
    // Advances in single steps, at most 600, until the person is on turn and the start button
    // shows. The condition is tested again at the end, so running out of steps returns false
    // instead of hanging.
    auto personsScreen = [&] {
        for (int i = 0; i < 600 && !(tm->GetPlayerTurn() == person && TableDriver::OnScreen(tm->turnStartButton)); ++i)
            d.Settle(1);
        return tm->GetPlayerTurn() == person && TableDriver::OnScreen(tm->turnStartButton);
    };
    ASSERT_TRUE(personsScreen());
    ASSERT_TRUE(d.TapNode(tm->turnStartButton));
    d.SkipReplays();
    // The purse is emptied first so that it holds exactly one coin in the Buy phase. Spending that
    // coin on ink leaves 0, and the phase goes to End without a press of the end-turn button.
    person->playerStats->currentMoney = 0;
    person->ChangePhase(PlayerPhases::Buy);
    person->playerStats->AddMoney(1);
    person->inkManager->BuyInk();
    ASSERT_EQ(person->currentPhase, PlayerPhases::End);
    ASSERT_TRUE(personsScreen());
    const auto& log = LogMaster::instance->logList;
    // A line beginning "Turn " may already follow the computer's last entry, so in that case the
    // entry before it is checked. This proves that the computer's turn came between the two
    // screens.
    EXPECT_EQ(log.back().rfind("Turn ", 0) == 0 ? log[log.size() - 2] : log.back(), "AI 2 : Turn End");
    ASSERT_TRUE(TableDriver::OnScreen(tm->turnEndNoteText));
    EXPECT_EQ(tm->turnEndNoteText->text, "Player 1's turn ended: no coins left to spend.");
}

// Plays a game in which the person spells nothing and only ends each turn, so the Hard seat has to
// reach the winning points alone. Each pass of the loop covers one person's turn and the
// computer's turn after it.
TEST_F(ComputerGame, APersonPlaysAHardSeatToTheEnd) {
    Game_Single::seed = 4242;
    vm::Random::InitState(Game_Single::seed);
    Game_Single::lobbyPlayer = std::vector<std::optional<SaveLobbyPlayer>>{
        SaveLobbyPlayer{"Player 1", 0, false, vm::AIDiff::Easy}, SaveLobbyPlayer{"AI 2", 10, true, vm::AIDiff::Hard}};
    ASSERT_TRUE(vm::SceneManager::LoadScene("Main"));
    GameMaster* gm = GameMaster::instance;
    TurnMaster* tm = TurnMaster::instance;
    PlayerAI* hard = nullptr;
    PlayerBase* person = nullptr;
    for (PlayerBase* p : gm->allPlayers) {
        if (auto* a = dynamic_cast<PlayerAI*>(p)) hard = a;
        else person = p;
    }
    ASSERT_TRUE(hard && person);
    EXPECT_EQ(hard->diff, vm::AIDiff::Hard);

    TableDriver d;
    int personTurns = 0;
    int computerTurnsSeen = 0;
    int lastRound = -1;
    // The limit of 400 passes turns a game that never finishes into a failed check after the loop.
    for (int guard = 0; guard < 400 && !gm->gameOver; ++guard) {
        d.Settle(2);
        // The computer can win while the table settles. Without this exit the next check would ask
        // for the person's turn in a finished game.
        if (gm->gameOver) break;
        ASSERT_EQ(tm->GetPlayerTurn(), person) << "the computer's turns pass on by themselves";
        // Counts changes of the table's turn count, not the computer's moves themselves. Starting
        // from -1 makes the first pass count, since a new game stands at 0.
        if (gm->turnCount != lastRound) {
            lastRound = gm->turnCount;
            ++computerTurnsSeen;
        }
        ASSERT_TRUE(d.TapNode(tm->turnStartButton)) << "turn-start screen of the person";
        d.SkipReplays();
        ASSERT_EQ(person->currentPhase, PlayerPhases::Main);
        ASSERT_TRUE(d.TapNode(TableDriver::FindButton("EndTurnButton")));
        ASSERT_TRUE(d.AnswerYes());
        ++personTurns;
        // The person's pause, then the computer's turn of one frame.
        d.Settle(90);
    }
    ASSERT_TRUE(gm->gameOver);
    EXPECT_GE(hard->playerStats->victoryPoints, Game_Rules::Victory_Count);
    EXPECT_EQ(person->playerStats->victoryPoints, 0);
    EXPECT_GT(personTurns, 5);
    EXPECT_GT(computerTurnsSeen, 5);
    const auto& log = LogMaster::instance->logList;
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](const std::string& l) { return l.rfind("AI 2 : Word Spelt ", 0) == 0; }),
              log.end());
    EXPECT_FALSE(AITurnOverlay::instnace->Showing());
    // A normal game never writes the computer-test log.
    EXPECT_FALSE(vm::Files::Exists("/AILogger.txt"));
}

// Runs one game between five computer seats, builds the expected log row independently from the
// table, and compares it with the file.
TEST_F(ComputerGame, FiveComputerSeatsPlayATestGameAndLogIt) {
    // Must be set before the scene loads, as aiTesting is already expected to be on right after
    // it.
    setenv("VELLUMARK_AI_TEST", "1", 1);
    Game_Single::seed = 99;
    vm::Random::InitState(Game_Single::seed);
    ASSERT_TRUE(vm::SceneManager::LoadScene("Main"));
    GameMaster* gm = GameMaster::instance;
    ASSERT_TRUE(gm->aiTesting);
    ASSERT_EQ(gm->allPlayers.size(), 5u);
    // The numbers are noted at the start because a seat's number can drop during play, and the row
    // is expected to hold the starting one.
    std::vector<int> numbers;
    std::vector<std::string> names;
    for (PlayerBase* p : gm->allPlayers) {
        auto* a = dynamic_cast<PlayerAI*>(p);
        ASSERT_NE(a, nullptr);
        numbers.push_back(a->prestiegeNumber);
        names.push_back(a->playerName);
        EXPECT_EQ(a->playerName, "AI " + std::to_string(a->ID));
    }
    std::string expected;
    bool ended = false;
    // The expected row is built inside the event, while the decks and points are still those of
    // the finished game.
    TurnMaster::instance->GameEndEvent.Add([&] {
        ended = true;
        for (size_t i = 0; i < gm->allPlayers.size(); ++i) {
            PlayerBase* p = gm->allPlayers[i];
            expected += std::to_string(numbers[i]) + ",";
            // Genres are listed in the order they first appear in the deck, without repeats and
            // without Basic. A deck with Adventure alone adds "Adventure,," to match the empty
            // second field.
            std::vector<CardThemes> seen;
            for (const BaseCard* c : p->playerDeck->allCards)
                if (c->theme != CardThemes::Basic && std::find(seen.begin(), seen.end(), c->theme) == seen.end())
                    seen.push_back(c->theme);
            for (CardThemes t : seen) expected += std::string(CardThemeName(t)) + ",";
            if (seen.size() == 1) expected += ",";
            expected += std::to_string(p->playerStats->victoryPoints) + ",";
        }
        expected += std::to_string(gm->turnCount) + "\n";
    });
    ASSERT_TRUE(vm::Engine::Get().StepUntil([&] { return ended; }, 20000));
    std::ifstream in(dataDir / "AILogger.txt");
    std::stringstream text;
    text << in.rdbuf();
    // Comparing the whole file also proves that one game writes exactly one row.
    EXPECT_EQ(text.str(), expected);
    // The next game starts at once.
    vm::Engine::Get().Step(2);
    // The instance is read again because gm was taken from the game that has ended.
    ASSERT_NE(GameMaster::instance, nullptr);
    EXPECT_EQ(GameMaster::instance->turnCount, 0);
    EXPECT_FALSE(GameMaster::instance->gameOver);
    EXPECT_EQ(GameMaster::instance->allPlayers.size(), 5u);
}
}  // namespace
