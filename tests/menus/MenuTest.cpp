// The main menu, its intro, the loading overlay, the card viewer and the table's menu.
#include "MenusFixture.h"

#include <functional>
#include <utility>
#include <vector>

#include "cards/BaseCard.h"
#include "cards/CardCatalogue.h"
#include "cards/PlayerDeck.h"
#include "game/GameMaster.h"
#include "game/LiteraryMaster.h"
#include "game/LoadMaster.h"
#include "game/PlayerBase.h"
#include "ui_kit/AndroidBackButtonMaster.h"
#include "menus/ExtraMaster.h"
#include "ui_kit/LoadingOverlay.h"
#include "menus/MenuInGame.h"
#include "menus/MenuMaster.h"
#include "menus/SoundOptions.h"
#include "persistence/SaveGame.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "table_ui/AbilityGlossary.h"
#include "table_ui/MassCardDisplayer.h"
#include "table_ui/ZoomOverlay.h"

namespace {

// The tests open scenes by name and act through buttons, the back key and the overlays' own
// methods. Scene changes need frames to run before SceneName shows them.
class MenuTest : public MenusTest {};

TEST_F(MenuTest, WithoutASavedGameContinueIsOffAndNewGameGoesStraightToTheLobby) {
    Open("Menu");
    ASSERT_NE(Btn("ContinueButton"), nullptr);
    EXPECT_FALSE(Btn("ContinueButton")->interactable);
    MenuMaster::instance->NewGame();
    EXPECT_FALSE(ConfirmOverlay::instance->Showing());
    // The overlay is up as soon as NewGame returns, while the scene itself changes during the
    // frames that follow.
    EXPECT_TRUE(LoadingOverlay::instnace->Showing());
    Frames(2);
    EXPECT_EQ(SceneName(), "Lobby");
}

// A saved game a table can resume: two seats and a supply.
SaveGame Resumable() {
    // Everything not set here keeps its default; a test that must recognise its own save adds a
    // value of its own.
    SaveGame g;
    g.players.resize(2);
    g.deck = SaveDeck{};
    g.saveGM = SaveGM{};
    return g;
}

TEST_F(MenuTest, WithASavedGameNewGameAsksBeforeOverridingIt) {
    SaveGame g = Resumable();
    // The save has to exist before the menu opens, because the state of ContinueButton is checked
    // right after that.
    ASSERT_TRUE(SaveGame::Save(g));
    // Marks the intro as already seen, so the menu opens with its buttons showing.
    MenuButtonAnimations::videoWatched = true;
    Open("Menu");
    EXPECT_TRUE(Btn("ContinueButton")->interactable);

    Btn("NewGameButton")->Click();
    EXPECT_TRUE(Asking("Starting a new game will override your previous game. Continue?"));
    ConfirmOverlay::instance->Cancel();
    // Gives a scene change the frames it would need, so that still being in the menu proves the
    // cancel worked.
    Frames(3);
    EXPECT_EQ(SceneName(), "Menu");

    Btn("NewGameButton")->Click();
    ConfirmOverlay::instance->Confirm();
    Frames(2);
    EXPECT_EQ(SceneName(), "Lobby");
}

TEST_F(MenuTest, ContinueHandsTheSavedGameToTheTable) {
    SaveGame g = Resumable();
    // A value the default save does not have, so the game handed over can be recognised as this
    // one.
    g.saveGM->turnCount = 3;
    ASSERT_TRUE(SaveGame::Save(g));
    vm::SceneManager::Register("Main", [](vm::Scene&) {});  // the table has its own tests
    MenuButtonAnimations::videoWatched = true;
    Open("Menu");
    Btn("ContinueButton")->Click();
    // The loaded game is in place right after the click, before the scene changes, and is checked
    // for null ahead of being read.
    ASSERT_NE(Game_Single::currentLoad, nullptr);
    EXPECT_EQ(Game_Single::currentLoad->saveGM->turnCount, 3);
    Frames(2);
    EXPECT_EQ(SceneName(), "Main");
}

TEST_F(MenuTest, AnUnreadableSaveLeavesContinueOffSaysSoAndIsKeptAside) {
    const std::vector<uint8_t> junk{0, 1, 0, 0, 0, 0xff, 0xff, 0x07};
    // Written as raw bytes because SaveGame::Save would produce a file that can be read.
    ASSERT_TRUE(vm::Files::WriteBytes(SaveGame::kSavePath, junk));
    MenuButtonAnimations::videoWatched = true;
    Open("Menu");
    EXPECT_FALSE(Btn("ContinueButton")->interactable);
    EXPECT_TRUE(MenuMaster::instance->comingSoon->activeSelf());
    EXPECT_EQ(MenuMaster::instance->comingSoonText->text, LoadMaster::kUnreadableMessage);
    // The file is moved, not copied: its usual path is free again, and the same bytes are found
    // under the path with the suffix.
    EXPECT_FALSE(vm::Files::Exists(SaveGame::kSavePath));
    EXPECT_EQ(vm::Files::ReadBytes(std::string(SaveGame::kSavePath) + LoadMaster::kUnreadableSuffix), junk);
    // New game does not ask: there is nothing it would override.
    MenuMaster::instance->HideComingSoon();
    // With the unreadable file out of the way, this counts as having no saved game.
    Btn("NewGameButton")->Click();
    EXPECT_FALSE(ConfirmOverlay::instance->Showing());
}

TEST_F(MenuTest, IntroPlaysOncePerProcessAndSkipEndsIt) {
    Open("Menu");
    vm::Node* buttons = Find("MenuButtons");
    ASSERT_NE(buttons, nullptr);
    // The node is found although it is inactive; the buttons exist during the intro and are merely
    // hidden.
    EXPECT_FALSE(buttons->activeSelf());
    EXPECT_TRUE(Btn("SkipButton")->activeSelf());
    // The intro's length in seconds times 30 frames per second, plus five frames to get past its
    // end.
    Frames(static_cast<int>(MenuButtonAnimations::kLength * 30) + 5);
    EXPECT_TRUE(buttons->activeSelf());
    EXPECT_FALSE(Btn("SkipButton")->activeSelf());
    EXPECT_TRUE(MenuButtonAnimations::videoWatched);

    // Back from the lobby: straight to the buttons.
    Btn("NewGameButton")->Click();
    Frames(2);
    ASSERT_EQ(SceneName(), "Lobby");
    Btn("BackButton")->Click();
    Frames(2);
    ASSERT_EQ(SceneName(), "Menu");
    // Looked up again, because the earlier pointer belongs to the menu scene that was left.
    EXPECT_TRUE(Find("MenuButtons")->activeSelf());
    EXPECT_FALSE(Btn("SkipButton")->activeSelf());

    // A fresh process with the skip button.
    MenuButtonAnimations::videoWatched = false;
    Open("Menu");
    EXPECT_FALSE(Find("MenuButtons")->activeSelf());
    Btn("SkipButton")->Click();
    EXPECT_TRUE(Find("MenuButtons")->activeSelf());
    EXPECT_TRUE(MenuButtonAnimations::videoWatched);
}

TEST_F(MenuTest, ScenesNotInThisBuildSayComingSoonAndRegisteredOnesOpen) {
    MenuButtonAnimations::videoWatched = true;
    // A build without the tutorial's table.
    struct NoTutorial {
        // Changing the flag in a constructor and restoring it in the destructor keeps it from
        // leaking into later tests, even when an assertion ends this one early.
        NoTutorial() { MenuMaster::tutorialAvailable = false; }
        ~NoTutorial() { MenuMaster::tutorialAvailable = true; }
    } noTutorial;
    Open("Menu");
    Btn("TutorialButton")->Click();
    EXPECT_TRUE(MenuMaster::instance->comingSoon->activeSelf());
    EXPECT_NE(MenuMaster::instance->comingSoonText->text.find("coming soon"), std::string::npos);
    // A refused click must not leave the tutorial flag set, or it would still be set when another
    // game is started.
    EXPECT_FALSE(Game_Single::useTutorial);
    Press(vm::KeyCode::Escape);  // the back key closes the panel, not the menu
    EXPECT_FALSE(MenuMaster::instance->comingSoon->activeSelf());
    EXPECT_FALSE(ConfirmOverlay::instance->Showing());

    // The scene may be registered already, in which case there is no refusal to check. Otherwise
    // the refusal comes first, and an empty scene is then registered so that the same button can
    // open it.
    if (!vm::SceneManager::Has("Internet")) {
        Btn("OnlineButton")->Click();
        EXPECT_TRUE(MenuMaster::instance->comingSoon->activeSelf());
        Btn("ComingSoonOk")->Click();
        vm::SceneManager::Register("Internet", [](vm::Scene&) {});
    }
    Btn("OnlineButton")->Click();
    Frames(2);
    EXPECT_EQ(SceneName(), "Internet");
}

TEST_F(MenuTest, BackKeyAsksToQuitAndAgainDeclines) {
    MenuButtonAnimations::videoWatched = true;
    Open("Menu");
    Press(vm::KeyCode::Escape);
    EXPECT_TRUE(Asking("Quit?"));
    // With the question open, the back key answers no instead of asking a second time.
    Press(vm::KeyCode::Escape);
    EXPECT_FALSE(ConfirmOverlay::instance->Showing());
    EXPECT_FALSE(vm::Engine::Get().QuitRequested());
    Press(vm::KeyCode::Escape);
    ConfirmOverlay::instance->Confirm();
    // Leaves a few frames for the confirmed quit to come through before the engine is asked.
    Frames(10);
    EXPECT_TRUE(vm::Engine::Get().QuitRequested());
}

TEST_F(MenuTest, LoadingOverlayIgnoresTapsForItsFirstTenSeconds) {
    Open("Menu");
    LoadingOverlay* o = LoadingOverlay::instnace;
    o->Show();
    // 50 steps of 0.02 seconds make one second, so 450 steps bring the overlay to nine.
    vm::Engine::Get().Step(50 * 9, 0.02);  // nine seconds of fixed steps
    o->parent->Click();
    EXPECT_TRUE(o->Showing());
    // Another 51 steps add 1.02 seconds, 10.02 in total, just past the ten, and the same tap now
    // closes the overlay.
    vm::Engine::Get().Step(51, 0.02);
    o->parent->Click();
    EXPECT_FALSE(o->Showing());
    o->Show();
    // Hide does not wait for the ten seconds; these hold back taps only.
    o->Hide();  // a scene that finished its work closes it at once
    EXPECT_FALSE(o->Showing());
}

TEST_F(MenuTest, CardViewerShowsEveryCardInCatalogueOrderAndBackLeadsToTheMenu) {
    MenuButtonAnimations::videoWatched = true;
    Open("Menu");
    Btn("ExtraButton")->Click();
    Frames(2);
    ASSERT_EQ(SceneName(), "Extra");
    MassCardDisplayer* d = MassCardDisplayer::instance;
    ASSERT_TRUE(d->Showing());
    EXPECT_EQ(d->titleText->text, "All Cards");
    const auto order = CardCatalogue::Main().InCatalogueOrder();
    // The sizes must agree before the loop, which indexes both lists with the same i.
    ASSERT_EQ(d->cards().size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(d->cards()[i]->ID, order[i]->ID) << i;
        EXPECT_TRUE(d->cards()[i]->disableWild);
    }
    // The grid scrolls down to the last row.
    EXPECT_GT(d->scroll->maxScroll(), 0);

    Press(vm::KeyCode::Escape);  // closes the display, and the copies go
    EXPECT_FALSE(d->Showing());
    // The scene holds its own copies for the display, and closing has to release them too.
    EXPECT_TRUE(ExtraMaster::instnace->cards.empty());
    EXPECT_EQ(SceneName(), "Extra");
    // The display is gone, so this press reaches the scene and leaves it.
    Press(vm::KeyCode::Escape);
    Frames(1);
    EXPECT_EQ(SceneName(), "Menu");
}

TEST_F(MenuTest, BackKeyOnTheTableOpensItsMenuThenAsksToLeave) {
    Open("Main");
    ASSERT_NE(MenuInGame::instance, nullptr);
    EXPECT_FALSE(MenuInGame::instance->Showing());
    Press(vm::KeyCode::Escape);
    EXPECT_TRUE(MenuInGame::instance->Showing());
    // As in the lobby's summary, only the target appears as a value here; the check images carry
    // the other three rules.
    EXPECT_EQ(MenuInGame::instance->gameRuleText->text,
              "Hardcore: \nAdverts: \nLiterary Awards: \nPrestige Points: 60");
    EXPECT_EQ(MenuInGame::instance->checkImages[1]->picture, MenuInGame::instance->checkSprites[1]);  // adverts off
    // Opening places the view at the far end of its scroll range.
    EXPECT_FLOAT_EQ(MenuInGame::instance->scroll->scroll(), MenuInGame::instance->scroll->maxScroll());
    Press(vm::KeyCode::Escape);
    EXPECT_TRUE(Asking("Go to Main Menu?"));
    Press(vm::KeyCode::Escape);  // no
    EXPECT_FALSE(ConfirmOverlay::instance->Showing());
    EXPECT_EQ(SceneName(), "Main");
    Press(vm::KeyCode::Escape);
    EXPECT_TRUE(Asking("Go to Main Menu?"));
    ConfirmOverlay::instance->Confirm();
    Frames(1);
    EXPECT_EQ(SceneName(), "Menu");
}

TEST_F(MenuTest, BackKeyOnTheTableClosesTheTopmostPanelFirst) {
    Open("Main");
    MenuInGame& menu = *MenuInGame::instance;
    // Each panel a player opens over the table: the key closes it and leaves the menu shut.
    const std::vector<std::pair<const char*, std::function<bool(bool)>>> panels = {
        {"glossary", [](bool open) {
             // Called with true, each of these functions opens its panel and reports whether it is
             // open; with false it only reports. One function thus serves before and after the key
             // press.
             if (open) AbilityGlossary::instance->ToggleGlossary(true);
             return AbilityGlossary::instance->Open();
         }},
        {"award", [](bool open) {
             if (open) LiteraryMaster::instance->ToggleOverlay(true);
             return LiteraryMaster::instance->overlay->activeSelf();
         }},
        {"zoom", [](bool open) {
             // Zooming needs a card, and the first one in the first seat's deck will do.
             if (open) ZoomOverlay::instance->ZoomCard(GameMaster::instance->allPlayers[0]->playerDeck->allCards[0]);
             return ZoomOverlay::instance->Showing();
         }},
    };
    for (const auto& [name, panel] : panels) {
        // Confirms that the panel really opened; otherwise the press below would reach the table
        // and open the menu.
        ASSERT_TRUE(panel(true)) << name;
        Press(vm::KeyCode::Escape);
        EXPECT_FALSE(panel(false)) << name;
        // One press closes one layer: it must not also open the menu or raise the question about
        // leaving.
        EXPECT_FALSE(menu.Showing()) << name;
        EXPECT_FALSE(ConfirmOverlay::instance->Showing()) << name;
    }
    // The sound panel over the menu closes first; the menu's own key still asks to leave.
    Press(vm::KeyCode::Escape);
    ASSERT_TRUE(menu.Showing());
    Btn("TableSoundButton")->Click();
    // Three layers are now stacked, table, menu and sound panel, and the key has to work from the
    // top down.
    ASSERT_TRUE(menu.soundOptions->Showing());
    Press(vm::KeyCode::Escape);
    EXPECT_FALSE(menu.soundOptions->Showing());
    EXPECT_TRUE(menu.Showing());
    EXPECT_FALSE(ConfirmOverlay::instance->Showing());
    Press(vm::KeyCode::Escape);
    EXPECT_TRUE(Asking("Go to Main Menu?"));
}

TEST_F(MenuTest, TableMenuShowsNoTargetAsInfiniteAndResumeCloses) {
    // The rules are set before the scene opens, so the table is built with them.
    Game_Rules::Victory_Count = Game_Rules::NoVictoryTarget;
    Game_Rules::HardcoreEnabled = true;
    Game_Rules::AdvertsDisabled = false;
    Open("Main");
    Btn("TableMenuButton")->Click();
    ASSERT_TRUE(MenuInGame::instance->Showing());
    EXPECT_EQ(MenuInGame::instance->gameRuleText->text,
              "Hardcore: \nAdverts: \nLiterary Awards: \nPrestige Points: Infinite");
    EXPECT_EQ(MenuInGame::instance->checkImages[0]->picture, MenuInGame::instance->checkSprites[0]);
    // Sprite 0 marks a rule that is on and sprite 1 one that is off. Adverts count as on because
    // AdvertsDisabled is false, while the literary rule was left at its default, off.
    EXPECT_EQ(MenuInGame::instance->checkImages[1]->picture, MenuInGame::instance->checkSprites[0]);
    EXPECT_EQ(MenuInGame::instance->checkImages[2]->picture, MenuInGame::instance->checkSprites[1]);
    Btn("ResumeButton")->Click();
    EXPECT_FALSE(MenuInGame::instance->Showing());
    // Closing must also give up the back key, or the next press would still go to the hidden menu.
    EXPECT_FALSE(AndroidBackButtonMaster::instance->IsCurrent(MenuInGame::instance, "Menu"));
}

}  // namespace
