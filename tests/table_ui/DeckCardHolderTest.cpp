/*
 * Checks when a card in the offer row may be picked up, and what its owner hears when it is let go
 * far below the row. Both tests add priced cards with OfferCard, set the seat's phase and money
 * with Phase, then ask the row directly or drive a pointer over it. The owner is a
 * RecordingMaster, so a purchase attempt shows up as an entry in its drag clicks while card and
 * money stay where they are.
 */
#include "TableUiFixture.h"

#include <optional>

#include "game/GameMaster.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "game/TurnMaster.h"
#include "cards/DeckCardHolder.h"
#include "platform/PartName.h"

using vm::Vec2;

namespace {
// The offer row across the top of the table, with one seat whose turn it is.
class OfferRowTest : public TableUiTest {
protected:
    // The base SetUp comes first because it creates root, on which the objects below are built.
    void SetUp() override {
        TableUiTest::SetUp();
        gm = std::make_unique<GameMaster>(root, SeatLayout{}, std::vector<const CardTemplate*>{});
        seat = std::make_unique<PlayerBase>(root, SeatLayout{}, std::vector<const CardTemplate*>{});
        gm->allPlayers = {seat.get()};
        turns = std::make_unique<TurnMaster>(root);
        gmName.emplace(gm.get());
        turnsName.emplace(turns.get());
        turns->playersTurn = 0;
        offer = root->AddChild<DeckCardHolder>("Offer");
        offer->localPosition = {960, 850};
        offer->size = {900, 180};
        offer->cardWidth = 120;
        // The master's other stays null, so DragClick records the card and returns with it still
        // in the row; the purchase test relies on this when it looks for the card in its slot.
        offerMaster.row = offer;
    }
    void TearDown() override {
        // Each name goes before the object whose pointer it was given, and the base TearDown runs
        // last because it destroys the world.
        turnsName.reset();
        gmName.reset();
        turns.reset();
        gm.reset();
        seat.reset();
        TableUiTest::TearDown();
    }
    BaseCard* OfferCard(const std::string& letter, int cost) {
        BaseCard* c = MakeCard(letter);
        c->cost = cost;
        c->SetPosition({960, 850, 0});
        c->cardMas = &offerMaster;
        offer->AddCard(c);
        return c;
    }
    void Phase(PlayerPhases p, int money) {
        seat->currentPhase = p;
        seat->playerStats->currentMoney = money;
    }

    std::unique_ptr<GameMaster> gm;
    std::optional<vm::PartName<GameMaster>> gmName;
    std::optional<vm::PartName<TurnMaster>> turnsName;
    std::unique_ptr<PlayerBase> seat;
    std::unique_ptr<TurnMaster> turns;
    DeckCardHolder* offer = nullptr;
    RecordingMaster offerMaster;
};
}  // namespace

TEST_F(OfferRowTest, DragNeedsTheBuyPhaseAndEnoughMoney) {
    BaseCard* card = OfferCard("K", 5);
    struct Case {
        PlayerPhases phase;
        int money;
        bool disabled;
        bool canDrag;
        bool phaseMessage;
    };
    // The card costs 5, so 5 is just enough and 4 is one short. The 50 coins in Main and Choices
    // show that money cannot replace the Buy phase, and disableDrag refuses even then, without the
    // phase message.
    for (Case c : {Case{PlayerPhases::Buy, 5, false, true, false}, Case{PlayerPhases::Buy, 9, false, true, false},
                   Case{PlayerPhases::Buy, 4, false, false, false}, Case{PlayerPhases::Main, 50, false, false, true},
                   Case{PlayerPhases::Choices, 50, false, false, true}, Case{PlayerPhases::Buy, 50, true, false, false}}) {
        SCOPED_TRACE(std::string(PlayerPhaseName(c.phase)) + " " + std::to_string(c.money));
        vm::LogCapture log;
        Phase(c.phase, c.money);
        offer->disableDrag = c.disabled;
        EXPECT_EQ(offer->CanDrag(card), c.canDrag);
        EXPECT_EQ(card->CanDrag(), c.canDrag);
        EXPECT_EQ(log.Contains("Must be in Buy Phase to Drag Card"), c.phaseMessage);
    }
}

TEST_F(OfferRowTest, CardLetGoFarFromTheRowIsAPurchaseAttemptOnlyWhenItCouldBeDragged) {
    BaseCard* cheap = OfferCard("K", 3);
    BaseCard* dear = OfferCard("Q", 8);
    Settle();
    for (bool useTouch : {false, true}) {
        offerMaster.dragClicks.clear();
        Pointer p{useTouch, {}};
        // Outside the Buy phase nothing is picked up.
        Phase(PlayerPhases::Main, 10);
        p.Press(cheap->position().xy());
        // Eight steps over 300 units move 37.5 a frame, past the touch threshold of 12 at once, so
        // a refusal here cannot come from too short a movement.
        p.Glide(cheap->position().xy() - Vec2{0, 300}, 8);
        EXPECT_FALSE(touch->dragging);
        p.Release();
        // Buy phase with 5: the dear card stays, the cheap one is dragged down and bought.
        Phase(PlayerPhases::Buy, 5);
        p.Press(dear->position().xy());
        p.Glide(dear->position().xy() - Vec2{0, 300}, 8);
        EXPECT_FALSE(touch->dragging);
        p.Release();
        p.Press(cheap->position().xy());
        p.Glide(cheap->position().xy() - Vec2{0, 300}, 8);
        EXPECT_TRUE(touch->dragging);
        EXPECT_TRUE(offerMaster.dragClicks.empty());  // no click while held in this row
        p.Release();
        Settle();
        EXPECT_EQ(offerMaster.dragClicks, (std::vector<BaseCard*>{cheap}));
        EXPECT_EQ(cheap->localPosition, offer->allCardPos[static_cast<size_t>(offer->GetCardPos(cheap))]);
    }
}
