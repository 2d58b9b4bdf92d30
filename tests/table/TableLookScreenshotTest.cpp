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
#include "table_ui/MiniScoreTrack.h"
#include "game/LiteraryMaster.h"
#include "table_ui/EndGameOverlay.h"
#include "table_ui/ScoreTrack.h"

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
// Ends the turn of the seat at play and opens the next seat's turn, past its turn screen and replays.
void NextTurn() {
    TurnMaster::instance->BypassPlayerTurnEnd();
    auto* start = vm::SceneManager::Active()->root()->Find("TurnStartButton");
    for (int i = 0; i < 600 && !start->activeInHierarchy(); ++i) vm::Engine::Get().Step(1);
    ASSERT_TRUE(start->activeInHierarchy());
    static_cast<vm::Button*>(start)->Click();
    for (int i = 0; i < 600 && !TurnMaster::instance->GetPlayerTurn()->turn; ++i) {
        if (auto* skip = static_cast<vm::Button*>(vm::SceneManager::Active()->root()->Find("ReplaySkipButton"));
            skip && skip->activeInHierarchy())
            skip->Click();
        vm::Engine::Get().Step(1);
    }
    ASSERT_TRUE(TurnMaster::instance->GetPlayerTurn()->turn);
}

std::string ChipText(const PlayerBase* p) {
    for (const auto& b : MiniScoreTrack::instance->books)
        if (b->player == p) return b->scoreText->text;
    return "(no book)";
}
}  // namespace

// At the third turn the bar at the top still shows what each seat has, and the target; the
// counters beside the avatar count this turn only.
TEST_F(TableTest, EverySeatsTotalStaysOnTheTable) {
    vm::Window window("Vellumark table", 1920, 1080);
    vm::Renderer renderer(window);
    // With adverts and the award in play, so their places on the table show too.
    Game_Rules::AdvertsDisabled = false;
    Game_Rules::LiteraryDisabled = false;
    PlayerBase* first = Seat();
    first->playerStats->AddVitoryPoints(2);
    ASSERT_NO_FATAL_FAILURE(NextTurn());
    PlayerBase* second = Seat();
    second->playerStats->AddVitoryPoints(13);
    ASSERT_NO_FATAL_FAILURE(NextTurn());
    ASSERT_EQ(Seat(), first);
    Settle(60);
    EXPECT_EQ(first->playerStats->vitoryText->text, "0");
    EXPECT_EQ(ChipText(first), "2");
    EXPECT_EQ(ChipText(second), "13");
    EXPECT_EQ(MiniScoreTrack::instance->targetText->text, "Goal 60");
    // Books close together keep their numbers apart.
    second->playerStats->AddVitoryPoints(-10);
    Settle(2);
    const vm::Quad a = MiniScoreTrack::instance->books[0]->scoreChip->WorldQuad();
    const vm::Quad b = MiniScoreTrack::instance->books[1]->scoreChip->WorldQuad();
    EXPECT_GE(std::abs(a.center.x - b.center.x), (a.size.x + b.size.x) / 2);
    second->playerStats->AddVitoryPoints(10);
    Settle(2);
    Shoot(renderer, "look_totals_turn3");
}

