/*
 * Exercises the offer row: when a sweep is allowed, how a card is bought by drag or by confirmed
 * click, how the row refills from the supply, and what save and load keep. Two parameterised
 * suites run one body over a table of cases, one for sweep rows and one for refused clicks; the
 * other tests each play a single scenario. Where exact costs or themes matter, SetRow comes before
 * EnterBuy, because the sweep allowance and the outlines are worked out as Buy begins. The supply
 * and the swept list hold card IDs, while the row holds card objects.
 */
#include <algorithm>

#include "TableFixture.h"

namespace {
using T = CardThemes;

// One row to judge. Each pair is a card's cost and theme, in row order, and the text is printed
// when an expectation fails.
struct SweepCase {
    const char* what;
    std::vector<std::pair<int, CardThemes>> row;
    bool allowed;
};

class SweepAllowance : public TableTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(SweepAllowance, IsDecidedWhenBuyBegins) {
    const SweepCase& c = GetParam();
    SetRow(c.row);
    auto* sweep = Find<vm::Button>("SweepButton");
    EXPECT_FALSE(sweep->interactable);  // not in Buy yet
    // One coin pays for none of the cards in these rows, the cheapest costing 2, so the result
    // depends on the row and not on the money.
    EnterBuy(1);
    EXPECT_EQ(Deck().canSweep, c.allowed) << c.what;
    EXPECT_EQ(sweep->interactable, c.allowed) << c.what;
}

// Either of two conditions is enough: four cards costing 6 or more, or four cards of one theme.
// The second row has 6, 7 and 8 but then a 5, so it stops at three. The last row has only three
// Mystery and three Romance, yet 6, 7, 8 and 9 make four dear cards and it passes.
INSTANTIATE_TEST_SUITE_P(
    Rows, SweepAllowance,
    ::testing::Values(
        SweepCase{"four cards of 6 or more",
                  {{6, T::Adventure}, {7, T::Horror}, {8, T::Mystery}, {6, T::Romance}, {2, T::Adventure}, {3, T::Horror}, {4, T::Mystery}},
                  true},
        SweepCase{"three dear cards",
                  {{6, T::Adventure}, {7, T::Horror}, {8, T::Mystery}, {5, T::Romance}, {2, T::Adventure}, {3, T::Horror}, {4, T::Mystery}},
                  false},
        SweepCase{"four Mystery cards",
                  {{2, T::Mystery}, {3, T::Mystery}, {4, T::Mystery}, {5, T::Mystery}, {2, T::Adventure}, {3, T::Horror}, {4, T::Romance}},
                  true},
        SweepCase{"three Mystery and three Romance",
                  {{2, T::Mystery}, {3, T::Mystery}, {4, T::Mystery}, {2, T::Romance}, {3, T::Romance}, {4, T::Romance}, {5, T::Adventure}},
                  false},
        SweepCase{"three and three, but four dear",
                  {{6, T::Mystery}, {7, T::Mystery}, {8, T::Mystery}, {9, T::Romance}, {3, T::Romance}, {4, T::Romance}, {5, T::Adventure}},
                  true}));

TEST_F(TableTest, NewGameFillsTheRowWithSevenSupplyCardsAndNoSweepLine) {
    EXPECT_EQ(Deck().GetAllDisplayedCards().size(), 7u);
    // Displayed cards have left the supply, so the supply plus the seven on show must equal the
    // full list.
    EXPECT_EQ(Deck().deckCards.size() + 7, Deck().allCards.size());
    EXPECT_FALSE(Deck().sweepTurn);  // cleared by the turn start
    EXPECT_FALSE(GameLogHas("Sweeped the Offer row"));
    for (BaseCard* c : Deck().GetAllDisplayedCards()) {
        EXPECT_NE(c->theme, CardThemes::Basic);
        EXPECT_EQ(c->cardMas, &Deck());
        EXPECT_TRUE(c->faceUp);
    }
}

TEST_F(TableTest, BuyingAnyCardEndsTheSweepForTheTurnButTheNextTurnMayAgain) {
    SetRow({{6, T::Adventure}, {7, T::Horror}, {8, T::Mystery}, {6, T::Romance}, {2, T::Adventure}, {3, T::Horror}, {4, T::Mystery}});
    EnterBuy(10);
    ASSERT_TRUE(Deck().canSweep);
    // Index 4 is the Adventure card costing 2, which leaves 10 - 2 = 8 coins.
    BaseCard* cheap = Deck().GetAllDisplayedCards()[4];
    // DragClick buys at once, without the confirmation that Clicked asks for.
    Deck().DragClick(cheap);
    EXPECT_TRUE(Deck().beforeCardBought);
    EXPECT_FALSE(Deck().canSweep);
    EXPECT_FALSE(Find<vm::Button>("SweepButton")->interactable);
    EXPECT_TRUE(Seat()->playerDeck->IsInDiscard(cheap));
    EXPECT_EQ(Seat()->playerStats->currentMoney, 8);
    EXPECT_EQ(Deck().GetAllDisplayedCards().size(), 7u);  // refilled

    Deck().TurnStart(Seat());
    EXPECT_FALSE(Deck().beforeCardBought);
    EXPECT_FALSE(Deck().sweepTurn);
}

TEST_F(TableTest, SweepSendsTheSevenIdsToTheSweptListAndTheyComeBackWhenTheSupplyRunsDry) {
    EnterBuy(0);
    std::vector<std::string> before;
    // The IDs are copied out because the swept cards can no longer be found on the table
    // afterwards.
    for (BaseCard* c : Deck().GetAllDisplayedCards()) before.push_back(c->ID);
    // Called directly rather than through the button, so this row need not meet the sweep
    // conditions.
    Deck().SweepDisplayed();
    EXPECT_EQ(Deck().sweptCards, before);
    EXPECT_TRUE(Deck().sweepTurn);
    EXPECT_TRUE(GameLogHas(Seat()->GetPlayerString() + "Sweeped the Offer row"));
    Settle();
    for (const std::string& id : before) EXPECT_EQ(Deck().FindCard(id), nullptr);

    // Run the supply dry: the next draw shuffles the swept IDs back in.
    Deck().deckCards.clear();
    // With the supply empty, DrawCard first moves the seven swept IDs into it and then takes one,
    // which leaves six and an empty swept list.
    BaseCard* drawn = Deck().DrawCard();
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(std::find(before.begin(), before.end(), drawn->ID) != before.end());
    EXPECT_TRUE(Deck().sweptCards.empty());
    EXPECT_EQ(Deck().deckCards.size(), 6u);
    EXPECT_TRUE(GameLogHas("Shuffled Discarded Cards into Deck"));
}

TEST_F(TableTest, AnEmptySupplyAndSweptListLeaveTheRowShort) {
    Deck().deckCards.clear();
    Deck().sweptCards.clear();
    vm::LogCapture log;
    BaseCard* first = Deck().GetAllDisplayedCards()[0];
    // Exactly the card's price, so the purchase goes through and only the refill fails: the row
    // drops from seven to six.
    EnterBuy(first->cost);
    Deck().DragClick(first);
    EXPECT_TRUE(log.Contains("Out of Card to Display"));
    EXPECT_EQ(Deck().GetAllDisplayedCards().size(), 6u);
    EXPECT_EQ(Deck().DrawCard(), nullptr);
    EXPECT_TRUE(log.Contains("No Cards Left in Deck"));
}

// The state before a click and the message it must log. A case may break several conditions at
// once, which shows which check comes first.
struct RefusalCase {
    const char* what;
    bool noClick;
    bool displayed;
    PlayerPhases phase;
    int money;
    const char* message;  // null: the confirmation is asked
};

class ClickRefusal : public TableTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ClickRefusal, ChecksInOrder) {
    const RefusalCase& c = GetParam();
    SetRow({{5, T::Adventure}, {2, T::Horror}, {3, T::Mystery}, {4, T::Romance}, {2, T::Adventure}, {3, T::Horror}, {4, T::Mystery}});
    // A card made here was never put in the row, so it stands for one that is not displayed.
    BaseCard* card = c.displayed ? Deck().GetAllDisplayedCards()[0] : Make("Q", T::Horror, 5);
    Seat()->playerStats->currentMoney = c.money;
    // The phase is assigned directly so that it can be combined freely with the money and click
    // settings of the case.
    Seat()->currentPhase = c.phase;
    Deck().noClick = c.noClick;
    vm::LogCapture log;
    Deck().Clicked(card);
    const bool asked = ConfirmOverlay::instance->Showing();
    if (c.message) {
        EXPECT_TRUE(log.Contains(c.message)) << c.what;
        EXPECT_FALSE(asked) << c.what;
        // The first failed check must end the click, so none of the other three messages may
        // appear.
        for (const char* other : {"No Click", "Card not Displayed", "Not Buy Phase", "Not Enought Money!"}) {
            if (std::string(other) != c.message) {
                EXPECT_FALSE(log.Contains(other)) << c.what << ": " << other;
            }
        }
    } else {
        EXPECT_TRUE(asked) << c.what;
        EXPECT_EQ(ConfirmOverlay::instance->topText->text, "Buy Card?");
        EXPECT_EQ(Deck().clickedCard, card);
    }
}

