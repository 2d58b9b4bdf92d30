// The table driven as a player drives it: pointer presses, moves and releases, one frame each.
#include "TableFixture.h"
#include "platform/Label.h"
#include "table_ui/DragMaster.h"
#include "table_ui/ZoomOverlay.h"

namespace {
using T = CardThemes;

// Runs each pointer test twice, once with the mouse and once with touch; the parameter is true for
// touch.
class PointerTable : public TableTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        // The base fixture builds the table first; only then is the kind of pointer chosen.
        TableTest::SetUp();
        pointer.useTouch = GetParam();
    }
    // A hand of the given letters, laid out.
    std::vector<BaseCard*> Hand(const std::string& letters) {
        // Settling at the end matters: the tests aim at card positions, which are final only once
        // the hand is laid out.
        ClearHand();
        std::vector<BaseCard*> cards;
        for (char ch : letters) cards.push_back(HandCard(std::string(1, ch)));
        Settle();
        return cards;
    }
    // Lets go and gives the card time to travel to its new place, so that parents and positions
    // can be checked afterwards.
    void Lift() {
        pointer.Release();
        Settle(40);
    }
    Pointer pointer;
};

TEST_P(PointerTable, DragAHandCardUpIntoThePlayAreaAndBack) {
    auto hand = Hand("CAT");
    BaseCard* c = hand[0];
    const vm::Vec2 start = At(c);
    pointer.Press(start);
    // Upwards is from the hand towards the play area. The card changes owner during the drag, not
    // on release, which is why the checks come before Lift.
    pointer.Glide(start + vm::Vec2{0, 260}, 12);
    // Past the threshold while still held: the card now belongs to the play area.
    EXPECT_EQ(c->cardMas, &Area());
    EXPECT_EQ(Area().heldList, std::vector<BaseCard*>{c});
    EXPECT_FALSE(Seat()->handMaster->Contains(c));
    Lift();
    EXPECT_EQ(c->parent(), Area().handHolder);
    EXPECT_EQ(Area().GetWord(), "C");

    // The position is read again because the card now lies in the play area, not where the drag
    // began.
    const vm::Vec2 inArea = At(c);
    pointer.Press(inArea);
    pointer.Glide(inArea - vm::Vec2{0, 260}, 12);
    Lift();
    EXPECT_TRUE(Area().heldList.empty());
    EXPECT_TRUE(Seat()->handMaster->Contains(c));
    EXPECT_EQ(c->parent(), Seat()->handMaster->holder);
}

TEST_P(PointerTable, ReorderTheWordByDraggingAndSubmitIt) {
    auto hand = Hand("ACT");
    for (BaseCard* c : hand) {
        pointer.Tap(At(c));
        Settle(30);
    }
    ASSERT_EQ(Area().GetWord(), "ACT");
    // The middle card of "ACT". Dragged 220 to the left it passes the A, and the word becomes
    // "CAT".
    BaseCard* c = hand[1];
    const vm::Vec2 from = At(c);
    pointer.Press(from);
    pointer.Glide(from - vm::Vec2{220, 0}, 12);
    Lift();
    EXPECT_EQ(Area().GetWord(), "CAT");
    EXPECT_EQ(Area().heldList.size(), 3u);

    pointer.Tap(At(Find<vm::Button>("SubmitButton")));
    EXPECT_TRUE(GameLogHas("played word: CAT"));
    Settle(200);
    EXPECT_EQ(Seat()->currentPhase, PlayerPhases::Buy);
    // Three cards with one coin each.
    EXPECT_EQ(Seat()->playerStats->currentMoney, 3);
}

