/*
 * Drives the table overlays directly: a test opens one through its setup call, feeds it touches
 * with Clicked, and presses its buttons or calls Confirm and Cancel. While open, an overlay
 * borrows cards, changing such things as parent, master, scale and outline, and closing has to
 * restore them, so the tests compare these before and after. Answers come back through callbacks
 * that write to local variables. Several tests open the same overlay twice, because state left
 * from the first opening would show up in the second.
 */
#include <optional>

#include "OverlayFixture.h"
#include "cards/ORCardEffect.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "scoring/ScoringEffect.h"
#include "table_ui/AdjcentCardOverlay.h"
#include "table_ui/ConfirmOverlay.h"
#include "table_ui/JailCardOverlay.h"
#include "table_ui/MultipleEffectOverlay.h"
#include "table_ui/OneChoiceOverlay.h"
#include "table_ui/OrCardOverlay.h"
#include "table_ui/RomanceOverlay.h"
#include "table_ui/TrashOverlay.h"
#include "table_ui/WildOverlayMaster.h"
#include "table_ui/ZoomOverlay.h"

namespace {

// ---- picking a neighbour: the one-selection rule and the confirm button ----

struct PickCase {
    // Printed when a check fails, since the generated test name carries only an index.
    const char* what;
    // Handed to the overlay as its last setup argument. When true, only a wild neighbour can be
    // selected.
    bool uncover;
    bool leftWild, rightWild;
    std::string touches;   // 'M' main card, 'L' left neighbour, 'R' right neighbour
    char selected;         // '-' none
    bool confirmEnabled;
    // Compared only when a card is expected to be selected; with '-' there is no card to look at.
    bool selectedOutlined;
};

class AdjcentPick : public OverlayTest, public ::testing::WithParamInterface<PickCase> {};

// Plays the touches in order and checks only the end state. With "LR" and no uncover, L selects
// the left card and R moves the selection to the right one, so the right card must be selected and
// outlined.
TEST_P(AdjcentPick, OneSelectionDrivesTheConfirmButton) {
    const PickCase& pc = GetParam();
    BaseCard* left = MakeCard("L", word);
    BaseCard* main = MakeCard("M", word);
    BaseCard* right = MakeCard("R", word);
    left->SetWild(pc.leftWild);
    right->SetWild(pc.rightWild);
    AdjcentCardOverlay overlay(root.get());
    overlay.SetupOverlay(main, {left, right}, "Select a Card", "help", [](BaseCard*) {}, [] {}, pc.uncover);
    EXPECT_FALSE(overlay.confirmButton->interactable);
    // A letter other than M or L counts as the right neighbour.
    for (char t : pc.touches) overlay.Clicked(t == 'M' ? main : t == 'L' ? left : right);
    BaseCard* expect = pc.selected == 'L' ? left : pc.selected == 'R' ? right : nullptr;
    EXPECT_EQ(overlay.selectedCard, expect) << pc.what;
    EXPECT_EQ(overlay.confirmButton->interactable, pc.confirmEnabled) << pc.what;
    if (expect) {
        EXPECT_EQ(Outlined(expect), pc.selectedOutlined) << pc.what;
    }
}

// Selection and outline are separate state: "LM" ends with the left card still selected and
// confirmable but no longer outlined. With uncover, "LR" on a plain right card changes neither.
// The tests are named by index because GoogleTest accepts only letters, digits and underscores
// there, which rules out the descriptions.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdjcentPick,
    ::testing::Values(
        PickCase{"a neighbour selects", false, false, false, "L", 'L', true, true},
        PickCase{"the selection again deselects", false, false, false, "LL", '-', false, false},
        PickCase{"another neighbour moves the selection", false, false, false, "LR", 'R', true, true},
        PickCase{"the main card only drops the outline", false, false, false, "LM", 'L', true, false},
        PickCase{"doubling may pick a wild neighbour", false, true, false, "L", 'L', true, true},
        PickCase{"uncover ignores a plain neighbour", true, true, false, "R", '-', false, false},
        PickCase{"uncover picks the wild one", true, true, false, "L", 'L', true, true},
        PickCase{"uncover: a plain touch keeps selection and outline", true, true, false, "LR", 'L', true, true}),
    [](const ::testing::TestParamInfo<PickCase>& p) { return "Case" + std::to_string(p.index); });

