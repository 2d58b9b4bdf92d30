/*
 * Exercises the cards that lie outside hand and deck: the seat's jail, the trash and the timeless
 * classics in play. Tests call the masters directly or press the table's buttons, then compare
 * lists, card state and what is drawn, since the three must agree. Where a refusal is expected,
 * the captured log tells which rule stopped the action. Phase and money are set up before the call
 * because the jail and the classics view decide by them.
 */
#include <algorithm>

#include "TableFixture.h"
#include "cards/PersistantImage.h"
#include "cards/TrashMaster.h"
#include "platform/Label.h"

namespace {
using T = CardThemes;

bool Has(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The jail holds one card. A second one pushes the first out of the game entirely, not back to the
// supply.
TEST_F(TableTest, JailingASecondCardRemovesTheFirstFromTheGame) {
    JailCardManager& jail = *Seat()->jailManager;
    BaseCard* first = Deck().GetAllDisplayedCards()[0];
    jail.AddCard(first);
    EXPECT_EQ(jail.currentCard, first);
    EXPECT_EQ(first->owner, Seat());
    EXPECT_EQ(first->GetPosition(), SaveCardPositions::Jail);  // saved games keep it in the jail
    // The jailed card names the seat as owner, yet it is not part of that seat's deck until
    // bought.
    EXPECT_FALSE(Seat()->playerDeck->Owns(first));
    EXPECT_TRUE(jail.jailImage->activeSelf());
    EXPECT_EQ(Deck().GetAllDisplayedCards().size(), 7u);  // refilled
    EXPECT_TRUE(GameLogHas(Seat()->GetPlayerString() + "Added Card: " + first->GetCardString() + "to Jail"));

    // Index 0 is read again after the refill, so this is a different card from `first`.
    BaseCard* second = Deck().GetAllDisplayedCards()[0];
    jail.AddCard(second);
    Settle();
    EXPECT_EQ(jail.currentCard, second);
    // The first card must be in neither the supply nor the swept IDs, and not findable among the
    // displayed cards, so it can't be drawn again.
    EXPECT_FALSE(Has(Deck().deckCards, first->ID));
    EXPECT_FALSE(Has(Deck().sweptCards, first->ID));
    EXPECT_FALSE(Has(Deck().sweptCards, second->ID));
    EXPECT_EQ(Deck().FindCard(first->ID), nullptr);
    EXPECT_FALSE(first->activeInHierarchy());
    EXPECT_EQ(Deck().GetAllDisplayedCards().size(), 7u);
}

// The outline follows two separate triggers, a change of money and entry into Buy, and both are
// checked.
TEST_F(TableTest, JailedCardIsOutlinedWhenTheSeatCanPayForIt) {
    JailCardManager& jail = *Seat()->jailManager;
    BaseCard* card = Make("J", T::Horror, 5);
    jail.AddCard(card);
    // The card costs 5: with 4 it stays plain, and the single coin added below reaches the price
    // exactly.
    EnterBuy(4);
    EXPECT_FALSE(card->cardImage->Outlined());
    Seat()->playerStats->AddMoney(1);
    EXPECT_TRUE(card->cardImage->Outlined());

    // Entering Buy with the money already there outlines it too.
    Seat()->ChangePhase(PlayerPhases::Main);
    // Cleared by hand so that the outline seen next can only come from entering Buy.
    card->cardImage->SetOutline(false);
    Seat()->ChangePhase(PlayerPhases::Buy);
    EXPECT_TRUE(card->cardImage->Outlined());
}

// A card bought from jail costs money and goes to the discard pile, but must not count as a
// purchase from the row, so sweeping stays possible afterwards.
TEST_F(TableTest, BuyingFromJailIsNotAnOfferRowPurchase) {
    SetRow({{6, T::Adventure}, {7, T::Horror}, {8, T::Mystery}, {6, T::Romance}, {2, T::Adventure}, {3, T::Horror}, {4, T::Mystery}});
    JailCardManager& jail = *Seat()->jailManager;
    BaseCard* card = Make("J", T::Horror, 5);
    jail.AddCard(card);
    int rowPurchases = 0;
    // Counts the row's purchase event, which must not fire for the jailed card.
    Deck().EventCardBought.Add([&](BaseCard*) { ++rowPurchases; });
    EnterBuy(10);
    // Sweeping has to be possible beforehand, or finding it possible after the purchase would
    // prove little.
    ASSERT_TRUE(Deck().canSweep);
    jail.DragClick(card);
    EXPECT_EQ(jail.currentCard, nullptr);
    EXPECT_TRUE(Seat()->playerDeck->IsInDiscard(card));
    // 10 coins less the price of 5.
    EXPECT_EQ(Seat()->playerStats->currentMoney, 5);
    EXPECT_EQ(rowPurchases, 0);
    EXPECT_FALSE(Deck().beforeCardBought);
    EXPECT_TRUE(Deck().canSweep);
    EXPECT_TRUE(Find<vm::Button>("SweepButton")->interactable);
}

// One click on the jail and its expected outcome. A null message means that the click is accepted
// and opens the question.
struct JailRefusal {
    bool jailed;
    PlayerPhases phase;
    int money;
    const char* message;
};

class JailClick : public TableTest, public ::testing::WithParamInterface<JailRefusal> {};

// The jail is always occupied; `jailed` chooses whether the click is for that card or for another
// one.
TEST_P(JailClick, ChecksInOrder) {
    const JailRefusal& c = GetParam();
    JailCardManager& jail = *Seat()->jailManager;
    BaseCard* jailed = Make("J", T::Horror, 5);
    jail.AddCard(jailed);
    BaseCard* card = c.jailed ? jailed : Make("K", T::Horror, 1);
    // Phase and money are written directly, without ChangePhase or AddMoney, so the row's values
    // are exactly what Clicked sees.
    Seat()->currentPhase = c.phase;
    Seat()->playerStats->currentMoney = c.money;
    vm::LogCapture log;
    jail.Clicked(card);
    if (c.message) {
        EXPECT_TRUE(log.Contains(c.message));
        EXPECT_FALSE(ConfirmOverlay::instance->Showing());
    } else {
        ASSERT_TRUE(ConfirmOverlay::instance->Showing());
        EXPECT_EQ(ConfirmOverlay::instance->topText->text, "Buy Card?");
        ConfirmOverlay::instance->Cancel();  // declined: back in its jail
        Settle();
        EXPECT_EQ(jail.currentCard, jailed);
        EXPECT_EQ(jailed->parent(), jail.handHolder);
    }
}

// Earlier rows also break the later rules, which fixes the order. The first fails on card, phase
// and money but must report the card; the second fails on phase and money but must report the
// phase. The last two stand on either side of the price: 4 is refused, 5 is enough.
INSTANTIATE_TEST_SUITE_P(Order, JailClick,
                         ::testing::Values(JailRefusal{false, PlayerPhases::Main, 0, "Card Not in Jail"},
                                           JailRefusal{true, PlayerPhases::Main, 0, "Not Buy Phase"},
                                           JailRefusal{true, PlayerPhases::Buy, 4, "Not Enough Money!"},
                                           JailRefusal{true, PlayerPhases::Buy, 5, nullptr}));

// The card leaves the hand first and is then trashed twice; the repeat must not list it again.
TEST_F(TableTest, TrashedCardsLeaveTheTableForGood) {
    TrashMaster& trash = *TrashMaster::instance;
    BaseCard* c = HandCard("Z");
    Seat()->handMaster->RemoveCard(c);
    trash.AddCard(c);
    trash.AddCard(c);
    EXPECT_EQ(trash.list.size(), 1u);
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_EQ(c->cardMas, nullptr);
}

// The strip has four tiles, so with six classics the counter reads "...2". Which classic sits on
// which tile matters when one leaves.
TEST_F(TableTest, SixClassicsShowFourTilesAndTheCounterTakingOneRefillsItsTile) {
    std::vector<BaseCard*> classics;
    for (const char* l : {"A", "B", "C", "D", "E", "F"}) {
        BaseCard* c = Make(l, T::Mystery, 4, true);
        Seat()->playerDeck->AddCard(c);
        Classics().AddPersistentCard(c);
        classics.push_back(c);
    }
    auto& tiles = Classics().persistantImage;
    ASSERT_EQ(tiles.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(tiles[i]->card, classics[i]);
        EXPECT_TRUE(tiles[i]->activeSelf());
        EXPECT_EQ(tiles[i]->letterText->text, classics[i]->letter);
    }
    EXPECT_EQ(Classics().perText->text, "...2");
    for (BaseCard* c : classics) {
        EXPECT_TRUE(c->persistantActive);
        EXPECT_TRUE(c->disableWild);
        EXPECT_TRUE(c->HasMarker(PersistentCardManager::OwnerMarker(Seat())));
    }
    // The sixth classic has no tile, so its position is that of the counter.
    EXPECT_EQ(Classics().GetCardPos(classics[5]), Classics().markerPos);

    // Taking a tiled classic into the word gives its tile to the first untiled one.
    Classics().Clicked(classics[1]);
    EXPECT_EQ(Area().heldList, std::vector<BaseCard*>{classics[1]});
    EXPECT_EQ(tiles[1]->card, classics[4]);
    EXPECT_EQ(Classics().perText->text, "...1");
    EXPECT_TRUE(classics[1]->persistantActive);

    // Tapped back out of the word during Main, it returns to play.
    Area().Clicked(classics[1]);
    // Back to six in play, so two are again without a tile.
    EXPECT_EQ(Classics().persistentList.size(), 6u);
    EXPECT_EQ(Classics().perText->text, "...2");
}

TEST_F(TableTest, AddingAClassicTwiceIsRefused) {
    BaseCard* c = Make("A", T::Mystery, 4, true);
    Classics().AddPersistentCard(c);
    // Capturing starts after the first add, so the message must come from the repeat.
    vm::LogCapture log;
    Classics().AddPersistentCard(c);
    EXPECT_TRUE(log.Contains("Card Already In Persistent List"));
    EXPECT_EQ(Classics().persistentList.size(), 1u);
}

// The seat is in Buy when the classic is tapped, so it must stay in the classics list and not
// reach the word.
TEST_F(TableTest, TappingAClassicOutsideMainLeavesItInPlay) {
    BaseCard* c = Make("A", T::Mystery, 4, true);
    Seat()->playerDeck->AddCard(c);
    Classics().AddPersistentCard(c);
    EnterBuy(0);
    vm::LogCapture log;
    Classics().Clicked(c);
    EXPECT_TRUE(log.Contains("Not in Main Phase"));
    EXPECT_EQ(Classics().persistentList, std::vector<BaseCard*>{c});
    EXPECT_TRUE(Area().heldList.empty());
}

// Covers the two locks of the view as well: BlockHide keeps an open view from closing, blockShow
// keeps a closed one from opening.
TEST_F(TableTest, ClassicsViewOpensAndItsCloseSwallowsTheNextRelease) {
    BaseCard* c = Make("A", T::Mystery, 4, true);
    Classics().AddPersistentCard(c);
    int opened = 0;
    Classics().PersisantViewOpened.Add([&] { ++opened; });
    Find<vm::Button>("ClassicsButton")->Click();
    EXPECT_TRUE(Classics().ViewOpen());
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(c->activeInHierarchy());

    Classics().BlockHide(true);
    // With hiding blocked, Cancel has no effect; the close button works only once the block is
    // lifted.
    Classics().Cancel();
    EXPECT_TRUE(Classics().ViewOpen());
    Classics().BlockHide(false);
    Find<vm::Button>("ClassicsClose")->Click();
    EXPECT_FALSE(Classics().ViewOpen());
    EXPECT_TRUE(TouchMaster::instance->eatUpClick);

    Classics().blockShow = true;
    Classics().ViewPersistantCards();
    EXPECT_FALSE(Classics().ViewOpen());
}
}  // namespace
