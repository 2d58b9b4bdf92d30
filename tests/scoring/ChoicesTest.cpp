/*
 * Plays words up to the Choices phase, clicks their cards, answers the overlay that opens and
 * checks what changes at the click and what waits for scoring. A test seats the players, builds
 * cards and submits a word before it touches a card. The overlays object keeps the kind, cards and
 * count of what was opened, and its pick and confirm calls answer the overlay last shown, so the
 * kind is asserted before the answer is given. Where gains matter, FinishAndScore then ends the
 * phase with the remaining choices skipped. Romance tests also step the engine, because their
 * overlay may have to wait for a reshuffle.
 */
#include "ScoringFixture.h"

// The Choices phase: what each choice does at once, skipping, the menu, previews, ending the turn.

struct SacrificeCase {
    // Becomes the end of the generated test's name, so it must be unique in the list and use only
    // letters, digits and underscores.
    const char* name;
    // Each toggle flips the mark: an odd number ends marked, an even one unmarked.
    int toggles;
    int money;
    // One flag for three checks: the card is gone from its owner's deck, gone from the row and
    // inactive.
    bool leaves;
};

class SacrificeTest : public ScoringTest, public ::testing::WithParamInterface<SacrificeCase> {};

TEST_P(SacrificeTest, MarkedSacrificeGainsAndLeavesOnceAfterScoring) {
    const SacrificeCase& k = GetParam();
    Seats(2);
    BaseCard* sac = Card("SacMoney3");
    sac->gainEffects.emplace_back(CardEffectEnum::SacMoney, 1);  // two sacrifices: the card leaves once
    Submit({sac, Card("Plain")});
    for (int i = 0; i < k.toggles; ++i) {
        choices->Clicked(sac);
        ASSERT_EQ(overlays.lastKind, "menu");
        overlays.pickLine(0);
        ASSERT_EQ(overlays.lastKind, "one");
        // The question follows the current mark. With i = 0 nothing is marked and the text offers
        // the sacrifice; with i = 1 it offers to take it back.
        EXPECT_EQ(overlays.helpText, i % 2 == 0 ? "Remove this card from your deck to gain 3 Cents."
                                                : "Dont remove this card from your deck to gain3 Cents");
        overlays.confirm();
        // Confirming changes only the marker and the preview. For two toggles they go to set and
        // 3, then to cleared and 0.
        EXPECT_EQ(sac->HasMarker(CardChoiceMaster::TrashCanMarker), i % 2 == 0);
        EXPECT_EQ(choices->previewMoney, i % 2 == 0 ? 3 : 0);
        // The menu reopens for the other sacrifice; leave it.
        if (overlays.lastKind == "menu") overlays.cancel();
    }
    // Still in the word while the gains are applied.
    EXPECT_TRUE(Me()->playerDeck->Owns(sac));
    // After one toggle the result is 3 and not 4: the added sacrifice worth 1 was never marked, so
    // it pays nothing.
    FinishAndScore();
    EXPECT_EQ(Money(), k.money);
    EXPECT_EQ(Me()->playerDeck->Owns(sac), !k.leaves);
    EXPECT_EQ(playRow->Contains(sac), !k.leaves);
    EXPECT_EQ(sac->activeInHierarchy(), !k.leaves);
}

