// The lobby's seats, options, summary and save file.
#include "MenusFixture.h"

#include "ui_kit/AndroidBackButtonMaster.h"
#include "menus/LobbyOptionsMaster.h"
#include "menus/LobbyPlayerMaster.h"
#include "menus/LobbySlotOverlay.h"
#include "persistence/SaveLobby.h"
#include "platform/Label.h"
#include "platform/Slider.h"
#include "platform/Toggle.h"
#include "words/WordSettings.h"

namespace {

// Each test starts in a freshly opened lobby. Seats and Options look up the current instance on
// every call, which matters in the tests that open a second lobby.
class LobbyTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        // Even an empty scene lets StartButton complete its scene change, which the tests then
        // read through SceneName.
        vm::SceneManager::Register("Main", [](vm::Scene&) {});  // the table has its own tests
        Open("Lobby");
    }
    static LobbyPlayerMaster& Seats() { return *LobbyPlayerMaster::instance; }
    static LobbyOptionsMaster& Options() { return *LobbyOptionsMaster::instance; }
    // Chooses what slot `pos` holds through its seat button and the slot overlay.
    static void SetSlot(int pos, int choice) {
        Seats().seatButtons[static_cast<size_t>(pos)]->Click();
        // A failed assertion here returns from this helper only, and the calling test goes on.
        ASSERT_TRUE(LobbySlotOverlay::instance->Showing());
        // The choices as the tests use them: 0 seats a person, 1 empties the slot, 2 seats a
        // computer.
        LobbySlotOverlay::instance->buttons[static_cast<size_t>(choice)]->Click();
        ASSERT_FALSE(LobbySlotOverlay::instance->Showing());
    }
};

TEST_F(LobbyTest, WithoutASaveTwoPeopleSitAndStartIsOn) {
    const auto& p = Seats().lobbyPlayers;
    // Checked before the two slots are dereferenced below; an empty slot holds no value at all.
    ASSERT_TRUE(p[0] && p[1]);
    // The fields are name, icon, whether a computer plays the seat, and difficulty. The difficulty
    // is part of the comparison for people too, and stays Easy.
    EXPECT_EQ(*p[0], (SaveLobbyPlayer{"Player 1", 9, false, vm::AIDiff::Easy}));
    EXPECT_EQ(*p[1], (SaveLobbyPlayer{"Player 2", 10, false, vm::AIDiff::Easy}));
    EXPECT_FALSE(p[2] || p[3] || p[4]);
    EXPECT_TRUE(Seats().startButton->interactable);
    EXPECT_EQ(Seats().seatTexts[0]->text, "Player 1");
    EXPECT_EQ(Seats().seatTexts[2]->text, "");
    EXPECT_FALSE(Seats().iconButtons[2]->activeSelf());
    // The text gives a value for the prestige target alone; whether the other three rules are on
    // is shown by the check images beside it.
    EXPECT_EQ(Options().summaryText->text, "Hardcore: \nAdverts: \nLiterary Awards: \nPrestiege Points: 60");
    EXPECT_EQ(Game_Rules::Victory_Count, 60);
}

TEST_F(LobbyTest, TheFirstTwoSlotsCannotBeEmptiedAndEmptyingSlotFourKeepsStartOn) {
    for (int pos = 0; pos < 5; ++pos) {
        Seats().seatButtons[static_cast<size_t>(pos)]->Click();
        // Button 1 is the choice that empties a slot: off for slots 0 and 1, on for 2, 3 and 4.
        EXPECT_EQ(LobbySlotOverlay::instance->buttons[1]->interactable, pos >= 2) << pos;
        // Closes the overlay without a choice, so the loop leaves the seats as they were.
        LobbySlotOverlay::instance->Cancel();
    }
    SetSlot(4, 0);
    // Names count from 1, so slot 4 is Player 5.
    EXPECT_EQ(*Seats().lobbyPlayers[4], (SaveLobbyPlayer{"Player 5", 4, false, vm::AIDiff::Easy}));
    SetSlot(4, 1);
    EXPECT_FALSE(Seats().lobbyPlayers[4]);
    EXPECT_TRUE(Seats().startButton->interactable);
    // A stray "empty" for slot 0 (the overlay never offers it) keeps the seat.
    Seats().slotPos = 0;
    // No seat button was clicked, so slotPos was set by hand to tell the callback which slot the
    // choice is for.
    Seats().SlotSelectCallBack(1);
    EXPECT_TRUE(Seats().lobbyPlayers[0]);
}

