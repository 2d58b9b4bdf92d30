/*
 * Tests a seat's cards: the turn-start draw, the reshuffle, buying, viewing the piles and clicking
 * the hand, plus the plain list shuffle. Table tests start from a fixed seed, mostly replace the
 * seat's cards with SetPiles, act through a button or method and then step the engine until it is
 * idle. At normal speed a reshuffle runs over fixed steps, so what is checked before StepUntilIdle
 * is the state in the middle of it; at Instant speed it is over when the click returns.
 */
#include <algorithm>
#include <set>

#include "TableFixture.h"
#include "cards/CardCatalogue.h"
#include "cards/StaticListShuffle.h"
#include "game/PresentationSpeed.h"

namespace {
// The number is part of the card ID and runs on across genres, so Names("Romance", 2, 35) gives
// Romance35 and Romance36; a wrong starting number names a card the catalogue does not have.
std::vector<std::string> Names(const char* prefix, int n, int from = 0) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) v.push_back(std::string(prefix) + std::to_string(from + i));
    return v;
}
}  // namespace

// Pile sizes before the turn-start click and what should follow. A reshuffle is expected when the
// draw pile holds fewer than five cards, and the hand is the smaller of five and both piles
// together: 1 and 2 give a hand of 3.
struct DrawCase {
    int deck;
    int discard;
    bool reshuffles;
    size_t hand;
};

class TurnStartDraw : public TableTest, public ::testing::WithParamInterface<DrawCase> {};

// The cards left in the draw pile stay on top: they are drawn first, then reshuffled ones.
TEST_P(TurnStartDraw, DrawsOrReshufflesFirst) {
    const DrawCase& c = GetParam();
    StartTable(21);
    PlayerBase* p = Current();
    // The two piles get different ID prefixes, so a drawn card shows which pile it came from. They
    // must be in place before the click, which draws the hand.
    SetPiles(p, Names("Adventure", c.deck), Names("Romance", c.discard, 35));
    vm::LogCapture log;
    tm->turnStartButton->Click();
    if (c.reshuffles && c.discard > 0) {
        // The reshuffle runs on the fixed step: nothing drawn yet.
        EXPECT_TRUE(p->playerDeck->Reshuffling());
        EXPECT_TRUE(p->handMaster->hand.empty());
    }
    StepUntilIdle();
    // Expected for an empty discard pile too: with 2 and 0 cards the reshuffle still runs and
    // finishes, it just adds nothing.
    EXPECT_EQ(log.Contains("Finished Shuffle"), c.reshuffles);
    ASSERT_EQ(p->handMaster->hand.size(), c.hand);
    // With 3 and 6 cards the first three in hand must be Adventure and the last two Romance.
    const size_t fromDeck = std::min<size_t>(static_cast<size_t>(c.deck), c.hand);
    for (size_t i = 0; i < c.hand; ++i) {
        const std::string& id = p->handMaster->hand[i]->ID;
        EXPECT_EQ(id.rfind(i < fromDeck ? "Adventure" : "Romance", 0), 0u) << i << " " << id;
    }
    if (c.reshuffles) {
        EXPECT_TRUE(p->playerDeck->discardList.empty());
    }
    EXPECT_EQ(p->playerDeck->deckList.size() + p->playerDeck->discardList.size() + p->handMaster->hand.size(),
              static_cast<size_t>(c.deck + c.discard));
    for (BaseCard* h : p->handMaster->hand) {
        EXPECT_FALSE(h->disableWild);  // drawn cards may be turned wild
        EXPECT_EQ(h->handHolder, p->handMaster->holder);
    }
}

INSTANTIATE_TEST_SUITE_P(Piles, TurnStartDraw,
                         ::testing::Values(DrawCase{3, 6, true, 5}, DrawCase{2, 0, true, 2}, DrawCase{5, 4, false, 5},
                                           DrawCase{4, 3, true, 5}, DrawCase{1, 2, true, 3},
                                           DrawCase{0, 0, true, 0}));

TEST_F(TableTest, ReshuffleRunsCallbacksQueuedMeanwhileInOrderAndKeepsCardsDiscardedMeanwhile) {
    StartTable(22);
    PlayerBase* p = gm->allPlayers[1];
    SetPiles(p, {"B0"}, Names("Mystery", 4, 70));
    std::vector<int> calls;
    p->playerDeck->ReShuffle([&] { calls.push_back(1); });
    vm::Engine::Get().Step(1);
    // This second request arrives while the first reshuffle is running. Its callback has to wait
    // as well and then run after the first one.
    p->playerDeck->ReShuffle([&] { calls.push_back(2); });
    // Discarded after the reshuffle has begun, so it must stay on the discard pile: the draw pile
    // ends with B0 and the four Mystery cards.
    BaseCard* late = Make("Horror105");
    p->playerDeck->AddCard(late);
    p->playerDeck->AddCardToDiscard(late);
    EXPECT_TRUE(calls.empty());
    StepUntilIdle();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(p->playerDeck->deckList.size(), 5u);
    EXPECT_EQ(p->playerDeck->deckList.front()->ID, "B0");
    EXPECT_EQ(p->playerDeck->discardList, (std::vector<BaseCard*>{late}));
}

