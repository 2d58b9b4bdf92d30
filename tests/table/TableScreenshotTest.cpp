// The table as the player sees it, drawn by the real renderer under the offscreen driver.
#include "TableFixture.h"
#include "platform/Renderer.h"
#include "platform/Window.h"
#include "support/Screenshot.h"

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

    reference_image::ShootAndCompare(renderer, "table");
}
