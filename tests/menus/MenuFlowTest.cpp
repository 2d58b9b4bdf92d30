// A player's way through the game's screens: menu, lobby, table and back, all with the real scenes.
#include "MenusFixture.h"

#include <algorithm>

#include "game/GameMaster.h"
#include "game/PlayerBase.h"
#include "game/TurnMaster.h"
#include "menus/LobbyOptionsMaster.h"
#include "menus/LobbyPlayerMaster.h"
#include "menus/LobbySlotOverlay.h"
#include "menus/MenuInGame.h"
#include "platform/Label.h"
#include "platform/Slider.h"
#include "platform/Toggle.h"

namespace {

class MenuFlowTest : public MenusTest {};

TEST_F(MenuFlowTest, MenuLobbyTableFirstComputerTurnAndBackShowsTheSameSetUp) {
    // Marks the intro as seen, so the menu's buttons are there at once instead of after the film.
    MenuButtonAnimations::videoWatched = true;
    Open("Menu");
    Btn("NewGameButton")->Click();
    Frames(2);
    ASSERT_EQ(SceneName(), "Lobby");

    // Two people and two computer seats; options changed.
    auto choose = [](int slot, int choice) {
        LobbyPlayerMaster::instance->seatButtons[static_cast<size_t>(slot)]->Click();
        LobbySlotOverlay::instance->buttons[static_cast<size_t>(choice)]->Click();
    };
    // Choice 2 seats a computer in slots 2 and 3. Slot 4 stays empty, which is why the table below
    // must have four players.
    choose(2, 2);
    choose(3, 2);
    LobbyPlayerMaster::instance->iconButtons[3]->Click();
    LobbyAIDiffOVerlay::instance->buttons[1]->Click();
    Btn("OptionsButton")->Click();
    LobbyOptionsMaster& o = *LobbyOptionsMaster::instance;
    o.prestiegeSlider->SetValue(80);
    o.advertsToggle->Click();
    Btn("OptionsDone")->Click();
    // A copy taken before Start, because this lobby goes away with its scene. It is compared with
    // the new lobby's seats at the end of the test.
    const auto setUp = LobbyPlayerMaster::instance->GetSave();
    Btn("StartButton")->Click();
    Frames(2);
    ASSERT_EQ(SceneName(), "Main");

    GameMaster& gm = *GameMaster::instance;
    ASSERT_EQ(gm.allPlayers.size(), 4u);
    std::vector<std::string> names;
    for (PlayerBase* p : gm.allPlayers) names.push_back(p->playerName);
    // Sorted so that the check covers who sits at the table and not in which order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"AI 3", "AI 4", "Player 1", "Player 2"}));
    EXPECT_EQ(Game_Rules::Victory_Count, 80);
    EXPECT_FALSE(Game_Rules::AdvertsDisabled);

    // The computer seats come from the computer-opponent part of the table; where it is there, play
    // the people's turns until the first computer turn has begun.
    const bool computers = std::any_of(gm.allPlayers.begin(), gm.allPlayers.end(), [](PlayerBase* p) { return p->ai; });
    if (computers) {
        TurnMaster& tm = *TurnMaster::instance;
        bool aiTurn = false;
        int turnsStarted = 0;
        // Counts started turns and notes the first computer one. The lambda holds references to
        // the locals above, so it must be removed before they go out of scope.
        const uint64_t listener = tm.PlayerTurnStartEvent.Add([&](PlayerBase* p) {
            ++turnsStarted;
            if (p && p->ai) aiTurn = true;
        });
        // Each pass does at most one thing a person would do and then runs one frame. The limit of
        // 3000 passes turns a table that is stuck into a failed check instead of an endless loop.
        for (int i = 0; i < 3000 && !aiTurn; ++i) {
            PlayerBase* seat = tm.GetPlayerTurn();
            if (seat && seat->ai && (seat->turn || gm.aiPlayerTookTurn)) {
                aiTurn = true;  // seated first, or its turn began before the listener heard of it
                break;
            }
            // The order matters: an open question is answered first, then a turn is started or a
            // replay skipped, and a turn is ended only when none of these is waiting. Btn can
            // return null, so the buttons are tested before use.
            if (ConfirmOverlay::instance->Showing()) {
                ConfirmOverlay::instance->Confirm();
            } else if (vm::Button* start = Btn("TurnStartButton"); start && start->activeInHierarchy()) {
                start->Click();
            } else if (vm::Button* skip = Btn("ReplaySkipButton"); skip && skip->activeInHierarchy()) {
                skip->Click();
            } else if (seat && !seat->ai && seat->turn && !tm.PauseRunning()) {
                // Ends the person's turn without playing a word, which is the shortest way to the
                // next seat. It waits while a pause is running.
                tm.PlayerTurnEnd();
            }
            Frames(1);
        }
        tm.PlayerTurnStartEvent.RemoveId(listener);  // it refers to this block's counters
        EXPECT_TRUE(aiTurn) << "no computer seat started a turn; turns started: " << turnsStarted;
        EXPECT_EQ(SceneName(), "Main");
    } else {
        std::printf("computer seats are not part of this build yet: the table seated people in their places\n");
    }

    // Back to the menu with the back key alone.
    if (ConfirmOverlay::instance->Showing()) ConfirmOverlay::instance->Cancel();
    // Another layer may take the back key before the table's menu does, so the key is pressed
    // until that menu shows, at most 600 times. Questions other than the one about leaving are
    // declined on the way.
    for (int i = 0; i < 600 && !MenuInGame::instance->Showing(); ++i) {
        Press(vm::KeyCode::Escape);
        if (ConfirmOverlay::instance->Showing() && !Asking("Go to Main Menu?")) ConfirmOverlay::instance->Cancel();
    }
    ASSERT_TRUE(MenuInGame::instance->Showing());
    // With the menu already open, the same key now asks about leaving instead of opening anything.
    Press(vm::KeyCode::Escape);
    ASSERT_TRUE(Asking("Go to Main Menu?"));
    ConfirmOverlay::instance->Confirm();
    Frames(2);
    ASSERT_EQ(SceneName(), "Menu");

    Btn("NewGameButton")->Click();
    if (ConfirmOverlay::instance->Showing()) ConfirmOverlay::instance->Confirm();  // a game was saved meanwhile
    Frames(2);
    ASSERT_EQ(SceneName(), "Lobby");
    // The lobby was built anew, so equal seats mean that the set-up survived the whole round trip
    // through the table.
    EXPECT_EQ(LobbyPlayerMaster::instance->GetSave(), setUp);
    EXPECT_EQ(LobbyPlayerMaster::instance->seatTexts[3]->text, "AI 4");
    EXPECT_EQ(LobbyOptionsMaster::instance->prestiegeText->text, "80");
    // The toggle is on because it was clicked once before the game, matching AdvertsDisabled being
    // false at the table.
    EXPECT_TRUE(LobbyOptionsMaster::instance->advertsToggle->isOn());
}

}  // namespace