TEST_P(PointerTable, AnInvalidWordSubmittedByPointerStaysInTheArea) {
    auto hand = Hand("XQZ");
    for (BaseCard* c : hand) {
        pointer.Tap(At(c));
        Settle(30);
    }
    vm::LogCapture log;
    pointer.Tap(At(Find<vm::Button>("SubmitButton")));
    EXPECT_TRUE(log.Contains("Word: xqz Denied"));
    // Checked right after the tap, without settling, because the flash ends by itself.
    EXPECT_TRUE(Area().Flashing());
    EXPECT_EQ(Seat()->currentPhase, PlayerPhases::Main);
    EXPECT_EQ(Area().heldList.size(), 3u);
}

TEST_P(PointerTable, BuyByDragWithEnoughAndWithTooLittleMoney) {
    SetRow({{5, T::Adventure}, {2, T::Horror}, {3, T::Mystery}, {4, T::Romance}, {2, T::Adventure}, {3, T::Horror}, {4, T::Mystery}});
    EnterBuy(4);
    // Costs 5 with only 4 coins in hand, so even a full drag away from the row must bring it back
    // unpaid and unowned.
    BaseCard* dear = Deck().GetAllDisplayedCards()[0];
    vm::Vec2 from = At(dear);
    pointer.Press(from);
    pointer.Glide(from - vm::Vec2{0, 300}, 12);
    Lift();
    EXPECT_TRUE(Deck().handHolder->Contains(dear));
    EXPECT_EQ(Seat()->playerStats->currentMoney, 4);
    EXPECT_FALSE(Seat()->playerDeck->Owns(dear));

    // Index 3 costs 4, exactly the money held, so the same drag now buys it, leaves 0 coins and
    // refills the row to seven.
    BaseCard* cheap = Deck().GetAllDisplayedCards()[3];
    from = At(cheap);
    pointer.Press(from);
    pointer.Glide(from - vm::Vec2{0, 300}, 12);
    Lift();
    EXPECT_TRUE(Seat()->playerDeck->IsInDiscard(cheap));
    EXPECT_FALSE(Deck().handHolder->Contains(cheap));
    EXPECT_EQ(Deck().GetAllDisplayedCards().size(), 7u);
    EXPECT_EQ(Seat()->playerStats->currentMoney, 0);
}

TEST_P(PointerTable, ADragLetGoCloseToTheRowOnlySettlesBack) {
    SetRow({{2, T::Adventure}, {2, T::Horror}, {3, T::Mystery}, {4, T::Romance}, {2, T::Adventure}, {3, T::Horror}, {4, T::Mystery}});
    EnterBuy(9);
    BaseCard* card = Deck().GetAllDisplayedCards()[0];
    const vm::Vec2 from = At(card);
    pointer.Press(from);
    // Only 100 down, where the buying drags go 300. The card costs 2 and 9 coins are held, so
    // distance alone decides here.
    pointer.Glide(from - vm::Vec2{0, 100}, 8);
    Lift();
    EXPECT_TRUE(Deck().handHolder->Contains(card));
    EXPECT_EQ(Seat()->playerStats->currentMoney, 9);
    // The card's own depth is used for the target, so only its place on the table is measured.
    EXPECT_LT(vm::Vec3::Distance(card->position(), {from.x, from.y, card->position().z}), 1.0f);
}

TEST_P(PointerTable, LongPressZoomsAndNeitherItsReleaseNorItsClosingClicksTheCard) {
    auto hand = Hand("CAT");
    BaseCard* c = hand[1];
    const vm::Vec2 at = At(c);
    ZoomOverlay& zoom = *ZoomOverlay::instance;
    pointer.Press(at);
    // At 60 frames a second, 30 frames are 0.5 s and the 15 below bring the press to 0.75 s; the
    // zoom must open in between.
    pointer.Hold(30);  // 0.5 s: not yet
    EXPECT_FALSE(zoom.Showing());
    pointer.Hold(15);  // 0.75 s
    ASSERT_TRUE(zoom.Showing());
    EXPECT_EQ(zoom.card, c);
    // This release ends the long press. It must not count as a click, or the card would jump into
    // the play area.
    pointer.Release();
    Settle(5);
    EXPECT_TRUE(Seat()->handMaster->Contains(c));
    EXPECT_TRUE(Area().heldList.empty());

    // The second trap: the tap that closes the zoom must not fall through to a card either.
    pointer.Tap(At(zoom.closeButton));
    Settle(40);
    EXPECT_FALSE(zoom.Showing());
    EXPECT_TRUE(Seat()->handMaster->Contains(c));

    pointer.Tap(At(c));  // a plain tap now does reach the card
    Settle(30);
    EXPECT_EQ(Area().heldList, std::vector<BaseCard*>{c});
}

