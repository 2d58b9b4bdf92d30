// Keys drive the table through the same operations as the pointer.
#include "TableFixture.h"
#include "table_ui/AbilityGlossary.h"
#include "table_ui/PromptTextMaster.h"
#include "table_ui/WildOverlayMaster.h"

namespace {
void Key(vm::KeyCode k) {
    vm::Input::PressKey(k);
    vm::Engine::Get().Step(1);
    vm::Input::ReleaseKey(k);
    vm::Engine::Get().Step(1);
}
void Keys(std::initializer_list<vm::KeyCode> ks) {
    for (vm::KeyCode k : ks) vm::Input::PressKey(k);
    vm::Engine::Get().Step(1);
    for (vm::KeyCode k : ks) vm::Input::ReleaseKey(k);
    vm::Engine::Get().Step(1);
}
}  // namespace

TEST_F(TableTest, LettersBackspaceAndEnterPlayTheWord) {
    ClearHand();
    BaseCard* c = HandCard("C");
    BaseCard* a1 = HandCard("A");
    BaseCard* a2 = HandCard("A");
    BaseCard* t = HandCard("T");
    Settle(30);
    const auto word = [] { return PlayerAreaMaster::instance->handHolder->GetAllCards(); };

    Key(vm::Letter('a'));  // the first A of the hand
    EXPECT_EQ(word(), (std::vector<BaseCard*>{a1}));
    EXPECT_TRUE(Seat()->handMaster->Contains(a2));
    Key(vm::Letter('z'));  // no such card: nothing moves
    EXPECT_EQ(word().size(), 1u);

    Key(vm::KeyCode::Backspace);  // the last card goes back
    EXPECT_TRUE(word().empty());
    EXPECT_TRUE(Seat()->handMaster->Contains(a1));

    Keys({vm::Letter('p'), vm::Letter('o')});  // the hint keys move nothing
    EXPECT_TRUE(word().empty());

    // While an overlay is open the keys do not reach the table.
    AbilityGlossary::instance->ToggleGlossary(true);
    Key(vm::Letter('c'));
    EXPECT_TRUE(word().empty());
    AbilityGlossary::instance->ToggleGlossary(false);

    // Typed fast, within one frame: in the order typed, and two Backspaces take back two cards.
    Keys({vm::Letter('t'), vm::Letter('a')});
    ASSERT_EQ(word().size(), 2u);
    EXPECT_EQ(word()[0], t);
    EXPECT_EQ(word()[1]->WordLetter(), "A");
    Keys({vm::KeyCode::Backspace, vm::KeyCode::Backspace});
    EXPECT_TRUE(word().empty());

    Key(vm::Letter('c'));
    Key(vm::Letter('a'));
    Key(vm::Letter('t'));
    ASSERT_EQ(word().size(), 3u);
    EXPECT_EQ(word()[0], c);
    EXPECT_EQ(word()[2], t);
    Key(vm::KeyCode::Return);  // the phase button: the word is submitted
    Settle(60);
    EXPECT_NE(Seat()->currentPhase, PlayerPhases::Main);
    EXPECT_TRUE(GameLogHas("played word: CAT"));
}

TEST_F(TableTest, ALetterTypedInTheWildChooserIsTheWildsLetter) {
    ClearHand();
    BaseCard* q = HandCard("Q");
    BaseCard* a = HandCard("A");
    Settle(30);
    Key(vm::Letter('q'));
    Key(vm::Letter('a'));
    a->DisableWildChange(false);
    a->SetWild(true);
    WildOverlayMaster& wild = *WildOverlayMaster::instance;
    wild.AddCardForWild(a);
    ASSERT_TRUE(wild.Showing());
    Key(vm::Letter('u'));  // picks U; the hand's cards stay where they are
    EXPECT_FALSE(wild.Showing());
    EXPECT_EQ(a->WordLetter(), "U");
    EXPECT_EQ(PlayerAreaMaster::instance->handHolder->GetAllCards(), (std::vector<BaseCard*>{q, a}));
}

TEST_F(TableTest, ALetterNoHandCardShowsIsNamedOnThePromptLine) {
    ClearHand();
    HandCard("C");
    HandCard("A");
    HandCard("T");
    Settle(30);
    const auto word = [] { return PlayerAreaMaster::instance->handHolder->GetAllCards(); };
    const auto prompt = [] { return PromptTextMaster::instance->Text(); };

    Key(vm::Letter('e'));
    EXPECT_TRUE(word().empty());
    EXPECT_EQ(prompt(), "No E in your hand — turn a card wild for it");
    Key(vm::Letter('c'));  // a letter that is there takes the note away
    EXPECT_EQ(word().size(), 1u);
    EXPECT_EQ(prompt(), "");
    Key(vm::Letter('a'));
    Key(vm::Letter('t'));
    Key(vm::Letter('s'));  // nothing left to turn wild
    EXPECT_EQ(prompt(), "No S in your hand");
    // Another's note stays when a letter is found.
    PromptTextMaster::instance->SetPromptText("something else");
    Key(vm::KeyCode::Backspace);
    Key(vm::Letter('t'));
    EXPECT_EQ(prompt(), "something else");
    Key(vm::Letter('q'));
    EXPECT_EQ(prompt(), "No Q in your hand");
    // The note is about the word being typed: submitting it clears the note.
    Key(vm::KeyCode::Return);
    Settle(60);
    ASSERT_NE(Seat()->currentPhase, PlayerPhases::Main);
    EXPECT_EQ(prompt().find("No Q"), std::string::npos);
}
