// The table as the player sees it, drawn by the real renderer under the offscreen driver.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "TableFixture.h"
#include "platform/Renderer.h"
#include "platform/Window.h"

namespace fs = std::filesystem;

TEST_F(TableTest, ScreenshotOfTheTableWithAWordLaidOut) {
    vm::Window window("Vellumark table", 1280, 720);
    vm::Renderer renderer(window);
    // Two hand cards into the play area, a timeless classic in play and a jailed card.
    auto hand = Seat()->handMaster->hand;
    ASSERT_GE(hand.size(), 2u);
    Seat()->handMaster->Clicked(hand[0]);
    Seat()->handMaster->Clicked(hand[1]);
    BaseCard* classic = Make("Q", CardThemes::Mystery, 4, true);
    Seat()->playerDeck->AddCard(classic);
    Classics().AddPersistentCard(classic);
    Seat()->jailManager->AddCard(Deck().GetAllDisplayedCards()[2]);
    Settle(120);

    fs::path file = fs::absolute("screenshots") / "table.png";
    std::string error;
    ASSERT_TRUE(renderer.Screenshot(file, &error)) << error;
    SDL_Surface* shot = IMG_Load(file.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_GT(shot->w, 0);
    SDL_FreeSurface(shot);
}
