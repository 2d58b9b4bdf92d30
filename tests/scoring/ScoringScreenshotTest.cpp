// The choices and the scoring as the player sees them, drawn by the real renderer offscreen.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "TableScoringFixture.h"
#include "platform/Renderer.h"
#include "platform/Window.h"

namespace fs = std::filesystem;

// Follows one word through three pictures: the open choice, the double overlay, and a gain being
// paid after that choice was cancelled and skipped.
TEST_F(TableScoring, ScreenshotsOfAChoiceAndOfAGainInFlight) {
    vm::Window window("Vellumark scoring", 1280, 720);
    vm::Renderer renderer(window);
    BaseCard* d = Play("D", {{CardEffectEnum::Double, 0}});
    Play("O", {{CardEffectEnum::Coin, 1}});
    Play("G", {{CardEffectEnum::Prestige, 2}});
    vm::Engine::Get().Step(60);
    PlayerAreaMaster::instance->SubmitWord();
    vm::Engine::Get().Step(30);
    // An ASSERT in here leaves only the lambda, so a failed picture marks the test as failed but
    // the later ones are still tried.
    auto shoot = [&](const char* name) {
        fs::path file = fs::absolute("screenshots") / name;
        std::string error;
        ASSERT_TRUE(renderer.Screenshot(file, &error)) << error;
        SDL_Surface* shot = IMG_Load(file.c_str());
        ASSERT_NE(shot, nullptr);
        EXPECT_GT(shot->w, 0);
        SDL_FreeSurface(shot);
    };
    shoot("scoring_choices.png");
    Tap(d);
    vm::Engine::Get().Step(30);
    shoot("scoring_double_overlay.png");
    AdjcentCardOverlay::instance->Cancel();
    PlayerAreaMaster::instance->SubmitWord();
    // The double is still open after the cancel, so submitting may ask before skipping it.
    if (ConfirmOverlay::instance->Showing()) ConfirmOverlay::instance->Confirm();
    // The coin of O counts once because nothing was doubled; stopping at that moment, plus a few
    // steps, catches the payout under way.
    ASSERT_TRUE(vm::Engine::Get().StepUntil([&] { return seat->playerStats->currentMoney == 1; }, 600));
    vm::Engine::Get().Step(8);
    shoot("scoring_gain_in_flight.png");
    ASSERT_TRUE(WaitForBuy());
}