// The first case fails all four checks and must log only the first; each later case passes one
// more. The card costs 5, so 4 coins is one short and 5 is just enough.
INSTANTIATE_TEST_SUITE_P(
    Order, ClickRefusal,
    ::testing::Values(RefusalCase{"no click beats everything", true, false, PlayerPhases::Main, 0, "No Click"},
                      RefusalCase{"not displayed before phase", false, false, PlayerPhases::Main, 0, "Card not Displayed"},
                      RefusalCase{"phase before money", false, true, PlayerPhases::Main, 0, "Not Buy Phase"},
                      RefusalCase{"money", false, true, PlayerPhases::Buy, 4, "Not Enought Money!"},
                      RefusalCase{"enough money asks", false, true, PlayerPhases::Buy, 5, nullptr}));

TEST_F(TableTest, ConfirmingTheClickBuysDecliningPutsTheCardBack) {
    SetRow({{5, T::Adventure}, {2, T::Horror}, {3, T::Mystery}, {4, T::Romance}, {2, T::Adventure}, {3, T::Horror}, {4, T::Mystery}});
    EnterBuy(9);
    int bought = 0;
    Deck().EventCardBought.Add([&](BaseCard*) { ++bought; });
    BaseCard* card = Deck().GetAllDisplayedCards()[0];

    Deck().Clicked(card);
    ConfirmOverlay::instance->Cancel();
    Settle();
    // Declining must restore the holder, parent and scale, and must not fire the bought event. The
    // same card can then be clicked again.
    EXPECT_TRUE(Deck().handHolder->Contains(card));
    EXPECT_EQ(card->parent(), Deck().handHolder);
    EXPECT_EQ(card->localScale, Game_Single::Card_Scale);
    EXPECT_EQ(bought, 0);

    Deck().Clicked(card);
    ConfirmOverlay::instance->Confirm();
    Settle();
    EXPECT_EQ(bought, 1);
    EXPECT_TRUE(Seat()->playerDeck->IsInDiscard(card));
    // 9 coins less the cost of 5.
    EXPECT_EQ(Seat()->playerStats->currentMoney, 4);
    EXPECT_EQ(Deck().GetAllDisplayedCards().size(), 7u);
}

