/*
 * These tests build a word from fresh hand cards, submit it to the play area and check what
 * follows: the phase of the seat, the money, the locks on cards and row, and the texts shown.
 * Cards reach the area through the hand's own click handling, and SubmitWord then either refuses
 * the word and stays in Main or locks it and starts scoring. Later tests start in Buy, or cover
 * taps on a played card, clearing the area at the end of a turn, undo and the preview of effects.
 * Messages are checked in two places, the engine log caught by LogCapture and the game's own log.
 */
#include "TableFixture.h"
#include "platform/Image.h"
#include "table_ui/EffectUIText.h"
#include "platform/Label.h"
#include "words/DictMaster.h"
#include "words/HardCoreTextFlash.h"
#include "game/InkManager.h"
#include "table_ui/PromptTextMaster.h"

namespace {
using T = CardThemes;

class PlayArea : public TableTest {
protected:
    // Puts new hand cards with these letters into the play area, in order.
    std::vector<BaseCard*> Spell(const std::string& word) {
        // The returned cards are in word order, so cards[1] is the second letter, whatever else
        // the hand holds.
        std::vector<BaseCard*> cards;
        for (char ch : word) {
            BaseCard* c = HandCard(std::string(1, ch));
            Seat()->handMaster->Clicked(c);
            cards.push_back(c);
        }
        return cards;
    }
};

TEST_F(PlayArea, EmptyAreaSaysNoLettersAndFlashesRed) {
    // Made before the submit, so that it is listening when the message is written.
    vm::LogCapture log;
    Area().SubmitWord();
    EXPECT_TRUE(log.Contains("No Letters"));
    EXPECT_TRUE(Area().Flashing());
    vm::Engine::Get().Step(6);  // a few fixed steps into the flash
    vm::Color c = Area().submitButton->color;
    // More red than green is enough to prove the tint, without tying the test to an exact shade at
    // this step of the flash.
    EXPECT_GT(c.r, c.g);
    Settle(30);
    EXPECT_FALSE(Area().Flashing());
    EXPECT_EQ(Area().submitButton->color, vm::Color::White());
    EXPECT_EQ(Seat()->currentPhase, PlayerPhases::Main);
}

TEST_F(PlayArea, WordIsReadInRowOrderWithWildLetters) {
    ClearHand();
    auto cards = Spell("CXT");
    // The X is turned wild and given a letter: C, X as A, T reads CAT. The letter is set in lower
    // case and read back in upper case.
    cards[1]->SetWild(true);
    cards[1]->SetWildLetter("a");
    EXPECT_EQ(Area().GetWord(), "CAT");
    EXPECT_EQ(Area().heldList, cards);
    for (BaseCard* c : cards) EXPECT_EQ(c->cardMas, &Area());
}

TEST_F(PlayArea, AValidWordIsAcceptedAndScored) {
    ClearHand();
    auto cards = Spell("CAT");
    int approved = 0;
    // Counts the calls, so that a word approved twice fails too. The count is checked before any
    // frame runs, so the approval has to come from within SubmitWord.
    Area().WordApproved.Add([&] { ++approved; });
    Area().SubmitWord();
    EXPECT_EQ(approved, 1);
    EXPECT_TRUE(GameLogHas(Seat()->GetPlayerString() + "played word: CAT"));
    // An accepted word is locked: its cards can neither be dragged nor have their wild state
    // switched while it is scored.
    EXPECT_TRUE(Area().handHolder->disableDrag);
    for (BaseCard* c : cards) EXPECT_TRUE(c->disableWild);
    Settle(200);
    // Each card prints one cent; nothing needs a choice, so scoring runs on to Buy.
    EXPECT_EQ(Seat()->currentPhase, PlayerPhases::Buy);
    EXPECT_EQ(Seat()->playerStats->currentMoney, 3);
    // The look follows the phase: 1 here in Buy, while the undo test sees 2 in Choices and 0 back
    // in Main.
    EXPECT_EQ(Area().currentLook, 1);
}

TEST_F(PlayArea, AnUnknownWordIsRefusedAndNothingMoves) {
    ClearHand();
    Spell("QXZ");
    vm::LogCapture log;
    Area().SubmitWord();
    // The engine log has the word in lower case, the prompt line below in capitals.
    EXPECT_TRUE(log.Contains("Word: qxz Denied"));
    EXPECT_TRUE(Area().Flashing());
    EXPECT_EQ(Seat()->currentPhase, PlayerPhases::Main);
    EXPECT_FALSE(Area().handHolder->disableDrag);
    EXPECT_FALSE(GameLogHas("played word"));
    // The prompt line says why, until the word changes.
    EXPECT_EQ(PromptTextMaster::instance->Text(), "\"QXZ\" is not in the dictionary");
    // Tapping the last card takes it out of the word, and that change is what removes the message.
    Area().Clicked(Area().heldList.back());
    EXPECT_EQ(PromptTextMaster::instance->Text(), "");
}

TEST_F(PlayArea, HardcoreRefusesAWordPlayedBefore) {
    Game_Rules::HardcoreEnabled = true;
    // The list of played words is in lower case, yet the word spelled with capital cards has to
    // match it.
    vm::DictMaster::instnace->hardcoreWords = {"cat"};
    ClearHand();
    Spell("CAT");
    Area().SubmitWord();
    EXPECT_EQ(Seat()->currentPhase, PlayerPhases::Main);
    EXPECT_TRUE(Find<vm::Label>("HardCoreText")->activeSelf());
    EXPECT_EQ(PromptTextMaster::instance->Text(), "\"CAT\" was already played in this game (hardcore rule)");
}

TEST_F(PlayArea, FamilyFriendlyWordsRefuseABlocklistedWordAndSayWhy) {
    // On by default on a device that never changed it; the table holds the real blocklist.
    ClearHand();
    Spell("BUTT");
    Area().SubmitWord();
    EXPECT_EQ(Seat()->currentPhase, PlayerPhases::Main);
    EXPECT_TRUE(Area().Flashing());
    EXPECT_EQ(PromptTextMaster::instance->Text(), "\"BUTT\" is not allowed with family-friendly words");
    EXPECT_FALSE(GameLogHas("played word"));
    // The same word is a dictionary word once the option is off.
    vm::DictMaster::instnace->SetBlocklist(nullptr);
    // The refused word is still lying in the area, so it can be submitted again without spelling
    // it anew.
    Area().SubmitWord();
    EXPECT_TRUE(GameLogHas(Seat()->GetPlayerString() + "played word: BUTT"));
}

TEST_F(PlayArea, SpendingTheLastCoinOnInkEndsTheTurnAndSaysSo) {
    PlayerBase* me = Seat();
    // A single coin, so that buying one ink leaves nothing to spend and the turn ends within the
    // same call.
    EnterBuy(1);
    me->inkManager->BuyInk();
    EXPECT_EQ(me->currentPhase, PlayerPhases::End);
    const std::string note = me->playerName + "'s turn ended: no coins left to spend.";
    EXPECT_EQ(PromptTextMaster::instance->Text(), note);
    // The purchase is logged before the turn's end.
    const auto log = GameLog();
    auto ink = std::find(log.begin(), log.end(), me->GetPlayerString() + " bought Ink");
    auto end = std::find(log.begin(), log.end(), me->GetPlayerString() + "End Turn");
    // Both entries must be found first: a missing end entry would equal log.end(), and the order
    // check would then pass for nothing.
    ASSERT_NE(ink, log.end());
    ASSERT_NE(end, log.end());
    EXPECT_LT(ink, end);
    // The next seat's turn-start screen says why the turn ended; its turn clears the note.
    Settle(120);
    auto* noteText = Find<vm::Label>("TurnEndNote");
    ASSERT_TRUE(noteText->activeInHierarchy());
    EXPECT_EQ(noteText->text, note);
    Find<vm::Button>("TurnStartButton")->Click();
    Settle();
    // The replay screen may or may not come up at this point, so its button is pressed only if it
    // is visible.
    if (auto* skip = Find<vm::Button>("ReplaySkipButton"); skip && skip->activeInHierarchy()) skip->Click();
    Settle();
    EXPECT_NE(Seat(), me);
    EXPECT_EQ(Seat()->currentPhase, PlayerPhases::Main);
    EXPECT_TRUE(TurnMaster::instance->turnEndNote.empty());
    EXPECT_EQ(PromptTextMaster::instance->Text(), PromptTextMaster::instance->emptyWordText);
}

TEST_F(PlayArea, BuyingWithCoinsLeftSaysHowToBuy) {
    EnterBuy(3);
    Settle(2);
    EXPECT_EQ(PromptTextMaster::instance->Text(), PromptTextMaster::instance->buyText);
    // What the table said itself stays until it is done with.
    PromptTextMaster::instance->SetPromptText("something else");
    // The hint is refreshed as frames pass, so frames have to run before checking that it did not
    // replace the other text.
    Settle(2);
    EXPECT_EQ(PromptTextMaster::instance->Text(), "something else");
    PromptTextMaster::instance->ClearText();
    Settle(2);
    EXPECT_EQ(PromptTextMaster::instance->Text(), PromptTextMaster::instance->buyText);
    // Nothing on offer that the coins pay for: nothing is highlighted, the hint goes.
    SetRow({{5, CardThemes::Adventure}, {6, CardThemes::Horror}});
    Settle(2);
    EXPECT_EQ(PromptTextMaster::instance->Text(), "");
}

// One row of the table below: the state of the card and seat at the tap, and the message expected
// for it. `what` only labels a failure.
struct TapCase {
    const char* what;
    PlayerPhases phase;
    bool inked;
    bool inRow;
    const char* message;  // null: the card goes back to the hand
};

class PlayAreaTap : public PlayArea, public ::testing::WithParamInterface<TapCase> {};

// Each of the first two rows breaks several conditions at once, so the message shows which one is
// checked first. In the first row the phase is wrong, the card is inked and it is out of the row,
// and only the phase is to be reported.
TEST_P(PlayAreaTap, ChecksInOrder) {
    const TapCase& c = GetParam();
    ClearHand();
    BaseCard* card = Spell("A")[0];
    if (c.inked) card->InkCard();
    if (!c.inRow) Area().handHolder->RemoveCard(card);
    // Set directly and last, after Spell has brought the card into the area by way of the hand.
    Seat()->currentPhase = c.phase;
    vm::LogCapture log;
    Area().Clicked(card);
    if (c.message) {
        EXPECT_TRUE(log.Contains(c.message)) << c.what;
        EXPECT_FALSE(Seat()->handMaster->Contains(card)) << c.what;
    } else {
        EXPECT_TRUE(Seat()->handMaster->Contains(card));
        EXPECT_TRUE(Area().heldList.empty());
    }
}

// The rows drop one obstacle at a time: phase, ink, missing from the row, and finally none, where
// the tap returns the card.
INSTANTIATE_TEST_SUITE_P(Order, PlayAreaTap,
                         ::testing::Values(TapCase{"phase first", PlayerPhases::Buy, true, false, "Not in Main Phase"},
                                           TapCase{"inked before row", PlayerPhases::Main, true, false, "Card is Inked!"},
                                           TapCase{"not in the row", PlayerPhases::Main, false, false,
                                                   "Clicked on Card that Play Area Doesnt have!"},
                                           TapCase{"back to the hand", PlayerPhases::Main, false, true, nullptr}));

TEST_F(PlayArea, EndOfTurnPutsOwnNonWildClassicsIntoPlayAndTheRestOnDiscardPiles) {
    ClearHand();
    PlayerBase* me = Seat();
    // Either seat may be the one to start, so the opponent is whichever of the first two is not
    // the current seat.
    PlayerBase* other = GameMaster::instance->allPlayers[1] == me ? GameMaster::instance->allPlayers[0]
                                                                    : GameMaster::instance->allPlayers[1];
    BaseCard* classic = HandCard("A", me, true);
    BaseCard* wildClassic = HandCard("B", me, true);
    BaseCard* plain = HandCard("C", me);
    BaseCard* theirs = Make("D", T::Romance, 4, true);
    // Put into the opponent's deck first, which ties the card to that seat; the last check expects
    // it on that seat's discard pile and not on the current player's.
    other->playerDeck->AddCard(theirs);
    for (BaseCard* c : {classic, wildClassic, plain}) me->handMaster->Clicked(c);
    Area().AddCard(theirs);
    // Only this sets it apart from the first classic: both are the player's own, but the wild one
    // goes to the discard pile.
    wildClassic->SetWild(true);
    Area().ClearCards();
    EXPECT_TRUE(Area().heldList.empty());
    EXPECT_TRUE(Area().handHolder->GetAllCards().empty());
    EXPECT_EQ(Classics().persistentList, std::vector<BaseCard*>{classic});
    EXPECT_TRUE(me->playerDeck->IsInDiscard(wildClassic));
    EXPECT_TRUE(me->playerDeck->IsInDiscard(plain));
    EXPECT_TRUE(other->playerDeck->IsInDiscard(theirs));
}

TEST_F(PlayArea, UndoGoesBackToMainAndUnlocksOnlyTheWord) {
    ClearHand();
    auto cards = Spell("CAT");
    BaseCard* left = HandCard("E");
    // Replaces scoring with a bare step to Choices. These cards need no choice, so real scoring
    // would run on to Buy and the test could not stop where undo is offered.
    Area().hooks.scoreCards = [](const std::vector<BaseCard*>&) { TableTest::Seat()->ChangePhase(PlayerPhases::Choices); };
    Area().SubmitWord();
    ASSERT_EQ(Seat()->currentPhase, PlayerPhases::Choices);
    EXPECT_EQ(Area().currentLook, 2);
    EXPECT_TRUE(Find<vm::Button>("UndoButton")->activeSelf());
    Find<vm::Button>("UndoButton")->Click();
    EXPECT_EQ(Seat()->currentPhase, PlayerPhases::Main);
    EXPECT_EQ(Area().currentLook, 0);
    EXPECT_FALSE(Area().handHolder->disableDrag);
    for (BaseCard* c : cards) EXPECT_FALSE(c->disableWild);
    // The card that stayed in the hand was locked as well, and undo leaves it so; only the three
    // cards of the word are freed.
    EXPECT_TRUE(left->disableWild);
    EXPECT_FALSE(Find<vm::Button>("UndoButton")->activeSelf());
}

TEST_F(PlayArea, PhaseButtonInBuyWithMoneyLeftAsksBeforeEndingTheTurn) {
    EnterBuy(3);
    // The same call that submits a word in Main asks to end the turn in Buy. With three coins
    // unspent it has to ask first.
    Area().SubmitWord();
    ASSERT_TRUE(ConfirmOverlay::instance->Showing());
    EXPECT_EQ(ConfirmOverlay::instance->topText->text, "You still have money, End your turn anyway?");
}

TEST_F(PlayArea, EffectPreviewHighlightsLinesThatWouldApply) {
    ClearHand();
    PlayerBase* me = Seat();
    PlayerBase* other = GameMaster::instance->allPlayers[1] == me ? GameMaster::instance->allPlayers[0]
                                                                    : GameMaster::instance->allPlayers[1];
    BaseCard* a = HandCard("A");
    a->gainEffects.emplace_back(CardEffectEnum::Prestige, 2, true);  // needs another Adventure card
    me->handMaster->Clicked(a);
    EffectUIText* lines = EffectUIText::For(a);
    // Taken after the effect was added: growing the vector can move its elements, which would
    // leave an earlier pointer dangling.
    const BaseCardEffect* coin = &a->gainEffects[0];
    const BaseCardEffect* combo = &a->gainEffects[1];
    // The coin icon on line 1; the genre symbol and the prestige icon on line 2.
    ASSERT_EQ(lines->list.size(), 3u);
    EXPECT_TRUE(lines->EffectHighlighted(coin));
    // The card does not count as its own partner, so the line stays dark until B joins the word.
    EXPECT_FALSE(lines->EffectHighlighted(combo));

    BaseCard* b = HandCard("B");
    me->handMaster->Clicked(b);
    EXPECT_TRUE(lines->EffectHighlighted(combo));
    for (CardUIEffects* e : lines->ElementsOf(combo)) EXPECT_TRUE(e->highlight->activeSelf());

    // The wild switch has to be unlocked before the click on it can have an effect.
    b->DisableWildChange(false);
    b->wildButton->Click();  // turned wild: the preview follows at once
    EXPECT_TRUE(b->wild);
    EXPECT_FALSE(EffectUIText::For(b)->Highlighted(0));
    EXPECT_FALSE(lines->EffectHighlighted(combo));  // a wild card does not count for the genre

    BaseCard* theirs = Make("D", T::Adventure, 4);
    other->playerDeck->AddCard(theirs);
    Area().AddCard(theirs);
    // A card that belongs to the opponent gets no highlight on its first line, even while it lies
    // in the word.
    EXPECT_FALSE(EffectUIText::For(theirs)->Highlighted(0));
}
}  // namespace
