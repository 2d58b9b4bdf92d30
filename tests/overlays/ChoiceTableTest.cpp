// Choices made in the real table with the pointer only: the menu of a card with two choices,
// the either-or buttons, the neighbour picker, and none of the closing presses reaching the table.
#include "platform/Image.h"
#include "platform/Label.h"
#include "scoring/CardChoiceMaster.h"
#include "table/TableFixture.h"
#include "table_ui/AdjcentCardOverlay.h"
#include "table_ui/EffectUIText.h"
#include "table_ui/MultipleEffectOverlay.h"
#include "table_ui/OrCardOverlay.h"
#include "table_ui/PromptTextMaster.h"

namespace {

class ChoiceTable : public TableTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        TableTest::SetUp();
        pointer.useTouch = GetParam();
        ClearHand();
    }
    BaseCard* Play(const std::string& letter, std::vector<GainCardEffect> gains, std::vector<ORCardEffect> ors = {}) {
        BaseCard* c = Make(letter);
        c->gainEffects = std::move(gains);
        c->orEffects = std::move(ors);
        Seat()->playerDeck->AddCard(c);
        Area().AddCard(c);
        return c;
    }
    void TapAt(const vm::Node* n) {
        pointer.Tap(At(n));
        Settle(40);
    }
    Pointer pointer;
};

TEST_P(ChoiceTable, MenuOrAndDoubleByPointer) {
    BaseCard* d = Play("D", {{CardEffectEnum::Double, 0}}, {ORCardEffect(CardEffectEnum::Coin, CardEffectEnum::Prestige, 2, 2)});
    BaseCard* o = Play("O", {{CardEffectEnum::Coin, 1}});
    BaseCard* g = Play("G", {{CardEffectEnum::Coin, 1}});
    Settle();
    Area().SubmitWord();
    ASSERT_EQ(Seat()->currentPhase, PlayerPhases::Choices);
    Settle(2);
    const PromptTextMaster& prompt = *PromptTextMaster::instance;
    EXPECT_EQ(prompt.Text(), prompt.decisionsText);
    MultipleEffectOverlay& menu = *MultipleEffectOverlay::instance;
    OrCardOverlay& either = *OrCardOverlay::instance;
    AdjcentCardOverlay& adj = *AdjcentCardOverlay::instance;

    TapAt(d);
    ASSERT_TRUE(menu.Showing());
    ASSERT_TRUE(menu.buttons[1]->activeSelf());
    EXPECT_EQ(menu.buttons[0]->Text(), "Double");
    EXPECT_EQ(menu.buttons[1]->Text(), "2 Coin Or 2 Prestige");

    TapAt(menu.buttons[1]);
    EXPECT_FALSE(menu.Showing());
    ASSERT_TRUE(either.Showing());
    EXPECT_EQ(either.titleText->text, "Gain 2 Coin Or 2 Prestige");
    TapAt(either.leftButton);
    EXPECT_FALSE(either.Showing());
    // The double is still open, so the card's menu comes back by itself.
    ASSERT_TRUE(menu.Showing());
    // The made choice is lit blue on the face, and its "Or" turns light to stay readable there.
    int ors = 0;
    for (const CardUIEffects& e : EffectUIText::For(d)->list)
        if (e.mainText && e.mainText->text == "Or") {
            ++ors;
            EXPECT_TRUE(e.highlight->activeSelf());
            EXPECT_EQ(e.highlight->color.b, 255);
            EXPECT_GT(e.mainText->color.r, 200);
        }
    EXPECT_EQ(ors, 1);

    TapAt(menu.buttons[0]);
    ASSERT_TRUE(adj.Showing());
    EXPECT_EQ(o->parent(), adj.panel);
    EXPECT_FALSE(adj.confirmButton->interactable);
    TapAt(o->cardImage);
    EXPECT_EQ(adj.selectedCard, o);
    EXPECT_TRUE(adj.confirmButton->interactable);
    TapAt(adj.confirmButton);
    EXPECT_FALSE(adj.Showing());
    EXPECT_FALSE(menu.Showing());
    // Back in the word, in order, and still the choice resolver's.
    EXPECT_EQ(Area().heldList, (std::vector<BaseCard*>{d, o, g}));
    for (BaseCard* c : {d, o, g}) EXPECT_EQ(c->parent(), Area().handHolder);
    EXPECT_TRUE(CardChoiceMaster::instance()->CheckAllChoicesMade());
    // Nothing left to decide: the line says how to go on.
    EXPECT_EQ(prompt.Text(), prompt.decidedText);

    Area().SubmitWord();
    ASSERT_TRUE(vm::Engine::Get().StepUntil([] { return Seat()->currentPhase == PlayerPhases::Buy; }, 3000));
    EXPECT_EQ(Seat()->playerStats->currentMoney, 2 + 2 + 1);
    Settle(2);
    EXPECT_NE(prompt.Text(), prompt.decidedText);
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, ChoiceTable, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Touch" : "Mouse"; });

}  // namespace
