/*
 * Plays whole words on the real table and checks what the choices do to money, prestige, ink, card
 * piles, log and markers. When a word offers a choice, the first SubmitWord enters the Choices
 * phase and a second one, acting as the phase button, finishes it. In between, Tap opens an
 * overlay, which is answered through its singleton. Gains are paid over engine steps, so payouts
 * are read after WaitForBuy or a fixed number of steps, while the money text already shows a
 * preview during the choices.
 */
#include "TableScoringFixture.h"

TEST_F(TableScoring, DoubleChosenInTheOverlayThenFinishedWithThePhaseButton) {
    BaseCard* d = Play("D", {{CardEffectEnum::Double, 0}});
    BaseCard* o = Play("O", {{CardEffectEnum::Coin, 1}});
    Play("G", {{CardEffectEnum::Coin, 1}});
    PlayerAreaMaster::instance->SubmitWord();
    ASSERT_EQ(seat->currentPhase, PlayerPhases::Choices);
    EXPECT_TRUE(d->cardImage->Outlined());
    Tap(d);
    AdjcentCardOverlay* adj = AdjcentCardOverlay::instance;
    ASSERT_TRUE(adj->Showing());
    adj->Clicked(o);
    adj->Confirm();
    vm::Engine::Get().Step(5);
    EXPECT_FALSE(adj->Showing());
    EXPECT_TRUE(CardChoiceMaster::instance()->CheckAllChoicesMade());
    // O's single coin counts twice and G adds one: 2 + 1 = 3. Nothing has been paid yet; the same
    // total must come out of the real scoring below.
    EXPECT_EQ(seat->playerStats->moneyText->text, "3");  // the preview
    PlayerAreaMaster::instance->SubmitWord();
    ASSERT_TRUE(WaitForBuy());
    EXPECT_EQ(seat->playerStats->currentMoney, 3);
    EXPECT_EQ(o->cardImage->localPosition.y, 0.0f);  // lifted and dropped back
}

TEST_F(TableScoring, PhaseButtonAsksBeforeSkippingAnOpenChoice) {
    BaseCard* c = Play("C", {}, {ORCardEffect(CardEffectEnum::Coin, CardEffectEnum::Prestige, 2, 2)});
    Play("A", {{CardEffectEnum::Coin, 1}});
    Play("T", {});
    PlayerAreaMaster::instance->SubmitWord();
    ASSERT_EQ(seat->currentPhase, PlayerPhases::Choices);
    // With the choice of C still open, the second submit must ask first; cancelling the question
    // has to leave the phase as it was.
    PlayerAreaMaster::instance->SubmitWord();
    ASSERT_TRUE(ConfirmOverlay::instance->Showing());
    ConfirmOverlay::instance->Cancel();
    EXPECT_EQ(seat->currentPhase, PlayerPhases::Choices);
    // Made after all, in the real or-overlay, then the question no longer comes.
    Tap(c);
    ASSERT_TRUE(OrCardOverlay::instance->Showing());
    // The right side is the second effect of the pair, Prestige 2. That leaves A's coin as the
    // only money, hence 1 and 2 below.
    OrCardOverlay::instance->RightButton();
    PlayerAreaMaster::instance->SubmitWord();
    EXPECT_FALSE(ConfirmOverlay::instance->Showing());
    ASSERT_TRUE(WaitForBuy());
    EXPECT_EQ(seat->playerStats->currentMoney, 1);
    EXPECT_EQ(seat->playerStats->turnVictoryPoints, 2);
}

TEST_F(TableScoring, TurnEndedDuringChoicesScoresNothing) {
    Play("C", {{CardEffectEnum::Coin, 2}}, {ORCardEffect(CardEffectEnum::Coin, CardEffectEnum::Prestige, 1, 1)});
    Play("A", {{CardEffectEnum::Coin, 1}});
    Play("T", {});
    PlayerAreaMaster::instance->SubmitWord();
    ASSERT_EQ(seat->currentPhase, PlayerPhases::Choices);
    TurnMaster::instance->PlayerTurnEnd();
    ASSERT_TRUE(ConfirmOverlay::instance->Showing());
    ConfirmOverlay::instance->Confirm();
    // Gives any scoring still queued the time to show up before the totals are read.
    vm::Engine::Get().Step(60);
    // Had the word been scored, C and A alone would have paid 2 + 1 = 3.
    EXPECT_EQ(seat->playerStats->currentMoney, 0);
    EXPECT_NE(seat->currentPhase, PlayerPhases::Buy);
}