TEST_F(LobbyTest, AComputerInSlotThreeIsAI4WithIcon12AndEasyAndItsDifficultyCanChange) {
    SetSlot(3, 2);
    ASSERT_TRUE(Seats().lobbyPlayers[3]);
    EXPECT_EQ(*Seats().lobbyPlayers[3], (SaveLobbyPlayer{"AI 4", 12, true, vm::AIDiff::Easy}));
    EXPECT_EQ(Seats().seatTexts[3]->text, "AI 4");
    // A computer's button shows its difficulty instead of its icon 12. The pictures are indexed by
    // difficulty: 0 Easy, 1 Med, 2 Hard.
    EXPECT_EQ(Seats().iconButtons[3]->picture, Seats().aiDiff[0]);

    Seats().iconButtons[3]->Click();
    // The same button opens a different overlay depending on who sits in the slot, so both
    // overlays are checked.
    ASSERT_TRUE(LobbyAIDiffOVerlay::instance->Showing());
    EXPECT_FALSE(LobbyIconOverlay::instance->Showing());
    LobbyAIDiffOVerlay::instance->buttons[2]->Click();
    EXPECT_EQ(Seats().lobbyPlayers[3]->diff, vm::AIDiff::Hard);
    EXPECT_EQ(Seats().iconButtons[3]->picture, Seats().aiDiff[2]);

    // A person's icon button opens the icon chooser instead.
    Seats().iconButtons[1]->Click();
    ASSERT_TRUE(LobbyIconOverlay::instance->Showing());
    EXPECT_GE(LobbyIconOverlay::instance->icons.size(), 15u);
    LobbyIconOverlay::instance->icons[6]->Click();
    EXPECT_FALSE(LobbyIconOverlay::instance->Showing());
    // The position in the chooser is the icon number that gets stored.
    EXPECT_EQ(Seats().lobbyPlayers[1]->icon, 6);
}

TEST_F(LobbyTest, OverlaysTakeTheBackKeyAndGiveItBackToTheLobby) {
    Seats().seatButtons[2]->Click();
    // An open overlay has to consume the key, or this press would leave the lobby.
    Press(vm::KeyCode::Escape);
    EXPECT_FALSE(LobbySlotOverlay::instance->Showing());
    EXPECT_EQ(SceneName(), "Lobby");
    Options().Show();
    // This opens a second layer inside the options, so the presses below unwind one layer each:
    // the info, the options, then the lobby itself.
    Options().infoToggle->Click();
    EXPECT_TRUE(Options().infoParent->activeSelf());
    Press(vm::KeyCode::Escape);
    EXPECT_FALSE(Options().infoParent->activeSelf());
    EXPECT_TRUE(Options().Showing());
    Press(vm::KeyCode::Escape);
    EXPECT_FALSE(Options().Showing());
    Press(vm::KeyCode::Escape);
    // The scene change takes effect with the next frame, not within the key press.
    Frames(1);
    EXPECT_EQ(SceneName(), "Menu");
}