TEST_F(OverlayTest, AdjcentConfirmReportsThePickAndGivesEveryCardBack) {
    BaseCard* left = MakeCard("L", word);
    BaseCard* main = MakeCard("M", word);
    AdjcentCardOverlay overlay(root.get());
    std::vector<BaseCard*> picked;
    int cancels = 0;
    // The main card is the last in the word, so its right neighbour is null. The overlay has to
    // accept such a gap.
    overlay.SetupOverlay(main, {left, nullptr}, "Select a Card to Double", "doubling", [&](BaseCard* b) { picked.push_back(b); },
                         [&] { ++cancels; }, false);
    EXPECT_EQ(main->parent(), overlay.panel);
    // As the card's master, the overlay now receives its touches instead of the row.
    EXPECT_EQ(left->cardMas, &overlay);
    EXPECT_EQ(overlay.titleText->text, "Select a Card to Double");
    Settle();
    // The main card grows to twice its size and a neighbour to one and a half times, which is
    // reached only after the animation.
    EXPECT_FLOAT_EQ(main->cardImage->localScale.x, 2.0f);
    EXPECT_FLOAT_EQ(left->cardImage->localScale.x, 1.5f);

    vm::LogCapture log;
    // Called directly because the button is disabled at this point. The method refuses an empty
    // selection by itself and leaves the overlay open.
    overlay.Confirm();
    EXPECT_TRUE(log.Contains("Block Confirm due to no card being selected"));
    EXPECT_TRUE(overlay.Showing());
    EXPECT_TRUE(picked.empty());

    overlay.Clicked(left);
    overlay.confirmButton->Click();
    EXPECT_EQ(picked, std::vector<BaseCard*>{left});
    EXPECT_FALSE(overlay.Showing());
    EXPECT_EQ(cancels, 0);
    // Parent, master and outline are all borrowed state, so each is checked for both cards, not
    // just for the picked one.
    for (BaseCard* c : {left, main}) {
        EXPECT_EQ(c->parent(), word);
        EXPECT_EQ(c->cardMas, &rowMaster);
        EXPECT_FALSE(Outlined(c));
    }
    // The scale returns through an animation, unlike the parent and master, which are already
    // right when the callback has run.
    Settle();
    EXPECT_FLOAT_EQ(main->cardImage->localScale.x, 1.0f);
    EXPECT_GE(persistentResets, 1);
    // The whole list is compared, so the refused Confirm must not have played a sound of its own.
    EXPECT_EQ(sounds, (std::vector<std::string>{"overlayOpen", "overlayClose"}));

    // A new opening starts without a selection.
    overlay.SetupOverlay(main, {left, nullptr}, "t", "h", [&](BaseCard* b) { picked.push_back(b); }, [&] { ++cancels; },
                         false);
    // The same overlay object is used again. A selection kept from the first round could be
    // confirmed without a touch.
    EXPECT_EQ(overlay.selectedCard, nullptr);
    overlay.cancelButton->Click();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(left->parent(), word);
}

// ---- jail or discard an offer card ----

