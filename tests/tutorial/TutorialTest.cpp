// The guided tutorial on the real scenes, headless: its fixed game, and the whole script played
// from the main menu's button to the tap that leaves it, with the pointer only.
#include <gtest/gtest.h>

#include "TutorialPlay.h"
#include "game/Game_Single.h"
#include "game/TurnMaster.h"
#include "platform/Button.h"
#include "menus/GameSound.h"
#include "menus/MenuButtonAnimations.h"
#include "persistence/SaveGame.h"
#include "platform/Scene.h"
#include "scenes/Scenes.h"
#include "support/TableWorld.h"
#include "table_ui/TutorialUI.h"
#include "tutorial/TutorialMaster.h"

namespace {
// Gives each scene test its own table world and registered scenes. The world is a member, so it is
// built before SetUp and destroyed after TearDown, and the scene is unloaded while the world still
// exists. TearDown also runs when a fatal assertion has cut the test short.
class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override { vm::RegisterScenes(); }
    void TearDown() override {
        vm::SceneManager::Unload();
        GameSound::Stop();
    }
    TableWorld world;
};
}  // namespace

// Checks the saved game that the tutorial starts from as plain data, without loading a scene. The
// pile and the offer row must keep their exact order, because the scripted draws and purchases in
// TutorialPlay depend on it.
TEST(TutorialSave, IsTheFixedOneSeatGame) {
    auto g = TutorialMaster::GetTutorialSave();
    ASSERT_TRUE(g);
    ASSERT_EQ(g->players.size(), 1u);
    const SavePlayer& p = g->players[0];
    EXPECT_EQ(p.ID, 0);
    EXPECT_EQ(p.playerName, "Your");
    EXPECT_EQ(p.icon, 9);
    EXPECT_FALSE(p.ai);
    EXPECT_EQ(p.ink, (SaveInk{0, 0}));
    EXPECT_EQ(p.stats, (SaveStats{0, 0, 0}));
    std::vector<std::string> pile;
    for (const SaveCard& c : p.cards) {
        EXPECT_EQ(c.pos, SaveCardPositions::Deck);
        // A card without an ID still takes its place in the list, so the comparison below shows
        // where it is.
        pile.push_back(c.ID.value_or(""));
    }
    EXPECT_EQ(pile, (std::vector<std::string>{"B0", "B4", "B2", "B5", "B18", "B6", "B7", "B1", "B10", "B3"}));
    ASSERT_TRUE(g->deck);
    std::vector<std::string> row;
    for (const SaveCard& c : g->deck->cards) row.push_back(c.ID.value_or(""));
    EXPECT_EQ(row, (std::vector<std::string>{"Adventure0", "Romance69", "Mystery83", "Adventure12", "Horror124",
                                             "Adventure19", "Mystery100"}));
    EXPECT_EQ(g->deck->deckIDs, (std::vector<std::string>{"Mystery71", "Romance54", "Horror120"}));
    EXPECT_EQ(g->rules, (SaveRules{60, true, true, false, false}));
    EXPECT_EQ(g->saveGM, (SaveGM{0, 0, false, false, 0, std::nullopt}));
    ASSERT_TRUE(g->literary);
    EXPECT_EQ(g->literary->playerID, -1);
    EXPECT_FALSE(g->internet);
    // It is a record like any saved game: it survives its own encoding.
    auto back = SaveGame::Load(SaveGame::ToBytes(*g));
    // Fatal, since the decoded game is dereferenced on the next line.
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, *g);
}

// Uses a script with a single step and a hook in place of the text box. The second ShowNext must
// neither call the hook again nor raise the step count.
TEST(TutorialScript, ShowingPastTheLastStepDoesNothing) {
    TutorialMaster tm;
    std::vector<std::string> shown;
    tm.hooks.setMainText = [&](const std::string& s) { shown.push_back(s); };
    tm.que.push_back({"only", false, false, {}});
    tm.ShowNext();
    tm.ShowNext();
    EXPECT_EQ(shown, std::vector<std::string>{"only"});
    EXPECT_EQ(tm.stepShown, 1);
}

// Collects the steps reported through atStep, which Expect calls only once its step is confirmed.
// Comparing with 1 to 42 therefore catches a step that is skipped, repeated or out of order.
TEST_F(TutorialTest, PlaysFromTheMenuButtonToTheLastStepWithThePointerOnly) {
    TutorialPlay play;
    std::vector<int> seen;
    play.atStep = [&](int step) { seen.push_back(step); };
    play.Run();
    std::vector<int> all;
    for (int i = 1; i <= 42; ++i) all.push_back(i);
    EXPECT_EQ(seen, all);
}

// Leaves the tutorial early, at step 2, so it makes its own way in instead of calling Run. It
// covers what the full play does not: the table menu opened in the middle of a step, and the way
// out through it.
TEST_F(TutorialTest, LeavingThroughTheTableMenuReturnsToTheMenuAndSavesNothing) {
    TutorialPlay play;
    MenuButtonAnimations::videoWatched = true;
    ASSERT_TRUE(vm::SceneManager::LoadScene("Menu"));
    play.drive.Settle(5);
    ASSERT_TRUE(play.drive.TapNode(TableDriver::FindButton("TutorialButton"), 5));
    for (int i = 0; i < 600 && !TurnMaster::instance; ++i) play.drive.Settle(1);
    ASSERT_NE(TutorialMaster::instnace, nullptr);
    play.drive.Settle(30);
    ASSERT_TRUE(play.drive.TapNode(TurnMaster::instance->turnStartButton, 30));
    EXPECT_EQ(TutorialMaster::instnace->stepShown, 1);
    EXPECT_FALSE(TableDriver::FindButton("EndTurnButton")->interactable);

    // Taps on the table's menu belong to the menu, not to the script.
    ASSERT_TRUE(play.drive.TapNode(TableDriver::FindButton("TableMenuButton"), 30));
    // The whole tutorial display is hidden while the menu is open and comes back on resuming. The
    // step is still 1 then, although two buttons have been pressed.
    EXPECT_FALSE(TutorialUI::instance->root->activeSelf());
    ASSERT_TRUE(play.drive.TapNode(TableDriver::FindButton("ResumeButton"), 30));
    EXPECT_EQ(TutorialMaster::instnace->stepShown, 1);
    EXPECT_TRUE(TutorialUI::instance->root->activeSelf());
    // A tap on an empty spot advances again, so the script has not stayed blocked after the menu
    // closed.
    play.drive.Tap({960, 300}, 30);
    EXPECT_EQ(TutorialMaster::instnace->stepShown, 2);

    ASSERT_TRUE(play.drive.TapNode(TableDriver::FindButton("TableMenuButton"), 30));
    ASSERT_TRUE(play.drive.TapNode(TableDriver::FindButton("MainMenuButton"), 30));
    // Leaving in the middle of a game asks for confirmation first, and the wait for the menu
    // starts only after the yes.
    EXPECT_TRUE(play.drive.AnswerYes());
    for (int i = 0; i < 600 && vm::SceneManager::Active()->name != "Menu"; ++i) play.drive.Settle(1);
    EXPECT_EQ(vm::SceneManager::Active()->name, "Menu");
    EXPECT_FALSE(Game_Single::useTutorial);
    EXPECT_FALSE(SaveGame::Load().has_value());
    // The script's singleton must be gone with its scene, so that nothing of it remains for a
    // later game.
    EXPECT_EQ(TutorialMaster::instnace, nullptr);
}
