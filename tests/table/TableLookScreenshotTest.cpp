// The table's main views drawn by the real renderer offscreen, saved at the design size
// (1920x1080), which is compared with its reference, and as a 1280x720 window shows them (scaled
// down the way the window's letterbox does), for a person to look at.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "TableFixture.h"
#include "platform/Label.h"
#include "platform/Renderer.h"
#include "platform/Window.h"
#include "support/Screenshot.h"
#include "table_ui/AbilityGlossary.h"
#include "table_ui/MassCardDisplayer.h"
#include "table_ui/PromptTextMaster.h"
#include "table_ui/ZoomOverlay.h"

namespace fs = std::filesystem;

namespace {
void Shoot(vm::Renderer& renderer, const std::string& name) {
    ASSERT_NO_FATAL_FAILURE(reference_image::ShootAndCompare(renderer, name));
    const fs::path big = reference_image::ScreenshotFile(name);
    SDL_Surface* shot = IMG_Load(big.c_str());
    ASSERT_NE(shot, nullptr);
    SDL_Surface* src = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(small, nullptr);
    ASSERT_EQ(SDL_SoftStretchLinear(src, nullptr, small, nullptr), 0) << SDL_GetError();
    const fs::path little = fs::absolute("screenshots") / (name + "_1280.png");
    EXPECT_EQ(IMG_SavePNG(small, little.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(small);
    SDL_FreeSurface(src);
    SDL_FreeSurface(shot);
}
}  // namespace

TEST_F(TableTest, ScreenshotsOfTheTablesMainViews) {
    vm::Window window("Vellumark table", 1920, 1080);
    vm::Renderer renderer(window);
    PlayerBase* me = Seat();
    Settle(60);
    Shoot(renderer, "look_turn_start");

    // A word with a wild and an inked card; a timeless classic and a jailed card on the table.
    ClearHand();
    std::vector<BaseCard*> word;
    for (const char* l : {"S", "X", "A", "R", "E", "D"}) word.push_back(HandCard(l));
    Settle(30);
    for (int i = 0; i < 4; ++i) me->handMaster->Clicked(word[static_cast<size_t>(i)]);
    word[1]->DisableWildChange(false);
    word[1]->SetWild(true);
    word[1]->SetWildLetter("t");
    word[3]->InkCard();
    BaseCard* classic = Make("Q", CardThemes::Mystery, 4, true);
    me->playerDeck->AddCard(classic);
    Classics().AddPersistentCard(classic);
    me->jailManager->AddCard(Deck().GetAllDisplayedCards()[2]);
    Settle(120);
    Shoot(renderer, "look_word");

    ZoomOverlay::instance->ZoomCard(Deck().GetAllDisplayedCards()[1]);
    Settle(60);
    Shoot(renderer, "look_zoom");
    ZoomOverlay::instance->Cancel();
    Settle(30);

    Find<vm::Button>("GlossaryButton")->Click();
    Settle(10);
    Shoot(renderer, "look_glossary");
    AbilityGlossary::instance->ToggleGlossary(false);
    Settle(10);

    me->playerDeck->deckButton->Click();
    Settle(10);
    Shoot(renderer, "look_deck_browser");
    MassCardDisplayer::instance->Clear();
    Settle(30);

    // The word scored: a cent on its way to the coin counter.
    Area().SubmitWord();
    ASSERT_TRUE(vm::Engine::Get().StepUntil([&] { return me->playerStats->currentMoney >= 1; }, 600));
    vm::Engine::Get().Step(6);
    Shoot(renderer, "look_gain_flying");
}

TEST_F(TableTest, TheLastRoundIsAnnouncedOnTheTurnScreenAndThePromptLine) {
    vm::Window window("Vellumark table", 1920, 1080);
    vm::Renderer renderer(window);
    PlayerBase* first = Seat();
    first->playerStats->AddVitoryPoints(Game_Rules::Victory_Count);
    TurnMaster::instance->BypassPlayerTurnEnd();
    auto* start = Find<vm::Button>("TurnStartButton");
    for (int i = 0; i < 600 && !start->activeInHierarchy(); ++i) Settle(1);
    ASSERT_TRUE(start->activeInHierarchy());
    ASSERT_NE(Seat(), first);
    const std::string note = "Last turn: " + first->playerName + " reached " + std::to_string(Game_Rules::Victory_Count);
    EXPECT_EQ(TurnMaster::instance->lastTurnText->text, note);
    EXPECT_TRUE(TurnMaster::instance->lastTurnText->activeInHierarchy());
    Settle(30);
    Shoot(renderer, "look_last_turn_screen");

    start->Click();
    for (int i = 0; i < 600 && !Seat()->turn; ++i) {
        if (auto* skip = Find<vm::Button>("ReplaySkipButton"); skip && skip->activeInHierarchy()) skip->Click();
        Settle(1);
    }
    ASSERT_TRUE(Seat()->turn);
    Settle(60);
    EXPECT_EQ(PromptTextMaster::instance->Text(), note);
    Shoot(renderer, "look_last_turn_table");
}

TEST_F(TableTest, ScreenshotOfALetterTypedThatTheHandLacks) {
    vm::Window window("Vellumark table", 1920, 1080);
    vm::Renderer renderer(window);
    Settle(60);
    vm::Input::PressKey(vm::Letter('q'));  // the seeded hand holds no Q
    Settle(1);
    vm::Input::ReleaseKey(vm::Letter('q'));
    Settle(30);
    ASSERT_EQ(PromptTextMaster::instance->Text(), "No Q in your hand \u2014 turn a card wild for it");
    Shoot(renderer, "look_missing_letter");
}
