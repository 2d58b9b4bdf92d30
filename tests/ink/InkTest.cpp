/*
 * Drives a player's ink and ink remover through a rules table and checks the counters, the two
 * buttons, the log and the events that result. A parameterised test sets phases and counts against
 * the expected look of the buttons, and the other tests follow whole actions: buying, inking a
 * drawn card, being refused, gaining, saving. Counts are mostly written straight into the fields,
 * so the labels are read only after UpdateText, a phase change or Load has refreshed them. UseInk
 * moves cards over time, so Settle has to run before its outcome is checked.
 */
#include "game/InkManager.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "ink/InkFixture.h"
#include "support/RulesTableFixture.h"

namespace {

class InkTable : public InkTableOf<TwoPeopleRulesTable> {};

// Which button shows with which look, by phase and counts.
struct ButtonCase {
    // The inputs of a case: the phase to enter, the counts to write, and the money, which matters
    // in Buy alone.
    PlayerPhases phase;
    int ink, remover, money;
    // True when a card that was really inked must already lie in the area before the buttons are
    // looked at.
    bool inkedInArea;
    // first and firstLook describe buyInkBut, second and secondLook describe sellInk. The caption
    // is compared even for a hidden button, so a case must name it either way.
    bool first;
    const char* firstLook;
    bool second;
    const char* secondLook;
};

class InkButtons : public InkTable, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(InkButtons, FollowPhaseAndCounts) {
    const ButtonCase& k = GetParam();
    // This runs before the case's counts are written: UseInk spends an ink, so one is provided for
    // it, and the wanted counts then overwrite what is left.
    if (k.inkedInArea) {
        DeckOf("AB");
        Ink().inkCount = 1;
        Ink().UseInk();
        Settle();
        ASSERT_EQ(Area().heldList.size(), 1u);
    }
    Ink().inkCount = k.ink;
    Ink().inkRemoverCount = k.remover;
    // Buy goes through EnterBuy because the buy button also depends on money; the other phases
    // need no more than the change itself.
    if (k.phase == PlayerPhases::Buy) {
        EnterBuy(k.money);
    } else {
        Seat()->ChangePhase(k.phase);
    }
    // The counts were written past the manager's own methods, so the labels and buttons have to be
    // refreshed by hand.
    Ink().UpdateText();
    EXPECT_EQ(Ink().buyInkBut->activeSelf(), k.first);
    EXPECT_EQ(Ink().buyInkBut->Text(), k.firstLook);
    EXPECT_EQ(Ink().sellInk->activeSelf(), k.second);
    EXPECT_EQ(Ink().sellInk->Text(), k.secondLook);
    EXPECT_EQ(Ink().inkText->text, std::to_string(k.ink));
    EXPECT_EQ(Ink().removerText->text, std::to_string(k.remover));
}

// In Main the second button needs both a remover and an inked card in the area: one remover
// without a card hides it, and so does a card with no remover. In Buy, selling shows at 3 and 5
// ink but not at 2, and buying shows with 1 money but not with 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, InkButtons,
    ::testing::Values(ButtonCase{PlayerPhases::Main, 1, 1, 0, false, true, "Use Ink", false, "Use Remover"},
                      ButtonCase{PlayerPhases::Main, 0, 1, 0, true, false, "Use Ink", true, "Use Remover"},
                      ButtonCase{PlayerPhases::Main, 2, 0, 0, true, true, "Use Ink", false, "Use Remover"},
                      ButtonCase{PlayerPhases::Buy, 3, 0, 1, false, true, "Buy Ink", true, "Sell Ink"},
                      ButtonCase{PlayerPhases::Buy, 2, 0, 1, false, true, "Buy Ink", false, "Sell Ink"},
                      ButtonCase{PlayerPhases::Buy, 5, 0, 0, false, false, "Buy Ink", true, "Sell Ink"}),
    [](const ::testing::TestParamInfo<ButtonCase>& p) { return "Case" + std::to_string(p.index); });

TEST_F(InkTable, EndHidesCountersAndButtons) {
    // Four ink would bring out a button in Main or Buy, so finding everything hidden is the work
    // of the End phase.
    Ink().inkCount = 4;
    Seat()->ChangePhase(PlayerPhases::End);
    for (vm::Node* n : std::vector<vm::Node*>{Ink().buyInkBut, Ink().sellInk, Ink().inkText, Ink().removerText,
                                              Ink().inkImg, Ink().removerImg})
        EXPECT_FALSE(n->activeSelf()) << n->name;
}

TEST_F(InkTable, BuyingInkWithTheLastCentEndsTheTurn) {
    PlayerBase* s = Seat();
    EnterBuy(1);
    int bought = 0;
    // The handler captures a local by reference, so the event must not fire after this test has
    // returned.
    Ink().InkBoughtEvent.Add([&] { ++bought; });
    Ink().buyInkBut->Click();
    EXPECT_EQ(s->inkManager->inkCount, 1);
    EXPECT_EQ(s->playerStats->currentMoney, 0);
    EXPECT_EQ(bought, 1);
    EXPECT_TRUE(GameLogHas(s->GetPlayerString() + " bought Ink"));
    EXPECT_TRUE(GameLogHas(s->GetPlayerString() + " got Ink"));
    // The test never asks for this phase change; spending the last money brings it about.
    EXPECT_EQ(s->currentPhase, PlayerPhases::End);
}