TEST_F(OverlayTest, JailSelectionEnablesBothButtonsAndEachReportsItsAnswer) {
    BaseCard* main = MakeCard("J", word);
    std::vector<BaseCard*> row{MakeCard("A", offer), MakeCard("B", offer), MakeCard("C", offer)};
    vm::Node* jailNode = root->AddChild<vm::Node>("Jail");
    BaseCard* jailed = MakeCard("Z");
    // The jailed card has a parent other than the offer row, so giving it back to the wrong place
    // would be noticed.
    jailed->SetParent(jailNode);
    int offerResets = 0;
    std::vector<PlayerBase*> jailResets;
    BaseOverlay::hooks.resetDisplayedCards = [&] { ++offerResets; };
    BaseOverlay::hooks.resetJail = [&](PlayerBase* p) { jailResets.push_back(p); };
    // The owner decides whose jail is reset when the overlay closes.
    main->owner = seat.get();

    JailCardOverlay overlay(root.get());
    std::vector<std::pair<bool, BaseCard*>> answers;
    // Opens the overlay with the same main card and offer row each time; only the jailed card, or
    // null, differs.
    auto open = [&](BaseCard* inJail) {
        overlay.SetupOverlay(main, inJail, row, [&](bool b, BaseCard* c) { answers.emplace_back(b, c); }, [] {});
    };
    open(jailed);
    EXPECT_TRUE(overlay.discardOldText->activeSelf());
    EXPECT_EQ(jailed->parent(), overlay.panel);
    EXPECT_NE(jailed->cardMas, &overlay);  // shown, not picked
    EXPECT_FALSE(overlay.confirmButton->interactable);
    EXPECT_FALSE(overlay.discardButton->interactable);

    overlay.Clicked(jailed);  // not a candidate
    EXPECT_EQ(overlay.selectedCard, nullptr);
    overlay.Clicked(row[1]);
    EXPECT_TRUE(overlay.confirmButton->interactable);
    EXPECT_TRUE(overlay.discardButton->interactable);
    // Touching the selected card again deselects it, which must disable both buttons together.
    overlay.Clicked(row[1]);
    EXPECT_FALSE(overlay.confirmButton->interactable);
    EXPECT_FALSE(overlay.discardButton->interactable);

    vm::LogCapture log;
    // The flag is the answer to report: true for jail, false for discard. Without a selection
    // neither is reported and the overlay stays open.
    overlay.Confirm(true);
    EXPECT_TRUE(log.Contains("No Card Selected"));
    EXPECT_TRUE(overlay.Showing());

    overlay.Clicked(row[2]);
    overlay.discardButton->Click();
    ASSERT_EQ(answers.size(), 1u);
    // Chosen with the discard button, hence false together with the third card of the row.
    EXPECT_EQ(answers[0], std::make_pair(false, row[2]));
    EXPECT_FALSE(overlay.Showing());
    for (BaseCard* c : row) EXPECT_EQ(c->parent(), offer);
    EXPECT_EQ(jailed->parent(), jailNode);
    // Closing resets the offer once, and the jail once for the main card's owner.
    EXPECT_EQ(offerResets, 1);
    EXPECT_EQ(jailResets, std::vector<PlayerBase*>{seat.get()});

    // Nothing in jail yet: no jailed card and no warning about it.
    open(nullptr);
    EXPECT_FALSE(overlay.discardOldText->activeSelf());
    overlay.Clicked(row[0]);
    overlay.confirmButton->Click();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], std::make_pair(true, row[0]));
    // Still one: with no jailed card to give back, the second closing resets no jail.
    EXPECT_EQ(jailResets.size(), 1u);
}

// ---- romance: discard from the top of the draw pile ----

TEST_F(OverlayTest, RomanceDiscardsTwoOfThreeAndPutsTheLastBackFaceDown) {
    std::vector<BaseCard*> deck;
    // Builds the draw pile A, B, C, D. The first three go to the overlay and D stays behind, which
    // later shows where a kept card is put back.
    for (const char* l : {"A", "B", "C", "D"}) {
        deck.push_back(OwnCard(l));
        seat->playerDeck->AddCardToDeck(deck.back());
    }
    Settle();
    RomanceOverlay overlay(root.get());
    std::vector<bool> reports;
    // A single callback ends the round. Its flag tells whether at least one card was discarded.
    overlay.SetupOverlay([&](bool b) { reports.push_back(b); }, {deck[0], deck[1], deck[2]});
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(deck[i]->faceUp);
        EXPECT_EQ(deck[i]->parent(), overlay.panel);
    }
    vm::LogCapture log;
    overlay.Confirm();
    EXPECT_TRUE(log.Contains("Block Confirm due to no card being selected"));

    // Each confirm discards the selected card at once and clears the selection, so the button is
    // off until the next touch. A and C go this way, leaving B.
    for (BaseCard* c : {deck[0], deck[2]}) {
        overlay.Clicked(c);
        EXPECT_TRUE(overlay.confirmButton->interactable);
        overlay.confirmButton->Click();
        EXPECT_FALSE(overlay.confirmButton->interactable);
    }
    // Two discards do not end the round while a card is left, so nothing has been reported yet.
    EXPECT_TRUE(overlay.Showing());
    EXPECT_EQ(overlay.cards, std::vector<BaseCard*>{deck[1]});
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(seat->playerDeck->discardList, (std::vector<BaseCard*>{deck[0], deck[2]}));
    EXPECT_EQ(deck[0]->parent(), seat->playerDeck->discardRoot);

    // Cancel here only stops discarding. The two cards stay discarded, and the report is therefore
    // true.
    overlay.cancelButton->Click();
    EXPECT_EQ(reports, std::vector<bool>{true});
    EXPECT_FALSE(overlay.Showing());
    Settle();
    // B is in front of D again, the order they had before.
    EXPECT_EQ(seat->playerDeck->deckList, (std::vector<BaseCard*>{deck[1], deck[3]}));
    EXPECT_EQ(deck[1]->parent(), seat->playerDeck->deckRoot);
    EXPECT_FALSE(deck[1]->faceUp);
    // A returned card must match the rest of the pile in place, scale and master, or it would
    // stand out or send its touches to a closed overlay.
    EXPECT_EQ(deck[1]->localPosition, (vm::Vec3{0, 0, 0}));
    EXPECT_EQ(deck[1]->cardImage->localScale, CardAnimation::StandardScale());
    EXPECT_EQ(deck[1]->cardMas, seat->playerDeck.get());
}