TEST_P(PointerTable, ThePressThatClosesAnOverlayDoesNotReachTheCardUnderIt) {
    auto hand = Hand("CAT");
    BaseCard* c = hand[2];
    // With no word played, ending the turn asks first, which gives the test an open overlay.
    pointer.Tap(At(Find<vm::Button>("EndTurnButton")));
    ConfirmOverlay& overlay = *ConfirmOverlay::instance;
    ASSERT_TRUE(overlay.Showing());
    EXPECT_EQ(overlay.topText->text, "You havn't played a word. End your turn anyway?");
    // Lay the overlay so that its "No" lies right over a hand card.
    const vm::Vec3 offset = overlay.cancelButton->position() - overlay.panel->position();
    overlay.panel->SetPosition(c->position() - offset);
    pointer.Tap(At(c));
    Settle(5);
    EXPECT_FALSE(overlay.Showing());
    // Had the press gone through, the card would have moved into the word; had it counted as a
    // yes, the phase would have changed.
    EXPECT_TRUE(Seat()->handMaster->Contains(c));
    EXPECT_TRUE(Area().heldList.empty());
    EXPECT_EQ(Seat()->currentPhase, PlayerPhases::Main);
}

TEST_P(PointerTable, TapToBuyAsksFirstAndTheSweepButtonSweeps) {
    // The costs 6, 7, 8 and 6 make four dear cards, so the sweep button is enabled in Buy.
    SetRow({{6, T::Adventure}, {7, T::Horror}, {8, T::Mystery}, {6, T::Romance}, {2, T::Adventure}, {3, T::Horror}, {4, T::Mystery}});
    EnterBuy(5);
    auto* sweep = Find<vm::Button>("SweepButton");
    ASSERT_TRUE(sweep->interactable);
    pointer.Tap(At(sweep));
    Settle();
    EXPECT_EQ(Deck().sweptCards.size(), 7u);
    EXPECT_FALSE(sweep->interactable);

    // The refilled row is replaced by a known one, so that the first card costs 3 and 5 - 3 = 2
    // coins remain after the purchase.
    SetRow({{3, T::Adventure}, {7, T::Horror}, {8, T::Mystery}, {6, T::Romance}, {2, T::Adventure}, {3, T::Horror}, {4, T::Mystery}});
    BaseCard* card = Deck().GetAllDisplayedCards()[0];
    pointer.Tap(At(card));
    ASSERT_TRUE(ConfirmOverlay::instance->Showing());
    EXPECT_EQ(ConfirmOverlay::instance->topText->text, "Buy Card?");
    pointer.Tap(At(ConfirmOverlay::instance->confirmButton));
    Settle();
    EXPECT_FALSE(ConfirmOverlay::instance->Showing());
    EXPECT_TRUE(Seat()->playerDeck->IsInDiscard(card));
    EXPECT_EQ(Seat()->playerStats->currentMoney, 2);
}

