// The overlays as the player sees them, drawn by the real renderer under the offscreen driver and
// compared with their reference pictures.
#include "platform/Renderer.h"
#include "platform/Window.h"
#include "support/Screenshot.h"
#include "table/TableFixture.h"
#include "table_ui/JailCardOverlay.h"
#include "table_ui/TrashOverlay.h"
#include "table_ui/ZoomOverlay.h"

using reference_image::ShootAndCompare;

// Opens the jail, trash, question and zoom overlays in turn on one table and compares a rendered
// picture of each with its reference. Each overlay is given frames to settle before its picture,
// and the first three are cancelled afterwards so that they do not show in the next.
TEST_F(TableTest, ScreenshotsOfTheOverlays) {
    vm::Window window("Vellumark overlays", 1280, 720);
    vm::Renderer renderer(window);
    BaseCard* main = Make("J", CardThemes::Horror);
    Seat()->playerDeck->AddCard(main);
    Area().AddCard(main);
    Settle();

    JailCardOverlay::instance->SetupOverlay(main, nullptr, Deck().GetAllDisplayedCards(), [](bool, BaseCard*) {}, [] {});
    Settle(120);
    // Taken from the same displayed cards that were offered to the overlay, so it is a valid
    // choice.
    BaseCard* picked = Deck().GetAllDisplayedCards().front();
    JailCardOverlay::instance->Clicked(picked);
    EXPECT_EQ(JailCardOverlay::instance->selectedCard, picked);
    EXPECT_TRUE(JailCardOverlay::instance->confirmButton->interactable);
    // Lets the selection reach the drawn state before the picture is taken.
    Settle(2);
    ShootAndCompare(renderer, "overlay_jail");
    JailCardOverlay::instance->Cancel();
    Settle();

    TrashOverlay::instance->SetupOverlay([](BaseCard*) {}, [] {}, main, Seat()->handMaster->hand);
    Settle(120);
    ShootAndCompare(renderer, "overlay_trash");
    TrashOverlay::instance->Cancel();
    Settle();

    ConfirmOverlay::instance->SetupConfirm([] {}, nullptr, "You still have choices to make. Skip them?");
    Settle(10);
    ShootAndCompare(renderer, "overlay_question");
    ConfirmOverlay::instance->Cancel();

    ZoomOverlay::instance->ZoomCard(Seat()->handMaster->hand.front());
    Settle(120);
    ShootAndCompare(renderer, "overlay_zoom");
}
