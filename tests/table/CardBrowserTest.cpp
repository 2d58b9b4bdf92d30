// The deck and discard buttons open the card browser over the table; closing it leaves the table
// as it was, choice marks included.
#include <algorithm>

#include "TableFixture.h"
#include "scoring/TableScoringFixture.h"
#include "table_ui/EffectUIText.h"
#include "table_ui/MassCardDisplayer.h"
#include "platform/Image.h"

namespace {
// Where a card hangs at one moment: its parent node, its position under that parent and the master
// that receives its clicks. The pointers are only compared, so a snapshot owns nothing.
struct Place {
    vm::Node* parent;
    vm::Vec3 position;
    ICardMaster* master;
};
// Entries keep the order of `cards`, which is what lets ExpectSamePlaces pair them by index.
std::vector<Place> Places(const std::vector<BaseCard*>& cards) {
    std::vector<Place> p;
    for (BaseCard* c : cards) p.push_back({c->parent(), c->localPosition, c->cardMas});
    return p;
}
// `cards` is the list as it is now, `before` the snapshot from earlier. A size mismatch returns
// from this helper before the loop could index past the snapshot, but the calling test carries on.
void ExpectSamePlaces(const std::vector<BaseCard*>& cards, const std::vector<Place>& before, const char* what) {
    ASSERT_EQ(cards.size(), before.size()) << what;
    for (size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i]->parent(), before[i].parent) << what << " " << i;
        EXPECT_EQ(cards[i]->localPosition, before[i].position) << what << " " << i;
        EXPECT_EQ(cards[i]->cardMas, before[i].master) << what << " " << i;
    }
}
}  // namespace

// Fills hand, play area and classics, records where their cards are, then opens and closes the
// browser through the real buttons. The pile's own cards must come back face down under the deck,
// and the other rows must not have moved.
TEST_F(TableTest, DeckButtonShowsThePileSortedByLetterAndClosingPutsEverythingBack) {
    PlayerBase* me = Seat();
    PlayerDeck* deck = me->playerDeck.get();
    // A word card, a timeless classic and the rest of the hand, each in its row.
    BaseCard* word = me->handMaster->hand.front();
    // Clicking a hand card during Main moves it into the word, so the play area has something to
    // compare later.
    me->handMaster->Clicked(word);
    BaseCard* classic = Make("Q", CardThemes::Mystery, 4, true);
    me->playerDeck->AddCard(classic);
    Classics().AddPersistentCard(classic);
    Settle();
    // These are copies of the lists, taken after Settle so that card movements have ended before
    // positions are recorded.
    const std::vector<BaseCard*> hand = me->handMaster->hand, played = Area().heldList,
                                 classics = Classics().persistentList;
    const auto handBefore = Places(hand), playBefore = Places(played), classicsBefore = Places(classics);
    // An empty pile would let the loops over shown and returned cards pass without checking
    // anything.
    ASSERT_FALSE(deck->deckList.empty());
    const std::vector<BaseCard*> pile = deck->deckList;

    deck->deckButton->Click();
    MassCardDisplayer* browser = MassCardDisplayer::instance;
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(browser->Showing());
    EXPECT_EQ(browser->titleText->text, "Deck");
    // The ink and remover counts stay hidden when the view comes from the deck button; the next
    // test passes counts and sees them.
    EXPECT_FALSE(browser->inkText->activeSelf());
    EXPECT_FALSE(browser->removerText->activeSelf());
    const std::vector<BaseCard*>& shown = browser->cards();
    ASSERT_EQ(shown.size(), pile.size());
    // Only the order of letters is checked, so cards with equal letters may stand in either order.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end(),
                               [](const BaseCard* a, const BaseCard* b) { return a->letter < b->letter; }));
    for (BaseCard* c : shown) {
        EXPECT_TRUE(c->faceUp);
        // With the browser as their master, clicks on the borrowed cards reach it and not the
        // deck.
        EXPECT_EQ(c->cardMas, browser);
        EXPECT_FALSE(c->CanDrag());
        EXPECT_FLOAT_EQ(c->localScale.x, 1.2f * Game_Single::Card_Scale.x);
    }
    EXPECT_EQ(deck->deckList, pile);  // the view does not reorder the pile itself
    // A touch on a browser card does nothing; nor do keys meant for the table.
    shown.front()->cardMas->Clicked(shown.front());
    // The key belongs to a letter that is really in the hand, so a table that still listened would
    // have a card to play and the hand comparison below would fail.
    const vm::KeyCode key = vm::Letter(static_cast<char>(std::tolower(hand.front()->letter[0])));
    vm::Input::PressKey(key);
    // One frame with the key down and one after its release, so both edges are processed while the
    // browser is open.
    Settle(1);
    vm::Input::ReleaseKey(key);
    Settle(1);
    EXPECT_EQ(me->handMaster->hand, hand);

    browser->closeButton->Click();
    EXPECT_FALSE(browser->Showing());
    EXPECT_TRUE(TouchMaster::instance->eatClick);  // the release of the closing touch
    Settle();
    for (BaseCard* c : pile) {
        EXPECT_EQ(c->parent(), deck->deckRoot);
        EXPECT_FALSE(c->faceUp);
        EXPECT_EQ(c->cardMas, deck);
    }
    ExpectSamePlaces(me->handMaster->hand, handBefore, "hand");
    ExpectSamePlaces(Area().heldList, playBefore, "play area");
    // The classics sit on their slots of the (closed) classics view.
    ASSERT_EQ(Classics().persistentList, classics);
    for (size_t i = 0; i < classics.size(); ++i) {
        EXPECT_EQ(classics[i]->parent(), classicsBefore[i].parent);
        EXPECT_EQ(classics[i]->cardMas, classicsBefore[i].master);
        // The expected position is the holder's slot and not the one in the snapshot, unlike the
        // hand and play area above.
        EXPECT_EQ(classics[i]->localPosition, Classics().handHolder->allCardPos[i]);
    }
    // The hand's row lock must be lifted again, or its cards could no longer be dragged.
    EXPECT_FALSE(me->handMaster->holder->disableDrag);
}