TEST_P(PointerTable, AHandCardDroppedOnTheLeftHalfOfAWordCardGoesBeforeIt) {
    // Onto the left half of each card of the word "CAT" in turn.
    const char* expected[] = {"SCAT", "CSAT", "CAST"};
    for (int k = 0; k < 3; ++k) {
        auto hand = Hand("CATS");
        // Clears out the word of the previous round, so that each round starts from "CAT" alone.
        Area().ClearCards();
        for (BaseCard* c : {hand[0], hand[1], hand[2]}) {
            Seat()->handMaster->Clicked(c);
            Settle(30);
        }
        ASSERT_EQ(Area().GetWord(), "CAT");
        BaseCard* on = hand[static_cast<size_t>(k)];
        BaseCard* s = hand[3];
        // Aimed in one move where the player saw the card before picking the other one up; the
        // word shifts to make room meanwhile.
        const vm::Vec2 target = At(on) - vm::Vec2{on->size.x * 0.3f, 0};
        pointer.Press(At(s));
        pointer.Glide(target, 16);
        pointer.Hold(3);
        Lift();
        EXPECT_EQ(Area().GetWord(), expected[k]) << k;
    }
}

TEST_P(PointerTable, ACardPulledStraightUpJoinsTheWordWhereItIsLetGoNotAtTheEnd) {
    auto hand = Hand("CATSO");
    for (BaseCard* c : {hand[0], hand[1], hand[2]}) {
        Seat()->handMaster->Clicked(c);
        Settle(30);
    }
    BaseCard* s = hand[3];
    // Among the word's cards as they lie before it arrives.
    size_t before = 0;
    for (BaseCard* c : Area().handHolder->GetAllCards())
        if (At(c).x < At(s).x) ++before;
    // At 3 the expected word would be "CATS", the same as simply adding the card at the end, and
    // the test would prove nothing.
    ASSERT_LT(before, 3u) << "the hand card should lie under the word, not right of it";
    pointer.Press(At(s));
    pointer.Glide(At(s) + vm::Vec2{0, 330}, 10);
    Lift();
    std::string word = "CAT";
    word.insert(before, "S");
    EXPECT_EQ(Area().GetWord(), word);
}

TEST_P(PointerTable, AHandCardDroppedOnTheOfferRowGoesBackToTheHand) {
    auto hand = Hand("CAT");
    BaseCard* c = hand[0];
    pointer.Press(At(c));
    // A card of the hand has no place in the offer row, so wherever the path leads, the drop must
    // end with the card back in the hand and the word empty.
    pointer.Glide(At(Deck().GetAllDisplayedCards()[3]), 24);
    pointer.Hold(3);
    Lift();
    EXPECT_TRUE(Area().heldList.empty());
    EXPECT_TRUE(Seat()->handMaster->Contains(c));
    EXPECT_EQ(c->parent(), Seat()->handMaster->holder);
}

// Names the two runs Mouse and Touch in the test output instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(MouseAndTouch, PointerTable, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Touch" : "Mouse"; });

TEST_F(TableTest, PandOInOneFrameWritesTheHintLine) {
    ClearHand();
    for (const char* l : {"C", "A", "T"}) HandCard(l);
    // Both keys go down before the single step, so the table sees them together in one frame.
    vm::Input::PressKey(vm::Letter('p'));
    vm::Input::PressKey(vm::Letter('o'));
    vm::Engine::Get().Step(1);
    vm::Input::ReleaseKey(vm::Letter('p'));
    vm::Input::ReleaseKey(vm::Letter('o'));
    EXPECT_TRUE(GameLogHas("I Cheated and Used a Computer to find the Word: "));
    // The count is taken after the hint line, so any further line from the two attempts below
    // would change it.
    const size_t lines = GameLog().size();

    // One key alone does nothing; nor does the pair outside the seat's turn.
    vm::Input::PressKey(vm::Letter('p'));
    vm::Engine::Get().Step(1);
    vm::Input::ReleaseKey(vm::Letter('p'));
    // With the turn flag off, even the full pair must write nothing.
    Seat()->turn = false;
    vm::Input::PressKey(vm::Letter('p'));
    vm::Input::PressKey(vm::Letter('o'));
    vm::Engine::Get().Step(1);
    EXPECT_EQ(GameLog().size(), lines);
}
}  // namespace