TEST_F(TableScoring, RomanceReshufflesThenDiscardsFromTheTopInTheRealOverlay) {
    PlayerDeck* deck = seat->playerDeck.get();
    // One card left to draw, four on the discard pile (the hand went there in SetUp).
    while (deck->deckList.size() > 1) {
        // Cards are taken from the back, so the one that stays is the top card at index 0.
        BaseCard* c = deck->deckList.back();
        deck->RemoveCardFromDeck(c);
        deck->AddCardToDiscard(c);
    }
    while (deck->discardList.size() > 4) {
        BaseCard* c = deck->discardList.back();
        // Taken out of the deck before it is destroyed, so that no pile keeps a pointer to a dead
        // card.
        deck->RemoveCard(c);
        CardPool::instance->DestroyCard(c);
    }
    ASSERT_EQ(deck->deckList.size(), 1u);
    ASSERT_EQ(deck->discardList.size(), 4u);
    BaseCard* r = Play("R", {{CardEffectEnum::Romance, 1}});
    Play("O", {});
    Play("E", {});
    PlayerAreaMaster::instance->SubmitWord();
    ASSERT_EQ(seat->currentPhase, PlayerPhases::Choices);
    Tap(r);
    RomanceOverlay* ro = RomanceOverlay::instance;
    ASSERT_TRUE(vm::Engine::Get().StepUntil([&] { return ro->Showing(); }, 600));
    // The one card left to draw and the four from the discard pile now lie together in the deck.
    EXPECT_EQ(deck->deckList.size(), 5u);
    BaseCard* first = deck->deckList[0];
    ro->Clicked(first);
    // Confirm discards the picked card and Cancel ends the picking, so just one of the five cards
    // leaves the deck.
    ro->Confirm();
    ro->Cancel();
    vm::Engine::Get().Step(30);
    EXPECT_TRUE(deck->IsInDiscard(first));
    EXPECT_EQ(deck->deckList.size(), 4u);
    EXPECT_TRUE(CardChoiceMaster::instance()->CheckAllChoicesMade());
    PlayerAreaMaster::instance->SubmitWord();
    ASSERT_TRUE(WaitForBuy());
}

TEST_F(TableScoring, SacrificedCardLeavesTheGameAndNotToTheDiscardPile) {
    BaseCard* s = Play("S", {{CardEffectEnum::SacMoney, 3}});
    Play("E", {});
    Play("A", {});
    PlayerAreaMaster::instance->SubmitWord();
    Tap(s);
    ASSERT_TRUE(OneChoiceOverlay::instance->Showing());
    OneChoiceOverlay::instance->Confirm();
    PlayerAreaMaster::instance->SubmitWord();
    ASSERT_TRUE(WaitForBuy());
    // E and A have no gains, so all the money comes from the sacrifice.
    EXPECT_EQ(seat->playerStats->currentMoney, 3);
    EXPECT_FALSE(seat->playerDeck->Owns(s));
    EXPECT_EQ(std::count(PlayerAreaMaster::instance->heldList.begin(), PlayerAreaMaster::instance->heldList.end(), s), 0);
    // Counted before the turn ends, so the difference shows only what the cleanup adds.
    const size_t discards = seat->playerDeck->discardList.size();
    TurnMaster::instance->PlayerTurnEnd();
    if (ConfirmOverlay::instance->Showing()) ConfirmOverlay::instance->Confirm();
    vm::Engine::Get().Step(10);
    EXPECT_FALSE(seat->playerDeck->IsInDiscard(s));
    EXPECT_EQ(seat->playerDeck->discardList.size(), discards + 2);  // the word's two other cards
}