// The award's own place names it and what it is worth; taking it, and failing to, are said on
// the prompt line and in the game log.
TEST_F(TableTest, TheAwardIsTakenAndKeptOutLoud) {
    vm::Window window("Vellumark table", 1920, 1080);
    vm::Renderer renderer(window);
    Game_Rules::LiteraryDisabled = false;
    LiteraryMaster& lit = *LiteraryMaster::instance;
    lit.UpdateText();
    PlayerBase* me = Seat();
    PlayerBase* other = GameMaster::instance->allPlayers[0] == me ? GameMaster::instance->allPlayers[1]
                                                                 : GameMaster::instance->allPlayers[0];
    EXPECT_EQ(lit.statusText->text, "Spell 7+ letters: +5");
    lit.WorldSpelt(7, other, "tallies");
    lit.WorldSpelt(7, me, "rentals");
    const std::string kept = "RENTALS ties TALLIES at 7 letters: a longer word takes the award";
    EXPECT_EQ(PromptTextMaster::instance->Text(), kept);
    EXPECT_TRUE(GameLogHas(kept));
    Settle(30);
    Shoot(renderer, "look_award_kept");

    lit.WorldSpelt(8, me, "bornites");
    const std::string taken = me->playerName + " takes the award from " + other->playerName +
                              " with BORNITES: +6 Prestige at the end";
    EXPECT_EQ(PromptTextMaster::instance->Text(), taken);
    EXPECT_TRUE(GameLogHas(taken));
    EXPECT_EQ(lit.statusText->text, "+6 Prestige");
    Settle(30);
    Shoot(renderer, "look_award_taken");
    lit.openButton->Click();
    EXPECT_TRUE(lit.overlay->activeSelf());
}

// The end of the game adds each total up: the words and cards, the award, the adverts.
TEST_F(TableTest, TheEndScreenItemisesEachTotal) {
    vm::Window window("Vellumark table", 1920, 1080);
    vm::Renderer renderer(window);
    Game_Rules::LiteraryDisabled = false;
    Game_Rules::AdvertsDisabled = false;
    PlayerBase* a = GameMaster::instance->allPlayers[0];
    PlayerBase* b = GameMaster::instance->allPlayers[1];
    a->playerStats->AddVitoryPoints(43);
    b->playerStats->AddVitoryPoints(50);
    b->playerStats->AddAdvert(1);
    b->playerStats->AddAdvert(1);
    LiteraryMaster::instance->WorldSpelt(8, a, "bornites");
    LiteraryMaster::instance->GameEnd();
    EndGameOverlay::instnace->SetupEndGame();
    Settle(30);
    EXPECT_EQ(EndGameOverlay::instnace->tracks[0]->detailText->text, "Cards 43 + Award 6 + Adverts 0 = 49");
    EXPECT_EQ(EndGameOverlay::instnace->tracks[1]->detailText->text, "Cards 50 + Award 0 + Adverts 9 = 59");
    EXPECT_EQ(EndGameOverlay::instnace->tracks[0]->valueText->text, "49");
    Shoot(renderer, "look_end_itemised");
    EXPECT_EQ(EndGameOverlay::instnace->bestTurnTitle->text, "Best turn of the game");
    // Resumed with a computer seat, whose turns before the save are not kept: the title says so.
    GameMaster::instance->resumed = true;
    b->ai = true;
    EndGameOverlay::instnace->SetupEndGame();
    EXPECT_EQ(EndGameOverlay::instnace->bestTurnTitle->text, "Best turn since this game was resumed");
    b->ai = false;
}

// Words of 8 and 12 cards, drawn smaller to stay whole in the play area.
TEST_F(TableTest, ScreenshotsOfLongWords) {
    vm::Window window("Vellumark table", 1920, 1080);
    vm::Renderer renderer(window);
    ClearHand();
    const std::string letters = "STRENGTHENED";
    std::vector<BaseCard*> cards;
    // Cards without coins: the offer row's price tags do not start blinking under the shot.
    for (char l : letters) {
        CardTemplate& t = NewTemplate("W", std::string(1, l), 3);
        t.theme = CardThemes::Adventure;
        BaseCard* c = Create(t);
        Seat()->playerDeck->AddCard(c);
        Seat()->handMaster->AddCard(c);
        cards.push_back(c);
    }
    Settle(30);
    for (size_t i = 0; i < 8; ++i) Seat()->handMaster->Clicked(cards[i]);
    Settle(90);
    Shoot(renderer, "look_word_8");
    for (size_t i = 8; i < cards.size(); ++i) Seat()->handMaster->Clicked(cards[i]);
    Settle(90);
    EXPECT_EQ(Area().GetWord(), "STRENGTHENED");
    Shoot(renderer, "look_word_12");
}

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
