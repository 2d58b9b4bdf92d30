#include <gtest/gtest.h>

#include <thread>

#include "game/HeadlessTable.h"
#include "game/ScriptedPlayer.h"
#include "game/TableBuilder.h"
#include "scoring/CardChoiceMaster.h"
#include "game/TurnMaster.h"
#include "support/ScriptedGame.h"

namespace {
struct Played {
    bool ended = false;
    int turns = 0;
    int frames = 0;
    std::vector<std::string> log;
};

Played Play(int seed, PresentationSpeed speed, bool ownEngine) {
    ScriptedGame::Options o;
    o.seed = seed;
    o.speed = speed;
    o.ownEngine = ownEngine;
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

// The rules table alone (no presentation at all) is the table the game's scene dresses: the same
// seed and moves give the same game log as scene "Main".
TEST(HeadlessTable, RulesTableAlonePlaysTheGameOfTheDressedTable) {
    const Played dressed = Play(17, PresentationSpeed::Instant, false);
    ASSERT_TRUE(dressed.ended);

    HeadlessTable::Options o;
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
    HeadlessTable table(o);
    ASSERT_TRUE(table.Started());
    RulesTable& rules = table.Rules();
    rules.turnMaster->hooks.clearPlayArea = nullptr;
    rules.choices->hooks.trashCard = nullptr;
    const std::vector<std::string> missing = rules.Missing();
    EXPECT_EQ(missing, (std::vector<std::string>{"end-of-turn clearing of the play area", "trash of trashed cards"}));
    EXPECT_FALSE(StartRulesTable(rules));
}
