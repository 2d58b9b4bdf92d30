// The choices and the scoring as the player sees them, drawn by the real renderer offscreen and
// compared with their reference pictures.
#include "TableScoringFixture.h"
#include "platform/Renderer.h"
#include "platform/Window.h"
#include "support/Screenshot.h"

using reference_image::ShootAndCompare;

// Cancelling the overlay leaves the double unused, so the second submit ends the choices, with a
// confirmation if one is asked for. The coin card then gives 1, not 2, which is the amount waited
// for. Eight more steps catch the gain on its way. The step counts fix the moment of each picture,
// so changing one calls for new references.
TEST_F(TableScoring, ScreenshotsOfAChoiceAndOfAGainInFlight) {
    vm::Window window("Vellumark scoring", 1280, 720);
    vm::Renderer renderer(window);
    BaseCard* d = Play("D", {{CardEffectEnum::Double, 0}});
    Play("O", {{CardEffectEnum::Coin, 1}});
    Play("G", {{CardEffectEnum::Prestige, 2}});
    vm::Engine::Get().Step(60);
    PlayerAreaMaster::instance->SubmitWord();
    vm::Engine::Get().Step(30);
    ShootAndCompare(renderer, "scoring_choices");
    Tap(d);
    vm::Engine::Get().Step(30);
    ShootAndCompare(renderer, "scoring_double_overlay");
    AdjcentCardOverlay::instance->Cancel();
    PlayerAreaMaster::instance->SubmitWord();
    if (ConfirmOverlay::instance->Showing()) ConfirmOverlay::instance->Confirm();
    ASSERT_TRUE(vm::Engine::Get().StepUntil([&] { return seat->playerStats->currentMoney == 1; }, 600));
    vm::Engine::Get().Step(8);
    ShootAndCompare(renderer, "scoring_gain_in_flight");
    ASSERT_TRUE(WaitForBuy());
}