INSTANTIATE_TEST_SUITE_P(Cases, SacrificeTest,
                         ::testing::Values(SacrificeCase{"Untouched", 0, 0, false}, SacrificeCase{"Marked", 1, 3, true},
                                           SacrificeCase{"MarkedThenUnmarked", 2, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The draw pile holds one card and the overlay needs three, so the four discards are shuffled in
// first.
TEST_F(ScoringTest, RomanceWithOneCardInDrawPileReshufflesFirst) {
    Seats(2);
    PlayerDeck* deck = Me()->playerDeck.get();
    BaseCard* top = Card("Plain");
    // Put in before the reshuffle, this card must still come first afterwards; the shuffled
    // discards go beneath it.
    deck->AddCardToDeck(top);
    for (int i = 0; i < 4; ++i) deck->AddCardToDiscard(Card("Coin1"));
    BaseCard* romance = Card("RomSpecial");
    Submit({romance});
    choices->Clicked(romance);
    EXPECT_EQ(overlays.opened, 0);  // waits for the reshuffle
    choices->Clicked(romance);      // touched again meanwhile
    ASSERT_TRUE(vm::Engine::Get().StepUntil([&] { return overlays.opened > 0; }, 600));
    // The extra steps give a second overlay, caused by the second click, time to appear. Without
    // them the count of one could be read too early.
    vm::Engine::Get().Step(5);
    EXPECT_EQ(overlays.opened, 1);
    ASSERT_EQ(overlays.lastKind, "romance");
    ASSERT_EQ(overlays.cards.size(), 3u);
    EXPECT_EQ(overlays.cards[0], top);  // the next cards to be drawn
    // 1 card plus 4 discards makes 5, so looking at the top three takes nothing out of the pile.
    EXPECT_EQ(deck->deckList.size(), 5u);
    // Closed without a discard: still open.
    overlays.pickBool(false);
    EXPECT_FALSE(choices->CheckAllChoicesMade());
    EXPECT_TRUE(romance->cardImage->Outlined());
    // With five cards in the pile no reshuffle is needed, so this click opens the overlay at once
    // and it can be answered without stepping.
    choices->Clicked(romance);
    overlays.pickBool(true);
    EXPECT_TRUE(choices->CheckAllChoicesMade());
    FinishAndScore();
}

// A card trashed from the discard pile while a romance reshuffle runs stays trashed: the reshuffle
// moves only cards still in the discard pile.
TEST_F(ScoringTest, CardTrashedFromTheDiscardPileDuringARomanceReshuffleNeverReachesTheDrawPile) {
    Seats(2);
    PlayerDeck* deck = Me()->playerDeck.get();
    // A single card in the draw pile is what makes the romance start a reshuffle.
    deck->AddCardToDeck(Card("Plain"));
    BaseCard* doomed = Card("Coin2");
    deck->AddCardToDiscard(doomed);
    for (int i = 0; i < 3; ++i) deck->AddCardToDiscard(Card("Coin1"));
    BaseCard* romance = Card("RomSpecial");
    BaseCard* trasher = Card("Trasher");
    Submit({romance, trasher});
    choices->Clicked(romance);
    // The trash has to fall inside the reshuffle. Had it already ended, the doomed card would have
    // left the discard pile and the case would not be tested.
    ASSERT_TRUE(deck->Reshuffling());
    choices->Clicked(trasher);
    ASSERT_EQ(overlays.lastKind, "trash");
    overlays.pickCard(doomed);
    ASSERT_TRUE(vm::Engine::Get().StepUntil([&] { return !deck->Reshuffling(); }, 600));
    EXPECT_FALSE(deck->IsInDeck(doomed));
    EXPECT_FALSE(deck->IsInDiscard(doomed));
    EXPECT_FALSE(deck->Owns(doomed));
    // 1 card plus the 3 coins; a fifth would be the trashed card coming back.
    EXPECT_EQ(deck->deckList.size(), 4u);
    EXPECT_TRUE(deck->discardList.empty());
    // Checks the pile against ownership, so a card that stayed in the list after being trashed
    // would show up here too.
    for (BaseCard* c : deck->deckList) EXPECT_TRUE(deck->Owns(c));
}

// Two ways for the pending romance to lose its turn while the reshuffle is still running.
struct LateRomanceCase {
    const char* name;
    bool endTurn;  // otherwise the word is taken back (Undo returns the seat to Main)
};

class LateRomance : public ScoringTest, public ::testing::WithParamInterface<LateRomanceCase> {};

// The overlay would show the top of the deck to whoever holds the device by then.
TEST_P(LateRomance, OverlayStaysShutWhenTheChoiceNoLongerApplies) {
    Seats(2);
    PlayerDeck* deck = Me()->playerDeck.get();
    deck->AddCardToDeck(Card("Plain"));
    for (int i = 0; i < 4; ++i) deck->AddCardToDiscard(Card("Coin1"));
    BaseCard* romance = Card("RomSpecial");
    Submit({romance});
    choices->Clicked(romance);
    // The overlay must still be pending here, or the change of phase below would come too late to
    // matter.
    ASSERT_TRUE(deck->Reshuffling());
    if (GetParam().endTurn)
        tm->BypassPlayerTurnEnd();
    else
        Me()->ChangePhase(PlayerPhases::Main);
    vm::LogCapture log;
    ASSERT_TRUE(vm::Engine::Get().StepUntil([&] { return !deck->Reshuffling(); }, 600));
    // An overlay that opened shortly after the reshuffle would be missed without these steps.
    vm::Engine::Get().Step(5);
    EXPECT_EQ(overlays.opened, 0);
    EXPECT_TRUE(log.Contains("CardChoiceMaster: romance no longer applies"));
}

INSTANTIATE_TEST_SUITE_P(Cases, LateRomance,
                         ::testing::Values(LateRomanceCase{"TurnEnded", true}, LateRomanceCase{"WordTakenBack", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// With nothing to draw or reshuffle the overlay must still open, with an empty list, so that the
// choice does not hang.
TEST_F(ScoringTest, RomanceWithEmptyPilesStillOpensAndReportsNothing) {
    Seats(2);
    BaseCard* romance = Card("RomSpecial");
    Submit({romance});
    choices->Clicked(romance);
    ASSERT_TRUE(vm::Engine::Get().StepUntil([&] { return overlays.opened > 0; }, 600));
    EXPECT_TRUE(overlays.cards.empty());
}

TEST_F(ScoringTest, SkippedChoicesGainNothing) {
    Seats(2);
    Me()->playerDeck->AddCardToDiscard(Card("Plain"));  // something to trash
    BaseCard* orCard = Card("CoinOrPrest");
    BaseCard* trasher = Card("Trasher");
    BaseCard* sac = Card("SacMoney3");
    BaseCard* dbl = Card("Doubler");
    BaseCard* coin = Card("Coin1");
    Submit({orCard, trasher, sac, dbl, coin});
    EXPECT_FALSE(choices->CheckAllChoicesMade());
    // The outline shows that all four cards really offer a choice. Without this check the zero
    // gains below could come from cards that had nothing to skip.
    for (BaseCard* c : {orCard, trasher, sac, dbl}) EXPECT_TRUE(c->cardImage->Outlined());
    FinishAndScore();
    EXPECT_EQ(Money(), 1);  // only the plain coin, not doubled
    EXPECT_EQ(Prestige(), 0);
    EXPECT_TRUE(Me()->playerDeck->Owns(sac));
    // The card laid out for trashing is still there, so the skipped trash picked nothing by
    // itself.
    EXPECT_EQ(Me()->playerDeck->discardList.size(), 1u);
    for (BaseCard* c : {orCard, trasher, sac, dbl}) EXPECT_FALSE(c->cardImage->Outlined());
}

TEST_F(ScoringTest, TrashRemovesThePickedCardAndGainsItsCoinWhenApplied) {
    Seats(2);
    BaseCard* old = Card("Plain");
    Me()->playerDeck->AddCardToDiscard(old);
    BaseCard* inHand = Card("Coin1");
    Me()->handMaster->AddCard(inHand);
    BaseCard* trasher = Card("Trasher");
    Submit({trasher});
    choices->Clicked(trasher);
    ASSERT_EQ(overlays.lastKind, "trash");
    EXPECT_EQ(overlays.cards, (std::vector<BaseCard*>{old, inHand}));  // discard pile, then hand
    overlays.pickCard(inHand);
    // The card leaves the hand and the deck, and the log line is written, at the pick itself. Only
    // the coin waits: money is 0 here and 1 after scoring.
    EXPECT_FALSE(Me()->handMaster->Contains(inHand));
    EXPECT_FALSE(Me()->playerDeck->Owns(inHand));
    EXPECT_EQ(LogCount("P0  Trashed (A) Basic "), 1u);
    EXPECT_EQ(Money(), 0);
    FinishAndScore();
    EXPECT_EQ(Money(), 1);
}

// A wild card cannot be doubled, so a doubling card between two of them has no target and must not
// hold the turn in Choices.
TEST_F(ScoringTest, DoublingWithOnlyWildNeighboursOffersNothing) {
    Seats(2);
    BaseCard* dbl = Card("Doubler");
    Submit({Card("Coin1", nullptr, true), dbl, Card("Coin1", nullptr, true)});
    EXPECT_FALSE(dbl->cardImage->Outlined());
    // Tested as "not Choices" because the word has already moved on and its scoring may still be
    // running.
    EXPECT_NE(Me()->currentPhase, PlayerPhases::Choices);
    WaitForBuy();
}

TEST_F(ScoringTest, MenuReopensUntilEveryEffectOfTheCardIsMade) {
    Seats(2);
    BaseCard* both = Card("OrDoubler");
    BaseCard* coin = Card("Coin1");
    Submit({both, coin});
    choices->Clicked(both);
    ASSERT_EQ(overlays.lastKind, "menu");
    // One line for each effect that needs a choice, the double before the or-effect.
    ASSERT_EQ(overlays.menu.size(), 2u);
    EXPECT_EQ(overlays.menu[0]->Kind(), CardEffectEnum::Double);
    EXPECT_TRUE(overlays.menu[1]->orEffect);
    overlays.pickLine(1);
    ASSERT_EQ(overlays.lastKind, "or");
    overlays.pickBool(true);
    ASSERT_EQ(overlays.lastKind, "menu");  // the double is still to be made
    overlays.pickLine(0);
    ASSERT_EQ(overlays.lastKind, "adjacent");
    EXPECT_EQ(overlays.text, "Select a Card to Double");
    // The overlay's last kind stays readable after it is answered, so only the count can show that
    // no new one was opened.
    const int opened = overlays.opened;
    overlays.pickCard(coin);
    EXPECT_EQ(overlays.opened, opened);  // all made: no menu again
    EXPECT_TRUE(choices->CheckAllChoicesMade());
    // The or-choice may still be changed; the last pick counts.
    choices->Clicked(both);
    // The double is settled, which leaves one line that can be picked, so the click skips the
    // menu.
    ASSERT_EQ(overlays.lastKind, "or");
    overlays.pickBool(false);
    // The coin worth 1 counts 2 after the double. The second option adds 1 prestige, and the gain
    // of the first answer must be gone from the preview.
    EXPECT_EQ(choices->previewMoney, 2 /* doubled coin */);
    EXPECT_EQ(choices->previewPrestige, 1);
    FinishAndScore();
    EXPECT_EQ(Money(), 2);
    EXPECT_EQ(Prestige(), 1);
}

TEST_F(ScoringTest, JailAndDiscardWriteTheirLogLines) {
    Seats(2);
    std::vector<std::pair<PlayerBase*, BaseCard*>> jailed;
    // Records each jailing, which lets the test see that it happened once, for the right seat.
    choices->hooks.jailAddCard = [&](PlayerBase* p, BaseCard* c) { jailed.emplace_back(p, c); };
    BaseCard* jailer = Card("Jailer");
    BaseCard* offer = Card("Coin2", seats[1]);
    Submit({jailer});
    choices->Clicked(jailer);
    ASSERT_EQ(overlays.lastKind, "jail");
    EXPECT_EQ(overlays.jailed, nullptr);
    overlays.pickJail(true, offer);
    ASSERT_EQ(jailed.size(), 1u);
    EXPECT_EQ(jailed[0].first, Me());
    EXPECT_EQ(LogCount("P0  Jails (E) Basic "), 1u);
    EXPECT_TRUE(choices->CheckAllChoicesMade());
}

TEST_F(ScoringTest, EndingTheTurnDuringChoicesLeavesTheWordUnscored) {
    Seats(2);
    BaseCard* sac = Card("SacMoney3");
    BaseCard* coin = Card("Coin2");
    Submit({sac, coin});
    choices->Clicked(sac);
    // This card has a single sacrifice, so no menu comes first and the question can be confirmed
    // directly.
    overlays.confirm();
    ASSERT_EQ(Me()->currentPhase, PlayerPhases::Choices);
    tm->BypassPlayerTurnEnd();  // what confirming "You havn't finished scoring..." does
    // Leaves room for any scoring still under way to show itself before the totals are read.
    vm::Engine::Get().Step(120);
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(Prestige(), 0);
    EXPECT_TRUE(Me()->playerDeck->Owns(sac));  // the sacrifice never happened
    // Effects left in the queue could otherwise be applied in a later turn.
    EXPECT_TRUE(counter->scoreQueue.empty());
    EXPECT_FALSE(sac->cardImage->Outlined());
    vm::LogCapture log;
    choices->Clicked(sac);
    EXPECT_TRUE(log.Contains("Not in Choice Phase"));
    counter->StartScoring();  // a late finish cannot score the abandoned word
    EXPECT_EQ(Money(), 0);
}

TEST_F(ScoringTest, MainPhasePreviewCountsTheAdventureSpecial) {
    Seats(2);
    BaseCard* special = Card("AdvSpecial");
    BaseCard* combo = Card("AdvCombo");
    BaseCard* coin = Card("Coin1");
    BaseCard* wild = Card("Coin2", nullptr, true);
    BaseCard* theirs = Card("Coin2", seats[1]);
    // Called without submitting a word. The special gives 2 for each plain Adventure card, itself
    // and the combo, so 4. The wild card, the opponent's card and the null entry add nothing and
    // must not break the sum.
    choices->CalculateMoney({special, combo, coin, wild, theirs, nullptr});
    EXPECT_EQ(choices->previewMoney, 4 + 2 + 1);  // special, combo coins, plain coin
    EXPECT_EQ(Me()->playerStats->moneyText->text, "7");
    // Each call starts from zero, so the earlier 7 is not carried over.
    choices->CalculateMoney({combo, coin});
    EXPECT_EQ(choices->previewMoney, 1);  // the combo has no partner
}