TEST_F(OverlayTest, RomanceClosedWithoutADiscardReportsFalse) {
    RomanceOverlay overlay(root.get());
    std::vector<bool> reports;
    // With no cards to offer, the overlay answers false during setup and does not stay open.
    overlay.SetupOverlay([&](bool b) { reports.push_back(b); }, {});
    EXPECT_EQ(reports, std::vector<bool>{false});
    EXPECT_FALSE(overlay.Showing());

    BaseCard* c = OwnCard("A");
    seat->playerDeck->AddCardToDeck(c);
    // Closing without a discard reports false and leaves the pile as it was.
    overlay.SetupOverlay([&](bool b) { reports.push_back(b); }, {c});
    overlay.Cancel();
    EXPECT_EQ(reports, (std::vector<bool>{false, false}));
    EXPECT_EQ(seat->playerDeck->deckList, std::vector<BaseCard*>{c});
}

// ---- trash: every card back to its own pile, each time ----

TEST_F(OverlayTest, TrashGivesEveryCardBackToItsOwnPileTwiceInOneGame) {
    BaseCard* main = OwnCard("T");
    word->AddCard(main);
    // Set by hand because OwnCard makes the card without a row and so without this master.
    main->cardMas = &rowMaster;
    std::vector<BaseCard*> hand{OwnCard("H"), OwnCard("I")}, discard{OwnCard("D"), OwnCard("E")};
    for (BaseCard* c : hand) seat->handMaster->AddCard(c);
    for (BaseCard* c : discard) seat->playerDeck->AddCardToDiscard(c);
    Settle();
    // Read from the piles at every call, discard pile first and hand second, so the second opening
    // no longer offers the trashed card.
    auto candidates = [&] {
        std::vector<BaseCard*> all = seat->playerDeck->discardList;
        all.insert(all.end(), seat->handMaster->hand.begin(), seat->handMaster->hand.end());
        return all;
    };
    // Checks every card now in the hand and discard pile, plus the main card. Discarded cards
    // share the pile's origin, while cards in the hand are spread out, so only the former have
    // their position compared.
    auto expectHome = [&](const char* when) {
        for (BaseCard* c : seat->handMaster->hand) {
            EXPECT_EQ(c->parent(), seat->handMaster->holder) << when << " " << c->letter;
            EXPECT_EQ(c->cardMas, seat->handMaster.get()) << when;
            EXPECT_FALSE(c->blockDrag) << when;
        }
        for (BaseCard* c : seat->playerDeck->discardList) {
            EXPECT_EQ(c->parent(), seat->playerDeck->discardRoot) << when << " " << c->letter;
            EXPECT_EQ(c->localPosition, (vm::Vec3{0, 0, 0})) << when;
        }
        for (BaseCard* c : candidates()) {
            EXPECT_EQ(c->cardImage->localScale, CardAnimation::StandardScale()) << when;
            EXPECT_FALSE(Outlined(c)) << when;
        }
        EXPECT_EQ(main->parent(), word) << when;
    };

    TrashOverlay overlay(root.get());
    std::vector<BaseCard*> trashed;
    int cancels = 0;
    overlay.SetupOverlay([&](BaseCard* b) { trashed.push_back(b); }, [&] { ++cancels; }, main, candidates());
    // The candidates go into the scrolling content, not directly into the panel.
    EXPECT_EQ(hand[0]->parent(), overlay.view->content);
    // Dragging is blocked while a card is in the list. The hand needs it allowed again afterwards,
    // which expectHome checks.
    EXPECT_TRUE(hand[0]->blockDrag);
    // Read without stepping the engine, so this scale has to be in place when setup returns.
    EXPECT_FLOAT_EQ(discard[1]->cardImage->localScale.x, 1.3f);
    EXPECT_FALSE(overlay.confirmButton->interactable);
    overlay.Clicked(hand[1]);
    overlay.confirmButton->Click();
    // The overlay only reports the pick. Taking the card out of its piles is left to the caller,
    // and the test does so next.
    ASSERT_EQ(trashed, std::vector<BaseCard*>{hand[1]});
    // What the choice resolver does with the pick: out of the hand and the deck.
    seat->handMaster->RemoveCard(hand[1]);
    seat->playerDeck->RemoveCard(hand[1]);
    // Moves the node out of the hand but keeps it under the root, which still owns it, so the
    // pointer stays valid for the later checks.
    hand[1]->SetParent(root.get());
    // Hand and discard pile are laid out anew without the removed card before their positions are
    // compared.
    seat->handMaster->ResetHand();
    seat->playerDeck->ResetDiscard();
    Settle();
    expectHome("after the first trash");

    overlay.SetupOverlay([&](BaseCard* b) { trashed.push_back(b); }, [&] { ++cancels; }, main, candidates());
    // A selected card followed by cancel must not count as a pick: the trashed list keeps its one
    // entry and the discard pile both its cards.
    overlay.Clicked(discard[0]);
    overlay.cancelButton->Click();
    Settle();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(trashed.size(), 1u);
    EXPECT_EQ(seat->handMaster->hand, std::vector<BaseCard*>{hand[0]});
    EXPECT_EQ(seat->playerDeck->discardList, discard);
    expectHome("after the cancelled second one");
}