TEST_F(TableTest, OutlinesFollowTheMoneyOrTheAllowedList) {
    SetRow({{5, T::Adventure}, {2, T::Horror}, {3, T::Mystery}, {4, T::Romance}, {6, T::Adventure}, {7, T::Horror}, {8, T::Mystery}});
    EnterBuy(4);
    std::vector<bool> outlined;
    for (BaseCard* c : Deck().GetAllDisplayedCards()) outlined.push_back(c->cardImage->Outlined());
    // With 4 coins the costs 2, 3 and 4 are outlined; 5, 6, 7 and 8 are not.
    EXPECT_EQ(outlined, (std::vector<bool>{false, true, true, true, false, false, false}));

    // A filled allowed list replaces the money test: the card costing 8 is outlined although only
    // 4 coins are held, and the affordable ones lose their outline.
    Deck().allowedCardsToBuy = {Deck().GetAllDisplayedCards()[6]->ID};
    Deck().ShowOutlines();
    outlined.clear();
    for (BaseCard* c : Deck().GetAllDisplayedCards()) outlined.push_back(c->cardImage->Outlined());
    EXPECT_EQ(outlined, (std::vector<bool>{false, false, false, false, false, false, true}));

    Deck().TurnStart(Seat());
    for (BaseCard* c : Deck().GetAllDisplayedCards()) EXPECT_FALSE(c->cardImage->Outlined());
}

TEST_F(TableTest, SaveAndLoadKeepRowSupplyAndSweptList) {
    Deck().sweptCards = {"Adventure0"};
    SaveDeck save = Deck().GetSave();
    ASSERT_EQ(save.cards.size(), 7u);
    for (const SaveCard& c : save.cards) EXPECT_EQ(c.pos, SaveCardPositions::Hand);

    // Empties the row and, below, swaps the supply for a dummy ID, so that the comparison can
    // succeed only if Load puts both back.
    for (BaseCard* c : Deck().GetAllDisplayedCards()) {
        Deck().RemoveCard(c);
        CardPool::instance->DestroyCard(c);
    }
    Deck().deckCards = {"x"};
    Deck().Load(save);
    SaveDeck again = Deck().GetSave();
    EXPECT_EQ(again, save);
    EXPECT_EQ(Deck().cards.size(), 7u);
}
}  // namespace