TEST_F(TableScoring, TrashedCardGoesToTheTableTrash) {
    // The pile cannot be empty here, because SetUp put the dealt hand on it.
    BaseCard* victim = seat->playerDeck->discardList.front();
    BaseCard* t = Play("T", {{CardEffectEnum::Trash, 1}});
    Play("E", {});
    Play("A", {});
    PlayerAreaMaster::instance->SubmitWord();
    Tap(t);
    TrashOverlay* tro = TrashOverlay::instance;
    ASSERT_TRUE(tro->Showing());
    tro->Clicked(victim);
    tro->Confirm();
    EXPECT_FALSE(seat->playerDeck->Owns(victim));
    ASSERT_NE(TrashMaster::instance, nullptr);
    // Exactly one entry: the card must have moved to the trash and must not be listed twice.
    EXPECT_EQ(std::count(TrashMaster::instance->list.begin(), TrashMaster::instance->list.end(), victim), 1);
    PlayerAreaMaster::instance->SubmitWord();
    ASSERT_TRUE(WaitForBuy());
    // No card in the word has a coin gain, so this 1 is the reward for trashing.
    EXPECT_EQ(seat->playerStats->currentMoney, 1);
}

struct JailCase {
    const char* name;
    bool jail;
};

// Combines the table fixture with a parameter, so both answers of the jail overlay run through the
// same test body.
class TableJail : public TableScoring, public ::testing::WithParamInterface<JailCase> {};

TEST_P(TableJail, OfferCardJailedOrDiscardedAndTheRowRefilled) {
    BaseCard* j = Play("J", {{CardEffectEnum::Jail, 0}});
    Play("A", {});
    Play("R", {});
    PlayerAreaMaster::instance->SubmitWord();
    Tap(j);
    JailCardOverlay* jo = JailCardOverlay::instance;
    ASSERT_TRUE(jo->Showing());
    // front() on an empty list is undefined, so the test stops here if nothing is on offer.
    ASSERT_FALSE(DeckMaster::instance->displayedCards.empty());
    const size_t shown = DeckMaster::instance->displayedCards.size();
    BaseCard* offer = DeckMaster::instance->displayedCards.front();
    // Taken before the choice, while the card still lies in the offer, to build the expected log
    // line later.
    const std::string what = offer->GetCardString();
    jo->Clicked(offer);
    jo->Confirm(GetParam().jail);
    vm::Engine::Get().Step(60);
    // Checks both cases at once: a jailed card must be the current one in the jail, a discarded
    // one must not.
    EXPECT_EQ(seat->jailManager->currentCard == offer, GetParam().jail);
    const auto& row = DeckMaster::instance->displayedCards;
    EXPECT_EQ(std::count(row.begin(), row.end(), offer), 0);
    // The offer left the row but the count is unchanged, so a new card has taken its place.
    EXPECT_EQ(row.size(), shown);
    const std::string line = seat->GetPlayerString() + (GetParam().jail ? " Jails " : " Discards ") + what;
    EXPECT_EQ(std::count(LogMaster::instance->logList.begin(), LogMaster::instance->logList.end(), line), 1);
    EXPECT_TRUE(CardChoiceMaster::instance()->CheckAllChoicesMade());
}

// The name from the case becomes the end of the test name, where GoogleTest allows no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, TableJail, ::testing::Values(JailCase{"Jail", true}, JailCase{"Discard", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableScoring, InkGainsAndTheHorrorSpecialReachTheSeatsInk) {
    ASSERT_NE(seat->inkManager, nullptr);
    PlayerBase* other = nullptr;
    // Any seat other than the current one will do; with several, the last in the list is used.
    for (PlayerBase* p : GameMaster::instance->allPlayers)
        if (p != seat) other = p;
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other->inkManager, nullptr);
    // The other seat needs ink to lose: it gets 2 and Horror takes 1, which leaves the 1 expected
    // at the end.
    other->inkManager->AddInk(2);
    Play("H", {{CardEffectEnum::Horror, 1}});
    Play("I", {{CardEffectEnum::Ink, 1}, {CardEffectEnum::Remover, 2}});
    Play("T", {});
    PlayerAreaMaster::instance->SubmitWord();
    ASSERT_TRUE(WaitForBuy());
    EXPECT_EQ(seat->inkManager->inkCount, 1);
    EXPECT_EQ(seat->inkManager->inkRemoverCount, 2);
    EXPECT_EQ(other->inkManager->inkCount, 1);
}