TEST_F(OverlayTest, TrashWithoutCandidatesCancelsAtOnce) {
    BaseCard* main = MakeCard("T", word);
    TrashOverlay overlay(root.get());
    int cancels = 0;
    // An empty list leaves nothing to choose, so setup itself calls the cancel callback and the
    // main card ends up back in the word.
    overlay.SetupOverlay([](BaseCard*) {}, [&] { ++cancels; }, main, {});
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(overlay.Showing());
    EXPECT_EQ(main->parent(), word);
}

// ---- the back key of the overlays that register it ----

TEST_F(OverlayTest, BackKeyActionIsWithdrawnWheneverTheOverlayCloses) {
    std::vector<std::string> actions;
    std::function<void()> back;
    // Keeps the registered action so that the test can call it as the key would, and logs the
    // method name passed along with it.
    BaseOverlay::hooks.setBackAction = [&](std::function<void()> a, const void*, const char* m) {
        actions.push_back(std::string("set ") + m);
        back = std::move(a);
    };
    BaseOverlay::hooks.removeBackAction = [&](const void*, const char* m) { actions.push_back(std::string("remove ") + m); };
    BaseCard* c = OwnCard("A");
    seat->playerDeck->AddCardToDeck(c);
    RomanceOverlay romance(root.get());
    bool reported = false;
    romance.SetupOverlay([&](bool) { reported = true; }, {c});
    // Calling an empty std::function would throw, so the test stops here if nothing was
    // registered.
    ASSERT_TRUE(back);
    back();  // the device's back key
    EXPECT_TRUE(reported);
    EXPECT_FALSE(romance.Showing());
    // Exactly one registration and one removal, in that order, even though the key itself caused
    // the closing.
    EXPECT_EQ(actions, (std::vector<std::string>{"set Cancel", "remove Cancel"}));
}

// ---- either-or, one choice, several effects ----

