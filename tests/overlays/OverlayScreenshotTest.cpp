// The overlays as the player sees them, drawn by the real renderer under the offscreen driver.
// The pictures are for a person to look at; only that they were written is checked.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "platform/Renderer.h"
#include "platform/Window.h"
#include "table/TableFixture.h"
#include "table_ui/JailCardOverlay.h"
#include "table_ui/TrashOverlay.h"
#include "table_ui/ZoomOverlay.h"

namespace fs = std::filesystem;

namespace {
// Reading the picture back shows that it is a decodable image and not merely a file. A failed
// ASSERT leaves only this helper, so the test goes on to its next picture.
void Shot(vm::Renderer& renderer, const char* name) {
    fs::path file = fs::absolute("screenshots") / name;
    std::string error;
    ASSERT_TRUE(renderer.Screenshot(file, &error)) << error;
    SDL_Surface* shot = IMG_Load(file.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_GT(shot->w, 0);
    SDL_FreeSurface(shot);
}
}  // namespace

// Opens the overlays one after another on the same table. Each of the first three is cancelled
// before the next opens, so borrowed cards are back in place when the next one takes them.
TEST_F(TableTest, ScreenshotsOfTheOverlays) {
    vm::Window window("Vellumark overlays", 1280, 720);
    vm::Renderer renderer(window);
    BaseCard* main = Make("J", CardThemes::Horror);
    Seat()->playerDeck->AddCard(main);
    Area().AddCard(main);
    Settle();

    // Null stands for an empty jail, and the callbacks do nothing because only the picture
    // matters.
    JailCardOverlay::instance->SetupOverlay(main, nullptr, Deck().GetAllDisplayedCards(), [](bool, BaseCard*) {}, [] {});
    Settle(120);
    BaseCard* picked = Deck().GetAllDisplayedCards().front();
    // Selecting a card first puts the enabled buttons into the picture.
    JailCardOverlay::instance->Clicked(picked);
    EXPECT_EQ(JailCardOverlay::instance->selectedCard, picked);
    EXPECT_TRUE(JailCardOverlay::instance->confirmButton->interactable);
    Settle(2);
    Shot(renderer, "overlay_jail.png");
    JailCardOverlay::instance->Cancel();
    Settle();

    TrashOverlay::instance->SetupOverlay([](BaseCard*) {}, [] {}, main, Seat()->handMaster->hand);
    Settle(120);
    Shot(renderer, "overlay_trash.png");
    TrashOverlay::instance->Cancel();
    Settle();

    // Asked without a card, so this picture shows the text form of the question.
    ConfirmOverlay::instance->SetupConfirm([] {}, nullptr, "You still have choices to make. Skip them?");
    Settle(10);
    Shot(renderer, "overlay_question.png");
    ConfirmOverlay::instance->Cancel();

    ZoomOverlay::instance->ZoomCard(Seat()->handMaster->hand.front());
    Settle(120);
    Shot(renderer, "overlay_zoom.png");
}