TEST_F(LobbyTest, PrestigeAt200MeansNoTargetAndTheNextLobbySpellsItAsBefore) {
    Options().Show();
    Options().prestiegeSlider->SetValue(200);
    // No target is stored as the largest 32-bit int, a score no comparison will find reached in
    // play.
    EXPECT_EQ(Game_Rules::Victory_Count, 2147483647);
    EXPECT_EQ(Options().prestiegeText->text, "Infinite");
    Options().prestiegeSlider->SetValue(87.6f);
    // The fraction is cut off, not rounded: 87.6 becomes 87.
    EXPECT_EQ(Game_Rules::Victory_Count, 87);
    Options().prestiegeSlider->SetValue(200);
    Options().Hide();
    EXPECT_EQ(Options().summaryText->text, "Hardcore: \nAdverts: \nLiterary Awards: \nPrestiege Points: Infinite");
    Btn("StartButton")->Click();
    Frames(2);
    ASSERT_EQ(SceneName(), "Main");

    // Wipes the rules in memory, so what the second lobby shows has to come from the saved file.
    Game_Rules::Reset();
    Open("Lobby");
    EXPECT_EQ(Game_Rules::Victory_Count, 2147483647);
    EXPECT_EQ(Options().prestiegeText->text, "Infinte");
    // The stored maximum must be turned back into the slider's 200, not used as a slider value.
    EXPECT_FLOAT_EQ(Options().prestiegeSlider->value(), 200);
    EXPECT_EQ(Options().summaryText->text, "Hardcore: \nAdverts: \nLiterary Awards: \nPrestiege Points: Infinite");
}

TEST_F(LobbyTest, RoundLimitOnAndOffKeepsTheLastSliderValue) {
    Options().Show();
    Options().highScoreToggle->Click();
    EXPECT_TRUE(Game_Rules::High_Score);
    // The two sliders share the choice of how a game ends, so exactly one of them shows at a time.
    EXPECT_TRUE(Options().roundSlider->activeSelf());
    EXPECT_FALSE(Options().prestiegeSlider->activeSelf());
    Options().roundSlider->SetValue(14.8f);
    // Cut off like the prestige value: 14.8 becomes 14.
    EXPECT_EQ(Game_Rules::Round_Limit, 14);
    EXPECT_EQ(Options().roundText->text, "14");
    Options().highScoreToggle->Click();
    EXPECT_FALSE(Game_Rules::High_Score);
    // Switching the limit off leaves its number alone, which is why switching it on again below
    // still finds 14.
    EXPECT_EQ(Game_Rules::Round_Limit, 14);
    EXPECT_TRUE(Options().prestiegeSlider->activeSelf());
    EXPECT_FALSE(Options().roundSlider->activeSelf());
    Options().highScoreToggle->Click();
    EXPECT_EQ(Game_Rules::Round_Limit, 14);
}

TEST_F(LobbyTest, OptionsActOnTheRulesAtOnce) {
    Options().Show();
    Options().advertsToggle->Click();
    // The toggle speaks of adverts being on while the rule stores them as disabled, so switching
    // on clears the flag. The literary toggle works the same way.
    EXPECT_FALSE(Game_Rules::AdvertsDisabled);
    Options().literaryToggle->Click();
    EXPECT_FALSE(Game_Rules::LiteraryDisabled);
    Options().hardcoreToggle->Click();
    EXPECT_TRUE(Game_Rules::HardcoreEnabled);
    Options().Hide();
    // Sprite 0 marks a rule that is on, and at this point the three clicked rules are.
    EXPECT_EQ(Options().checkImages[0]->picture, Options().checkSprites[0]);
    EXPECT_EQ(Options().checkImages[1]->picture, Options().checkSprites[0]);
    EXPECT_EQ(Options().checkImages[2]->picture, Options().checkSprites[0]);
    Options().Show();
    Options().advertsToggle->Click();
    EXPECT_TRUE(Game_Rules::AdvertsDisabled);
}

TEST_F(LobbyTest, FamilyFriendlyWordsIsOnByDefaultAndKeptWithTheDeviceNotTheGame) {
    Options().Show();
    EXPECT_TRUE(Options().familyToggle->isOn());
    Options().familyToggle->Click();
    // The setting changes with the click itself, before the options are hidden or the game is
    // started.
    EXPECT_FALSE(vm::WordSettings::FamilyFriendly());
    Options().Hide();
    Btn("StartButton")->Click();
    Frames(2);
    // The lobby's file is as before; the option lives in the device's word settings.
    ASSERT_TRUE(SaveLobby::Load());
    EXPECT_TRUE(vm::Files::Exists(vm::WordSettings::kFile));
    // The option must survive this reset, since it is not one of the game's rules.
    Game_Rules::Reset();
    Open("Lobby");
    EXPECT_FALSE(Options().familyToggle->isOn());
    Options().Show();
    Options().familyToggle->Click();
    EXPECT_TRUE(vm::WordSettings::FamilyFriendly());
}