TEST_F(OverlayTest, OrButtonsCloseFirstThenReportTheirSide) {
    BaseCard* c = MakeCard("O", word);
    OrCardOverlay overlay(root.get());
    struct Press {
        // A pointer to member lets one loop press a different button of the same overlay in each
        // round.
        vm::Button* OrCardOverlay::*button;
        // Empty means that the press reports no side and calls the cancel callback instead.
        std::optional<bool> result;
    };
    for (const Press& p : {Press{&OrCardOverlay::leftButton, true}, Press{&OrCardOverlay::rightButton, false},
                           Press{&OrCardOverlay::cancelButton, std::nullopt}}) {
        std::optional<bool> got;
        bool cancelled = false, cardHomeWhenReported = false;
        // Cleared before each round, so a true value at the end cannot come from the press before.
        touch->eatUpClick = false;
        overlay.SetupOverlay(
            [&](bool b) {
                got = b;
                // Looked up inside the callback: the card being back in the word shows that the
                // overlay closed first. A callback may then open another overlay on the same card.
                cardHomeWhenReported = c->parent() == word;
            },
            [&] {
                cancelled = true;
                cardHomeWhenReported = c->parent() == word;
            },
            "Gain 1 Ink Or 1 Remover", c, "", "");
        EXPECT_EQ(c->cardMas, &rowMaster);  // touches stay with the card's own master
        // The labels are cut from the title: "Gain 1 Ink Or 1 Remover" gives "1 Ink" on the left
        // and "1 Remover" on the right.
        EXPECT_EQ(overlay.leftButton->Text(), "1 Ink");
        EXPECT_EQ(overlay.rightButton->Text(), "1 Remover");
        (overlay.*(p.button))->Click();
        EXPECT_EQ(got, p.result);
        EXPECT_EQ(cancelled, !p.result.has_value());
        EXPECT_TRUE(cardHomeWhenReported);
        EXPECT_TRUE(touch->eatUpClick);
        EXPECT_FALSE(overlay.Showing());
    }
}

TEST_F(OverlayTest, OneChoiceIgnoresCardTouchesAndReportsAfterClosing) {
    BaseCard* c = MakeCard("S", word);
    OneChoiceOverlay overlay(root.get());
    bool home = false;
    // Evaluated inside the callback, so it is true only if the card was returned and the overlay
    // closed before the report.
    overlay.SetupOverlay([&] { home = c->parent() == word && !overlay.Showing(); }, [] {}, c,
                         "Remove this card from your deck to gain 3 Cents.");
    EXPECT_EQ(overlay.helpText->text, "Remove this card from your deck to gain 3 Cents.");
    // There is nothing to select here, so a touch on the card must neither confirm nor close.
    overlay.Clicked(c);
    EXPECT_TRUE(overlay.Showing());
    overlay.confirmButton->Click();
    EXPECT_TRUE(home);
}

TEST_F(OverlayTest, MultipleEffectButtonsShowEachEffectAndReportTheLine) {
    BaseCard* c = MakeCard("M", word);
    c->theme = CardThemes::Horror;
    c->gainEffects = {GainCardEffect(CardEffectEnum::Double, 0), GainCardEffect(CardEffectEnum::Horror, 1),
                      GainCardEffect(CardEffectEnum::Coin, 2, true)};
    c->orEffects = {ORCardEffect(CardEffectEnum::Ink, CardEffectEnum::Remover, 1, 1)};
    std::vector<ScoringEffectPtr> effects;
    // The loop takes references because each scoring effect gets the address of the card's own
    // entry; a copy would be gone after the iteration. The card's effect lists must not grow from
    // here on.
    for (auto& g : c->gainEffects) effects.push_back(std::make_shared<ScoringEffect>(c, &g, false));
    effects.push_back(std::make_shared<ScoringEffect>(c, &c->orEffects[0], true));
    // This theme gives the third line its prefix, "Horror: Coin 2".
    effects[2]->theme = CardThemes::Horror;

    MultipleEffectOverlay overlay(root.get());
    std::vector<int> picks;
    // The number reported is the index into this list, so button and effect share the same order.
    overlay.SetupOverlay([&](int i) { picks.push_back(i); }, effects, [] {}, c);
    const std::vector<std::string> lines{"Double", "All other players lose 1 Ink", "Horror: Coin 2", "1 Ink Or 1 Remover"};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(overlay.buttons[i]->activeSelf());
        EXPECT_EQ(overlay.buttons[i]->Text(), lines[i]);
    }
    // Four effects fill buttons 0 to 3, so the next one has to be hidden.
    EXPECT_FALSE(overlay.buttons[4]->activeSelf());
    overlay.ButtonPressed(4);  // not shown: nothing
    EXPECT_TRUE(picks.empty());
    overlay.buttons[3]->Click();
    EXPECT_EQ(picks, std::vector<int>{3});
    EXPECT_FALSE(overlay.Showing());
    EXPECT_EQ(c->parent(), word);

    // A pick that reopens the menu at once (its choice closed straight away) leaves it open.
    overlay.SetupOverlay(
        [&](int) { overlay.SetupOverlay([&](int i) { picks.push_back(i); }, effects, [] {}, c); }, effects, [] {}, c);
    // Works only if the overlay closes before it calls back. Closing afterwards would shut the
    // menu that the callback has just reopened.
    overlay.ButtonPressed(0);
    EXPECT_TRUE(overlay.Showing());
    EXPECT_EQ(c->parent(), overlay.panel);
}

