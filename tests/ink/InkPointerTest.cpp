/*
 * Exercises selling ink and using the ink remover on the full table, through the on-screen button,
 * the confirmation panel and pointer taps. The remover tests share one path: a small known deck,
 * one card inked into the play area, then targeting switched on. From there targeting ends by
 * tapping the card, pressing again or changing phase, and the remover count shows whether the
 * remover was spent or returned.
 */
#include "game/InkManager.h"
#include "ink/InkFixture.h"
#include "platform/Label.h"
#include "table/TableFixture.h"
#include "table_ui/ConfirmOverlay.h"
#include "table_ui/TouchMaster.h"

namespace {

// Asking on the confirmation panel and aiming the remover with the pointer: scene "Main".
class InkTable : public InkTableOf<TableTest> {};

TEST_F(InkTable, SellingThreeInkAsksThenGivesOneCent) {
    Ink().inkCount = 3;
    EnterBuy(2);
    ASSERT_TRUE(Ink().sellInk->activeSelf());
    Ink().sellInk->Click();
    ConfirmOverlay& q = *ConfirmOverlay::instance;
    ASSERT_TRUE(q.Showing());
    EXPECT_EQ(q.topText->text, "Do you really want to sell 3 ink for 1 cent?");
    EXPECT_EQ(Ink().inkCount, 3);  // nothing before the answer
    q.confirmButton->Click();
    EXPECT_EQ(Ink().inkCount, 0);
    // The 2 given to EnterBuy plus the one cent from the sale.
    EXPECT_EQ(Seat()->playerStats->currentMoney, 3);
    EXPECT_FALSE(Ink().sellInk->activeSelf());
    EXPECT_TRUE(GameLogHas(Seat()->GetPlayerString() + ": Sold Ink!"));

    // With two left there is nothing to sell and nothing is asked.
    Ink().inkCount = 2;
    // Called directly because the button is already hidden at this point.
    Ink().SellInk();
    EXPECT_FALSE(q.Showing());
    EXPECT_EQ(Ink().inkCount, 2);
}

TEST_F(InkTable, RemoverCleansTheInkedCardBackIntoTheHand) {
    DeckOf("AB");
    Ink().inkCount = 1;
    Ink().inkRemoverCount = 1;
    Ink().UseInk();
    Settle();
    // Must hold before heldList[0] is read, as indexing an empty vector is undefined.
    ASSERT_EQ(Area().heldList.size(), 1u);
    BaseCard* c = Area().heldList[0];
    Area().Clicked(c);  // an inked card cannot be taken back
    EXPECT_EQ(Area().heldList, std::vector<BaseCard*>{c});
    ASSERT_TRUE(Ink().sellInk->activeSelf());

    // The button that sold ink in the buy phase starts the remover here. The count drops as soon
    // as targeting begins, before a card is chosen.
    Ink().sellInk->Click();
    EXPECT_TRUE(Ink().removerTargeting);
    EXPECT_EQ(Ink().inkRemoverCount, 0);
    EXPECT_TRUE(TouchMaster::instance->targeting);
    Settle(5);
    Pointer pointer;
    // The card that refused the plain click above now accepts a tap, because targeting is on.
    pointer.Tap(At(c));
    Settle();
    EXPECT_FALSE(Ink().removerTargeting);
    EXPECT_FALSE(c->inked);
    EXPECT_FALSE(c->HasMarker("ink"));
    EXPECT_TRUE(Area().heldList.empty());
    EXPECT_TRUE(Seat()->handMaster->Contains(c));
    EXPECT_TRUE(GameLogHas(Seat()->GetPlayerString() + " used Ink Remover"));
    EXPECT_FALSE(Ink().sellInk->activeSelf());
}

TEST_F(InkTable, PressingTheRemoverTwiceGivesItBack) {
    DeckOf("AB");
    Ink().inkCount = 1;
    Ink().inkRemoverCount = 1;
    Ink().UseInk();
    Settle();
    Ink().sellInk->Click();
    ASSERT_TRUE(Ink().removerTargeting);
    Ink().sellInk->Click();
    EXPECT_FALSE(Ink().removerTargeting);
    EXPECT_FALSE(TouchMaster::instance->targeting);
    EXPECT_EQ(Ink().inkRemoverCount, 1);
    EXPECT_TRUE(Area().heldList[0]->inked);

    // Without an inked card or without a remover the button does nothing.
    Ink().inkRemoverCount = 0;
    // Capture has to start before the call to catch its message. The card is still inked, so the
    // missing remover is what stops it.
    vm::LogCapture log;
    Ink().UseRemover();
    EXPECT_TRUE(log.Contains("No Remover"));
    EXPECT_FALSE(Ink().removerTargeting);
}

TEST_F(InkTable, SubmittingWhileTargetingCancelsIt) {
    DeckOf("AB");
    Ink().inkCount = 1;
    // Two removers make the outcome visible: UseRemover leaves 1, and a refund would bring it back
    // to 2.
    Ink().inkRemoverCount = 2;
    Ink().UseInk();
    Settle();
    Ink().UseRemover();
    ASSERT_TRUE(Ink().removerTargeting);
    Seat()->ChangePhase(PlayerPhases::Choices);
    EXPECT_FALSE(Ink().removerTargeting);
    EXPECT_FALSE(TouchMaster::instance->targeting);
    EXPECT_FALSE(Ink().buyInkBut->activeSelf());
    EXPECT_FALSE(Ink().sellInk->activeSelf());
    EXPECT_EQ(Ink().inkRemoverCount, 1);  // the one set aside is spent
}

}  // namespace
