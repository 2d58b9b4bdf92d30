#include <gtest/gtest.h>

#include <thread>

#include "ai/ComputerSeats.h"
#include "game/HeadlessTable.h"
#include "game/ScriptedPlayer.h"
#include "game/TableBuilder.h"
#include "scoring/CardChoiceMaster.h"
#include "game/TurnMaster.h"
#include "ui_kit/AndroidBackButtonMaster.h"
#include "ui_kit/LoadingOverlay.h"
#include "menus/MenuInGame.h"
#include "support/ScriptedGame.h"

namespace {
struct Played {
    bool ended = false;
    int turns = 0;
    int frames = 0;
    std::vector<std::string> log;
};

Played Play(int seed, PresentationSpeed speed, bool ownEngine,
            std::vector<std::optional<SaveLobbyPlayer>> seats = {}) {
    ScriptedGame::Options o;
    o.seed = seed;
    o.speed = speed;
    o.ownEngine = ownEngine;
    o.seats = std::move(seats);
    ScriptedGame game(o);
    Played p;
    if (!game.Loaded()) return p;
    p.ended = game.PlayToEnd();
    p.turns = game.turnsPlayed;
    p.frames = game.frames;
    p.log = game.Log();
    return p;
}
}  // namespace

// Each table keeps its rules, generator, engine and single instances to its own thread: both
// play the whole game and write the game log the same seed writes alone at normal speed.
TEST(HeadlessTable, TwoTablesInTwoThreadsPlayTheGameOneTablePlaysAtNormalSpeed) {
    const Played alone = Play(31, PresentationSpeed::Normal, false);
    ASSERT_TRUE(alone.ended) << "the scripted game did not end in " << alone.turns << " turns";
    ASSERT_GT(alone.turns, 4);

    Played a, b;
    std::thread ta([&] { a = Play(31, PresentationSpeed::Instant, true); });
    std::thread tb([&] { b = Play(31, PresentationSpeed::Instant, true); });
    ta.join();
    tb.join();
    for (const Played* p : {&a, &b}) {
        EXPECT_TRUE(p->ended);
        EXPECT_EQ(p->turns, alone.turns);
        EXPECT_EQ(p->log, alone.log);
        // Instant: a turn takes a few steps (the pause), not the frames the animations take.
        EXPECT_LT(p->frames, alone.frames);
    }
}

// Computer seats of two tables in two threads search the same word indexes at once: each table
// plays the game its seed plays alone.
TEST(HeadlessTable, ComputerSeatsOfTwoTablesInTwoThreadsPlayTheGameTheyPlayAlone) {
    const std::vector<std::optional<SaveLobbyPlayer>> seats{SaveLobbyPlayer{"Player 1", 0, false, vm::AIDiff::Easy},
                                                            SaveLobbyPlayer{"Hard", 1, true, vm::AIDiff::Hard},
                                                            SaveLobbyPlayer{"Easy", 2, true, vm::AIDiff::Easy}};
    const Played alone = Play(12, PresentationSpeed::Instant, false, seats);
    ASSERT_TRUE(alone.ended);

    Played a, b;
    std::thread ta([&] { a = Play(12, PresentationSpeed::Instant, true, seats); });
    std::thread tb([&] { b = Play(12, PresentationSpeed::Instant, true, seats); });
    ta.join();
    tb.join();
    for (const Played* p : {&a, &b}) {
        EXPECT_TRUE(p->ended);
        EXPECT_EQ(p->log, alone.log);
    }
}

// A table on another thread makes its own back key, menu and loading panel: once it has come and
// gone, this thread's table still reaches its own and plays on.
TEST(HeadlessTable, ATableOnAnotherThreadLeavesThisThreadsTableItsOwnParts) {
    ScriptedGame::Options o;
    o.seed = 31;
    ScriptedGame here(o);
    ASSERT_TRUE(here.Loaded());
    AndroidBackButtonMaster* back = AndroidBackButtonMaster::instance;
    MenuInGame* menu = MenuInGame::instance;
    LoadingOverlay* loading = LoadingOverlay::instnace;
    ASSERT_TRUE(back && menu && loading);

    Played there;
    std::thread other([&] { there = Play(31, PresentationSpeed::Instant, true); });
    other.join();
    EXPECT_TRUE(there.ended);
    EXPECT_EQ(AndroidBackButtonMaster::instance, back);
    EXPECT_EQ(MenuInGame::instance, menu);
    EXPECT_EQ(LoadingOverlay::instnace, loading);
    EXPECT_TRUE(here.PlayToEnd());
}

// The rules table alone (no presentation at all) is the table the game's scene dresses: the same
// seed and moves give the same game log as scene "Main".
TEST(HeadlessTable, RulesTableAlonePlaysTheGameOfTheDressedTable) {
    const Played dressed = Play(17, PresentationSpeed::Instant, false);
    ASSERT_TRUE(dressed.ended);

    HeadlessTable::Options o;
    o.computerSeats = AddComputerSeats;
    o.seed = 17;
    o.victoryTarget = 20;
    HeadlessTable table(o);
    ASSERT_TRUE(table.Started());
    ScriptedPlayer player;
    EXPECT_TRUE(player.PlayToEnd());
    EXPECT_EQ(player.turnsPlayed, dressed.turns);
    EXPECT_EQ(table.Log(), dressed.log);
    // Ending a turn with money left asks; the table's answerer said yes.
    EXPECT_GT(table.questionsAsked, 0);
}

// A table that lacks a part the rules need says so when it is started, and starts no game.
TEST(HeadlessTable, TableWithoutAPartTheRulesNeedRefusesToStart) {
    HeadlessTable::Options o;
    o.computerSeats = AddComputerSeats;
    HeadlessTable table(o);
    ASSERT_TRUE(table.Started());
    RulesTable& rules = table.Rules();
    rules.turnMaster->hooks.clearPlayArea = nullptr;
    rules.choices->hooks.trashCard = nullptr;
    const std::vector<std::string> missing = rules.Missing();
    EXPECT_EQ(missing, (std::vector<std::string>{"end-of-turn clearing of the play area", "trash of trashed cards"}));
    EXPECT_FALSE(StartRulesTable(rules));
}

// Computer seats are a part of their own: a table without them names them and starts no game.
TEST(HeadlessTable, TableWithoutComputerSeatsRefusesToStart) {
    HeadlessTable table(HeadlessTable::Options{});
    EXPECT_FALSE(table.Started());
    EXPECT_EQ(table.Rules().Missing(), std::vector<std::string>{"computer seats"});
}