// ---- questions ----

TEST_F(OverlayTest, QuestionWithoutACardUsesTheTextPanelAndSkipsTheNextFrame) {
    ConfirmOverlay overlay(root.get());
    int yes = 0;
    overlay.SetupConfirm([&] { ++yes; }, nullptr, "You still have choices to make. Skip them?");
    // A question has two layouts: this text panel without a card, and the background with one.
    EXPECT_TRUE(overlay.textParent->activeSelf());
    EXPECT_FALSE(overlay.background->activeSelf());
    EXPECT_EQ(overlay.otherTopText->text, "You still have choices to make. Skip them?");
    // Looks at the parents as well as the button's own flag, since a button inside a hidden layout
    // is not visible either. Without a card there is nothing to enlarge.
    EXPECT_FALSE(overlay.zoomButton->activeInHierarchy());
    EXPECT_TRUE(overlay.confirmButton->activeInHierarchy());
    overlay.confirmButton->Click();
    EXPECT_EQ(yes, 1);
    // Set by the closing press so that the table below does not take it as a click of its own.
    EXPECT_TRUE(touch->eatClick);
    EXPECT_FALSE(overlay.Showing());
    overlay.Cancel();  // closed: no stray answer
    EXPECT_EQ(yes, 1);
}

TEST_F(OverlayTest, QuestionAboutACardShowsItAndGivesItBack) {
    BaseCard* c = MakeCard("Q", offer);
    ConfirmOverlay overlay(root.get());
    // The question is given no reference to this overlay, yet its zoom button opens it, so one has
    // to exist before the press.
    ZoomOverlay zoom(root.get());
    int no = 0;
    overlay.SetupConfirm([] {}, [&] { ++no; }, "Buy Card?", c);
    EXPECT_TRUE(overlay.background->activeSelf());
    EXPECT_FALSE(overlay.textParent->activeSelf());
    EXPECT_TRUE(overlay.zoomButton->activeInHierarchy());
    EXPECT_EQ(c->parent(), overlay.panel);
    overlay.zoomButton->Click();
    EXPECT_EQ(zoom.card, c);
    // The enlarged view gives the picture back first, then the question gives back the card.
    zoom.Cancel();
    overlay.cancelButton->Click();
    EXPECT_EQ(no, 1);
    EXPECT_EQ(c->parent(), offer);
    EXPECT_EQ(c->cardMas, &rowMaster);
}

// ---- the enlarged view and the letter chooser ----

TEST_F(OverlayTest, ZoomShowsTheWildButtonOnlyWhereTheCardMayTurnWild) {
    struct Case {
        bool disableWild, inked, wildButton;
    };
    ZoomOverlay zoom(root.get());
    // The button needs both conditions: changing to wild is allowed and the card is not inked.
    // Either one alone hides it.
    for (const Case& k : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        BaseCard* c = MakeCard("Z", word);
        c->DisableWildChange(k.disableWild);
        c->inked = k.inked;
        zoom.ZoomCard(c);
        EXPECT_EQ(zoom.wildButton->activeSelf(), k.wildButton) << k.disableWild << k.inked;
        zoom.Cancel();
    }
}