TEST_F(TableTest, BuyingPutsTheCardOnTheDiscardPileAndAppliesBuyEffects) {
    StartTable(23);
    ClickTurnStart();
    PlayerBase* p = Current();
    BaseCard* bought = nullptr;
    p->EventCardBaught.Add([&](BaseCard* c) { bought = c; });
    // Adventure11 gives 2 prestige when bought.
    const CardTemplate* t = CardCatalogue::Main().Find("Adventure11");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->buyEffects.size(), 1u);
    BaseCard* c = table.cardPool->CreateCard(*t);
    const int before = p->playerStats->victoryPoints;
    p->playerDeck->BuyCard(c);
    EXPECT_EQ(bought, c);
    EXPECT_EQ(c->owner, p);
    EXPECT_EQ(p->playerDeck->discardList.back(), c);
    EXPECT_FALSE(p->handMaster->Contains(c));
    EXPECT_EQ(p->playerStats->victoryPoints, before + t->buyEffects[0].amount);
    EXPECT_EQ(logMaster->logList.back(), p->GetPlayerString() + "Bought " + c->GetCardString());
    EXPECT_TRUE(p->playerDeck->discardButton->interactable);

    vm::LogCapture log;
    p->playerDeck->BuyCard(c);
    EXPECT_TRUE(log.Contains("Card Already in Deck"));
    EXPECT_EQ(std::count(p->playerDeck->allCards.begin(), p->playerDeck->allCards.end(), c), 1);
}

struct ViewCase {
    PlayerPhases phase;
    bool emptyDeck;
    bool emptyDiscard;
    const char* deckMessage;     // nullptr: shown
    const char* discardMessage;  // nullptr: shown
};