// Borrows a card straight from the word, with a wild letter already chosen, and checks that the
// temporary locks go away while the player's choice survives.
TEST_F(TableTest, BrowserGivesBackWildStateAndRowLocksOfBorrowedCards) {
    BaseCard* c = Seat()->handMaster->hand.front();
    Seat()->handMaster->Clicked(c);
    // Wild changes are allowed explicitly, so the disableWild seen while the browser is open must
    // come from the browser.
    c->DisableWildChange(false);
    c->SetWild(true);
    c->SetWildLetter("e");
    int closed = 0;
    MassCardDisplayer* browser = MassCardDisplayer::instance;
    // The last two arguments are the ink and remover counts. Passing 2 and 0 shows that a remover
    // count of zero still displays its label.
    browser->DisplayCards({c}, [&] { ++closed; }, "Test Deck", 2, 0);
    // The lock falls on the row the card was taken from, here the play area.
    EXPECT_TRUE(Area().handHolder->disableDrag);
    EXPECT_TRUE(c->disableWild);
    EXPECT_EQ(browser->inkText->text, "2");
    EXPECT_TRUE(browser->removerText->activeSelf());
    browser->Clear();
    // The second call finds nothing open and must not run the callback again, so the counter stays
    // at 1.
    browser->Clear();  // closed once only
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Area().handHolder->disableDrag);
    EXPECT_TRUE(c->wild);
    // The letter went in as "e" and is held as a capital.
    EXPECT_EQ(c->wildLetter, "E");
    EXPECT_FALSE(c->disableWild);
    EXPECT_EQ(c->parent(), Area().handHolder);
    // The word is built from the wild letter, not the printed one, so this proves the card is back
    // in the word with its choice intact.
    EXPECT_EQ(Area().GetWord(), "E");
}

// Opens the discard view while a Double effect waits for the player to pick a neighbour. The
// waiting card must keep its outline, its highlight and its link to the choice master, or the turn
// could not go on.
TEST_F(TableScoring, DiscardViewDuringChoicesKeepsTheChoiceMarks) {
    // Double needs an adjacent card to be chosen, which is what holds the seat in Choices after
    // the word is submitted.
    BaseCard* d = Play("D", {{CardEffectEnum::Double, 0}});
    Play("O", {{CardEffectEnum::Coin, 1}});
    Play("G", {{CardEffectEnum::Coin, 1}});
    PlayerAreaMaster::instance->SubmitWord();
    ASSERT_EQ(seat->currentPhase, PlayerPhases::Choices);
    ASSERT_TRUE(d->cardImage->Outlined());
    const std::vector<BaseCard*> word = PlayerAreaMaster::instance->heldList;
    // The discard pile needs a card, otherwise the browser would have nothing to borrow and the
    // last loop nothing to check.
    ASSERT_FALSE(seat->playerDeck->discardList.empty());

    seat->playerDeck->discardButton->Click();
    MassCardDisplayer* browser = MassCardDisplayer::instance;
    ASSERT_TRUE(browser->Showing());
    EXPECT_EQ(browser->titleText->text, "Discard");
    browser->closeButton->Click();
    vm::Engine::Get().Step(60);

    EXPECT_EQ(PlayerAreaMaster::instance->heldList, word);
    // The list and the row's holder are compared separately: the list is the game's order, the
    // holder is what is laid out on the table.
    EXPECT_EQ(PlayerAreaMaster::instance->handHolder->GetAllCards(), word);
    EXPECT_TRUE(d->cardImage->Outlined());
    // During Choices a waiting card answers to the choice master, so restoring the play area as
    // its master would break the click below.
    EXPECT_EQ(d->cardMas, CardChoiceMaster::instance());
    ASSERT_NE(EffectUIText::For(d), nullptr);
    // One lit highlight among the card's effect texts is enough; effects without a highlight node
    // are passed over.
    EXPECT_TRUE(std::any_of(EffectUIText::For(d)->list.begin(), EffectUIText::For(d)->list.end(),
                            [](const CardUIEffects& e) { return e.highlight && e.highlight->activeSelf(); }));
    for (BaseCard* c : seat->playerDeck->discardList) EXPECT_EQ(c->parent(), seat->playerDeck->discardRoot);
    // The choice still works from the table.
    d->cardMas->Clicked(d);
    EXPECT_TRUE(AdjcentCardOverlay::instance->Showing());
}