TEST_F(InkTable, InkWithAnEmptyDrawPileReshufflesFirstThenInksIntoTheWord) {
    // The second argument puts the three cards in the discard pile, which leaves the draw pile
    // empty, as the next line makes sure.
    auto cards = DeckOf("ABC", true);
    ASSERT_TRUE(Seat()->playerDeck->deckList.empty());
    Ink().inkCount = 2;
    Ink().UpdateText();
    int used = 0;
    Ink().UseInkEvent.Add([&] { ++used; });
    Ink().buyInkBut->Click();
    EXPECT_FALSE(Ink().buyInkBut->interactable);  // until the draw is done
    EXPECT_TRUE(Area().heldList.empty());
    // The reshuffle and the draw both have to finish, so Settle gets an explicit amount instead of
    // its default.
    Settle(200);
    ASSERT_EQ(Area().heldList.size(), 1u);
    // The test does not assume which letter comes up after the reshuffle, so the expected log line
    // is built from the card found here.
    BaseCard* inked = Area().heldList[0];
    EXPECT_TRUE(inked->inked);
    EXPECT_TRUE(inked->HasMarker("ink"));
    EXPECT_EQ(used, 1);
    EXPECT_EQ(Ink().inkCount, 1);
    // Three cards went back into the draw pile and one was drawn, which leaves two there and none
    // discarded.
    EXPECT_EQ(Seat()->playerDeck->deckList.size(), 2u);
    EXPECT_TRUE(Seat()->playerDeck->discardList.empty());
    EXPECT_TRUE(Ink().buyInkBut->interactable);
    EXPECT_TRUE(GameLogHas(Seat()->GetPlayerString() + " used Ink on Card: " + inked->GetCardString()));
}

TEST_F(InkTable, InkRefusalsLeaveEverythingAsItWas) {
    struct Case {
        const char* what;
        PlayerPhases phase;
        int ink;
        bool emptyPiles;
        const char* diagnostic;
    };
    // Each case breaks one condition and meets the others: Buy has 2 ink and cards, the empty
    // piles come with 2 ink in Main. A null diagnostic means that no message is checked.
    for (const Case& k : {Case{"outside Main", PlayerPhases::Buy, 2, false, "Not in Main Phase"},
                          Case{"no ink", PlayerPhases::Main, 0, false, "No Ink"},
                          Case{"nothing left to draw", PlayerPhases::Main, 2, true, nullptr}}) {
        if (k.emptyPiles)
            DeckOf("");
        else
            DeckOf("AB");
        Seat()->ChangePhase(k.phase);
        Ink().inkCount = k.ink;
        // Created inside the loop, so a message from an earlier case cannot satisfy a later one.
        vm::LogCapture log;
        Ink().UseInk();
        Settle();
        EXPECT_TRUE(Area().heldList.empty()) << k.what;
        EXPECT_EQ(Ink().inkCount, k.ink) << k.what;
        // Using ink disables the button until the draw is done, so a refusal must not leave it
        // disabled.
        EXPECT_TRUE(Ink().buyInkBut->interactable) << k.what;
        if (k.diagnostic) {
            EXPECT_TRUE(log.Contains(k.diagnostic)) << k.what;
        }
    }
}

TEST_F(InkTable, GainsCountAndSaveRoundTrips) {
    int gained = 0, removers = 0;
    // The ink's events are the thread's: the counters leave them with the test.
    struct Listening {
        // Declared after the counters, this object is destroyed before them, also when the test
        // leaves early, so no handler outlives the locals it refers to.
        ~Listening() {
            InkManager::InkBaughtEvent.RemoveTarget(this);
            InkManager::RemoverGotEvent.RemoveTarget(this);
        }
    } listening;
    // The address of listening is the target under which the destructor finds and removes the
    // handler.
    InkManager::InkBaughtEvent.Add([&](int n) { gained += n; }, &listening, "Count");
    InkManager::RemoverGotEvent.Add([&](int n) { removers += n; }, &listening, "Count");
    Ink().AddInk(2);
    Ink().AddInkRemover(1);
    // Two ink are held and five are taken, so the count has to stop at 0 instead of reaching -3.
    Ink().RemoveInk(5);
    EXPECT_EQ(Ink().inkCount, 0);  // never below zero
    EXPECT_EQ(gained, 1);          // one per gain, whatever its size
    EXPECT_EQ(removers, 1);
    EXPECT_TRUE(GameLogHas(Seat()->GetPlayerString() + " got Ink Remover"));
    Ink().inkCount = 4;
    SaveInk s = Ink().GetSave();
    // The record holds ink first and removers second: 4 was written just above, and 1 is left from
    // AddInkRemover.
    EXPECT_EQ(s, (SaveInk{4, 1}));
    Ink().Load(SaveInk{7, 2});
    EXPECT_EQ(Ink().inkCount, 7);
    // Load refreshes the labels itself; no UpdateText is called here.
    EXPECT_EQ(Ink().inkText->text, "7");
    EXPECT_EQ(Ink().removerText->text, "2");
}

}  // namespace