class PileViews : public TableTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(PileViews, RefuseInEndAndScoreAndWhenEmpty) {
    const ViewCase& c = GetParam();
    StartTable(24);
    ClickTurnStart();
    PlayerBase* p = Current();
    SetPiles(p, c.emptyDeck ? std::vector<std::string>{} : std::vector<std::string>{"B0", "B1", "B2"},
             c.emptyDiscard ? std::vector<std::string>{} : std::vector<std::string>{"B3"});
    EXPECT_EQ(p->playerDeck->discardButton->interactable, !c.emptyDiscard);
    std::vector<std::string> shown;
    // Takes the place of the browser and records the title and card count, so an opened view reads
    // Deck:3 and a refused one leaves nothing.
    p->playerDeck->showCardBrowser = [&](const std::vector<BaseCard*>& cards, const std::string& title,
                                         std::function<void()>) {
        shown.push_back(title + ":" + std::to_string(cards.size()));
    };
    // Written directly instead of through ChangePhase, so no phase handling runs and the piles
    // stay as set above.
    p->currentPhase = c.phase;
    vm::LogCapture log;
    p->playerDeck->DisplayDeck();
    p->playerDeck->DisplayDiscard();
    std::vector<std::string> expected;
    if (c.deckMessage) {
        EXPECT_TRUE(log.Contains(c.deckMessage)) << c.deckMessage;
    } else {
        expected.push_back("Deck:3");
    }
    if (c.discardMessage) {
        EXPECT_TRUE(log.Contains(c.discardMessage)) << c.discardMessage;
    } else {
        expected.push_back("Discard:1");
    }
    EXPECT_EQ(shown, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, PileViews,
    ::testing::Values(ViewCase{PlayerPhases::Main, false, false, nullptr, nullptr},
                      ViewCase{PlayerPhases::End, false, false, "Blocked due to end of Turn", "Blocked due to end of Turn"},
                      ViewCase{PlayerPhases::Score, false, false, "Blocked due to Scoring", "Blocked due to Scoring"},
                      ViewCase{PlayerPhases::Buy, true, true, "Deck Empty", "Discard Empty"}));

TEST_F(TableTest, HandClicksOnlyMoveCardsInMainAndNeverLoseThem) {
    StartTable(25);
    ClickTurnStart();
    PlayerBase* p = Current();
    std::vector<BaseCard*> played;
    BaseCard* c = p->handMaster->hand.front();
    p->ChangePhase(PlayerPhases::Buy);
    // With this hook replaced, a played card is recorded instead of reaching the play area. The
    // click in Buy must leave the card in hand, while the same click in Main removes it.
    p->handMaster->addToPlayArea = [&](BaseCard* b) { played.push_back(b); };
    p->handMaster->Clicked(c);
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(p->handMaster->Contains(c));
    p->ChangePhase(PlayerPhases::Main);
    vm::LogCapture log;
    p->handMaster->Clicked(p->playerDeck->allCards.front() == c ? p->playerDeck->allCards.back()
                                                                : p->playerDeck->allCards.front());
    p->handMaster->Clicked(c);
    EXPECT_EQ(played, (std::vector<BaseCard*>{c}));
    EXPECT_FALSE(p->handMaster->Contains(c));
}

TEST(StaticListShuffleTest, DrawsOncePerRoundOverTheWholeLength) {
    for (int n : {0, 1, 2, 5, 9}) {
        std::vector<int> list(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) list[static_cast<size_t>(i)] = i;
        std::vector<int> expected = list;
        vm::Random::InitState(42);
        // Works out the expected order by hand. Each round draws over the whole length n, not the
        // shrinking remainder, and swaps with position m: for n = 5 there are four draws and m
        // runs 4, 3, 2, 1. Lists of 0 or 1 draw nothing.
        for (int m = n; m > 1;) {
            int k = vm::Random::Range(0, n);
            --m;
            std::swap(expected[static_cast<size_t>(k)], expected[static_cast<size_t>(m)]);
        }
        const auto after = vm::Random::GetState();
        vm::Random::InitState(42);
        StaticListShuffle::Shuffle(list);
        EXPECT_EQ(list, expected) << n;
        // Equal states show that the same draws were made. An extra one could leave this list
        // correct but would shift later random results in a seeded game.
        EXPECT_EQ(vm::Random::GetState(), after) << n;  // n - 1 draws, no more
    }
}

// Ending the turn while the turn-start reshuffle runs: the reshuffle still settles the cards, but
// the hand it was for is not drawn into the seat that no longer plays, and its next turn starts
// with an ordinary hand.
TEST_F(TableTest, TurnEndedDuringTheTurnStartReshuffleDrawsNoHandIntoTheEndedSeat) {
    StartTable(26);
    PlayerBase* p = Current();
    SetPiles(p, Names("Adventure", 2), Names("Romance", 6, 35));
    tm->turnStartButton->Click();
    ASSERT_TRUE(p->playerDeck->Reshuffling());
    ASSERT_TRUE(p->handMaster->hand.empty());
    EndTurnConfirmed();
    EXPECT_FALSE(p->playerDeck->Reshuffling());
    EXPECT_TRUE(p->handMaster->hand.empty());
    EXPECT_EQ(p->playerDeck->deckList.size() + p->playerDeck->discardList.size(), 8u);
    ASSERT_NE(Current(), p);
    ClickTurnStart();
    EndTurnConfirmed();
    ASSERT_EQ(Current(), p);
    ClickTurnStart();
    // Eight cards, less this hand of five, leave the three checked next.
    EXPECT_EQ(p->handMaster->hand.size(), 5u);
    EXPECT_EQ(p->playerDeck->deckList.size() + p->playerDeck->discardList.size(), 3u);
}

TEST_F(TableTest, InstantTableReshufflesAndDrawsTheHandWithinTheClick) {
    Presentation::speed = PresentationSpeed::Instant;
    StartTable(27);
    PlayerBase* p = Current();
    SetPiles(p, Names("Adventure", 3), Names("Romance", 6, 35));
    tm->turnStartButton->Click();
    // No step has run since the click: with Instant, the reshuffle and the draw finish inside
    // Click. Of 3 and 6 cards, five go to the hand and four stay in the draw pile.
    EXPECT_FALSE(p->playerDeck->Reshuffling());
    ASSERT_EQ(p->handMaster->hand.size(), 5u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(p->handMaster->hand[i]->ID.rfind("Adventure", 0), 0u);
    EXPECT_TRUE(p->playerDeck->discardList.empty());
    EXPECT_EQ(p->playerDeck->deckList.size(), 4u);
    // The end-of-turn pause keeps its place but passes the turn on at the next fixed step.
    tm->PlayerTurnEnd();
    ASSERT_TRUE(overlay->Showing());
    overlay->Confirm();
    EXPECT_TRUE(tm->PauseRunning());
    vm::Engine::Get().Step(2);
    EXPECT_NE(Current(), p);
    // The setting is shared by the process, so it goes back for the tests that follow.
    Presentation::speed = PresentationSpeed::Normal;
}