TEST_F(OverlayTest, ZoomTakesThePictureAndGivesItBackWithEverythingItChanged) {
    BaseCard* c = MakeCard("Z", word);
    ZoomOverlay zoom(root.get());
    std::vector<BaseCard*> zoomed;
    // Counts the zooms that really took place; refused ones must not raise the event.
    zoom.CardZoomed.Add([&](BaseCard* b) { zoomed.push_back(b); });
    zoom.ZoomCard(c);
    // Only the picture moves into the panel, not the card itself.
    EXPECT_EQ(c->cardImage->parent(), zoom.panel);
    EXPECT_TRUE(c->blockDrag);
    EXPECT_EQ(c->cardMas, &zoom);
    EXPECT_TRUE(touch->eatUpClick);
    Settle();
    EXPECT_FLOAT_EQ(c->cardImage->localScale.x, 2.6f);
    vm::LogCapture log;
    // A second request for the same card is refused with a log line, and the event count stays at
    // one.
    zoom.ZoomCard(c);
    EXPECT_TRUE(log.Contains("Card Already Zoomed"));
    EXPECT_EQ(zoomed.size(), 1u);

    zoom.Clicked(c);  // a touch on the enlarged card closes it
    EXPECT_FALSE(zoom.Showing());
    EXPECT_TRUE(touch->eatClick);
    Settle();
    // Everything the zoom changed is checked: the picture's parent, position and scale, and the
    // card's drag flag and master.
    EXPECT_EQ(c->cardImage->parent(), c);
    EXPECT_EQ(c->cardImage->localPosition, (vm::Vec3{0, 0, 0}));
    EXPECT_FLOAT_EQ(c->cardImage->localScale.x, 1.0f);
    EXPECT_FALSE(c->blockDrag);
    EXPECT_EQ(c->cardMas, &rowMaster);

    // With zooming blocked the call does nothing: no overlay and no event.
    zoom.blockZoom = true;
    zoom.ZoomCard(c);
    EXPECT_FALSE(zoom.Showing());
    EXPECT_EQ(zoomed.size(), 1u);
}

TEST_F(OverlayTest, WildFromTheZoomViewOpensTheLetterChooser) {
    BaseCard* c = MakeCard("K", word);
    c->DisableWildChange(false);
    ZoomOverlay zoom(root.get());
    // Neither the zoom view nor the card is handed this overlay, but the wild buttons of both lead
    // to it.
    WildOverlayMaster wild(root.get());
    int recalcs = 0;
    BaseOverlay::hooks.recalculatePlayArea = [&] { ++recalcs; };

    zoom.ZoomCard(c);
    zoom.wildButton->Click();
    // The card is wild as soon as the button is pressed, before a letter is chosen. That is why
    // cancelling the chooser has to undo it.
    EXPECT_TRUE(c->wild);
    ASSERT_TRUE(wild.Showing());
    EXPECT_EQ(wild.card, c);
    // Cleared so that the later check sees only what LetterPressed sets.
    touch->eatClick = false;
    wild.LetterPressed("q");
    // The lower-case "q" is stored as "Q", and the word then reads the card as Q instead of its
    // printed K.
    EXPECT_EQ(c->wildLetter, "Q");
    EXPECT_EQ(c->WordLetter(), "Q");
    EXPECT_TRUE(touch->eatClick);
    EXPECT_FALSE(wild.Showing());
    EXPECT_EQ(recalcs, 0);

    // The card's own wild button goes the same way; cancelling the letter makes it plain again.
    zoom.Cancel();
    // The card still has its letter from the zoom view, so the first press only makes it plain;
    // the second asks for a new one.
    c->wildButton->Click();  // back to plain
    c->wildButton->Click();  // wild again: chooser
    ASSERT_TRUE(wild.Showing());
    wild.cancelButton->Click();
    EXPECT_FALSE(c->wild);
    EXPECT_EQ(c->WordLetter(), "K");
    // One recalculation in total since the letter was chosen, across both presses and the cancel.
    EXPECT_EQ(recalcs, 1);

    // A second card asking for a letter while the first still waits: the first is plain again.
    BaseCard* other = MakeCard("P", word);
    c->SetWild(true);
    wild.AddCardForWild(c);
    // The chooser holds one card at a time, so the newcomer replaces the one that has no letter
    // yet.
    wild.AddCardForWild(other);
    EXPECT_FALSE(c->wild);
    EXPECT_EQ(wild.card, other);
}

}  // namespace