TEST_F(TableScoring, UndoAfterADoubleShowsTheWordsOwnPreviewAndKeepsWildBadges) {
    BaseCard* d = Play("D", {{CardEffectEnum::Double, 0}});
    BaseCard* o = Play("O", {{CardEffectEnum::Coin, 2}});
    BaseCard* w = Play("X", {{CardEffectEnum::Coin, 1}});
    // Passing false lifts the block on wild changes, so it comes before SetWild.
    w->DisableWildChange(false);
    w->SetWild(true);
    // The letter is given in lower case, while GetWord reports the word in upper case.
    w->SetWildLetter("g");
    ASSERT_EQ(PlayerAreaMaster::instance->GetWord(), "DOG");
    PlayerAreaMaster::instance->RecalulateMoney();
    const std::string before = seat->playerStats->moneyText->text;
    ASSERT_EQ(before, "2");  // the wild card gives up its cent
    PlayerAreaMaster::instance->SubmitWord();
    ASSERT_EQ(seat->currentPhase, PlayerPhases::Choices);
    Tap(d);
    AdjcentCardOverlay::instance->Clicked(o);
    AdjcentCardOverlay::instance->Confirm();
    vm::Engine::Get().Step(5);
    // O's 2 becomes 4, and the wild X still adds nothing.
    EXPECT_EQ(seat->playerStats->moneyText->text, "4");  // the doubled preview

    PlayerAreaMaster::instance->undoButton->Click();
    ASSERT_EQ(seat->currentPhase, PlayerPhases::Main);
    // Undo has to bring back the text saved before the submit, not leave the doubled 4 standing.
    EXPECT_EQ(seat->playerStats->moneyText->text, before);
    EXPECT_FALSE(o->HasMarker(CardChoiceMaster::DoubleMarker));
    EXPECT_TRUE(w->wild);
    // The badge names the printed letter X, not the chosen G.
    EXPECT_TRUE(w->HasMarker("letter:X"));
    // The wild card sent back to the hand: non-wild there, and the word's preview follows.
    w->cardMas->Clicked(w);
    EXPECT_TRUE(seat->handMaster->Contains(w));
    EXPECT_FALSE(w->HasMarker(CardChoiceMaster::DoubleMarker));
    // Played again, it can be made wild again and shows its badge.
    seat->handMaster->Clicked(w);
    w->SetWild();
    EXPECT_TRUE(w->wild);
    EXPECT_TRUE(w->HasMarker("letter:X"));
}

TEST_F(TableScoring, UndoAfterAnUncoverMakesTheCardWildAgain) {
    BaseCard* u = Play("C", {{CardEffectEnum::Uncover, 0}});
    BaseCard* w = Play("X", {{CardEffectEnum::Coin, 2}});
    Play("T", {{CardEffectEnum::Coin, 1}});
    w->DisableWildChange(false);
    w->SetWild(true);
    w->SetWildLetter("a");
    ASSERT_EQ(PlayerAreaMaster::instance->GetWord(), "CAT");
    PlayerAreaMaster::instance->SubmitWord();
    ASSERT_EQ(seat->currentPhase, PlayerPhases::Choices);
    Tap(u);
    ASSERT_TRUE(AdjcentCardOverlay::instance->Showing());
    AdjcentCardOverlay::instance->Clicked(w);
    AdjcentCardOverlay::instance->Confirm();
    vm::Engine::Get().Step(5);
    ASSERT_FALSE(w->wild);
    // Once uncovered, X pays its own 2 again, and T adds 1.
    EXPECT_EQ(seat->playerStats->moneyText->text, "3");

    PlayerAreaMaster::instance->undoButton->Click();
    EXPECT_TRUE(w->wild);
    EXPECT_TRUE(w->HasMarker("letter:X"));
    EXPECT_FALSE(w->HasMarker(CardChoiceMaster::UncoverMarker));
    // The chosen letter survives uncovering and undo; otherwise the middle of the word would read
    // X.
    EXPECT_EQ(PlayerAreaMaster::instance->GetWord(), "CAT");
    // X is wild again and gives up its 2, so only T's coin is left.
    EXPECT_EQ(seat->playerStats->moneyText->text, "1");
}