TEST_F(LobbyTest, StartSavesTheWholeSetUpAndHandsTheSeatsToTheTable) {
    // The set-up mixes the kinds of slot: people in 0, 1 and 4, a computer in 2 and nobody in 3.
    SetSlot(2, 2);
    Seats().iconButtons[2]->Click();
    LobbyAIDiffOVerlay::instance->buttons[1]->Click();
    SetSlot(4, 0);
    Seats().iconButtons[0]->Click();
    LobbyIconOverlay::instance->icons[3]->Click();
    Options().Show();
    Options().highScoreToggle->Click();
    Options().roundSlider->SetValue(7);
    Options().hardcoreToggle->Click();
    Options().literaryToggle->Click();
    Options().Hide();
    Btn("StartButton")->Click();
    // The seats are handed over within the click, before a frame has run, so the table finds them
    // when its scene is built.
    ASSERT_TRUE(Game_Single::lobbyPlayer);
    ASSERT_EQ(Game_Single::lobbyPlayer->size(), 5u);
    EXPECT_EQ((*Game_Single::lobbyPlayer)[2], (SaveLobbyPlayer{"AI 3", 11, true, vm::AIDiff::Med}));
    // An empty slot keeps its place in the list instead of being dropped, so positions still match
    // the lobby's slots.
    EXPECT_FALSE((*Game_Single::lobbyPlayer)[3]);
    Frames(2);
    ASSERT_EQ(SceneName(), "Main");

    auto save = SaveLobby::Load();
    ASSERT_TRUE(save);
    EXPECT_TRUE(save->highscore);
    EXPECT_EQ(save->rounds, 7);
    EXPECT_TRUE(save->hardcore);
    // The saved flags follow the Disabled rules, not the toggles: literary was switched on and
    // reads false, adverts was left off and reads true.
    EXPECT_FALSE(save->literary);
    EXPECT_TRUE(save->adverts);
    // The prestige target is saved as well, even though this game ends by rounds.
    EXPECT_EQ(save->prestiege, 60);
    ASSERT_EQ(save->slots.size(), 5u);
    EXPECT_EQ(save->slots[0]->icon, 3);

    // The next lobby, in a process whose rules were reset, shows the same set-up.
    Game_Rules::Reset();
    Open("Lobby");
    // Compares whole slots, so names, icons, difficulties and the empty slot must come back
    // together.
    EXPECT_EQ(Seats().GetSave(), save->slots);
    EXPECT_TRUE(Game_Rules::High_Score);
    EXPECT_EQ(Game_Rules::Round_Limit, 7);
    EXPECT_TRUE(Game_Rules::HardcoreEnabled);
    EXPECT_FALSE(Game_Rules::LiteraryDisabled);
    EXPECT_TRUE(Options().highScoreToggle->isOn());
    EXPECT_TRUE(Options().hardcoreToggle->isOn());
    EXPECT_TRUE(Options().literaryToggle->isOn());
    EXPECT_FALSE(Options().advertsToggle->isOn());
    EXPECT_EQ(Options().roundText->text, "7");
    EXPECT_FLOAT_EQ(Options().roundSlider->value(), 7);
    EXPECT_EQ(Seats().seatTexts[2]->text, "AI 3");
    EXPECT_EQ(Seats().iconButtons[2]->picture, Seats().aiDiff[1]);

    // Starting again rewrites the file.
    SetSlot(4, 1);
    Btn("StartButton")->Click();
    Frames(2);
    // Loaded afresh from the file, because the earlier copy in save still has the person in slot
    // 4.
    EXPECT_FALSE(SaveLobby::Load()->slots[4]);
}

}  // namespace
