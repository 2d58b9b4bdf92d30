/*
 * Plays the whole tutorial from the menu and back, as a player would, and checks the table after
 * each of its 42 steps. Run is the script: it pairs Expect, which checks the step now shown, with
 * an action that should lead to the next one, mostly TapThrough, Lay, TryBuy or a button press.
 * The steps depend on each other, since hands, coins and discards carry over from turn to turn, so
 * an action cannot be moved or dropped without changing the numbers checked later. Between turns
 * WaitForTurnScreenAndStart passes the turn panel. The helpers read the game through its global
 * instances, which exist only once the game scene is up.
 */
#include "TutorialPlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <string_view>
#include <vector>

#include "cards/BaseCard.h"
#include "cards/BasicCardImage.h"
#include "cards/CardPool.h"
#include "cards/DeckMaster.h"
#include "cards/HandHolder.h"
#include "cards/HandMaster.h"
#include "cards/PersistentCardManager.h"
#include "cards/PlayerAreaMaster.h"
#include "cards/PlayerDeck.h"
#include "game/GameMaster.h"
#include "game/Game_Single.h"
#include "game/InkManager.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "game/TurnMaster.h"
#include "menus/MenuButtonAnimations.h"
#include "persistence/SaveGame.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "table_ui/ConfirmOverlay.h"
#include "table_ui/TutorialUI.h"
#include "table_ui/WildOverlayMaster.h"
#include "table_ui/ZoomOverlay.h"
#include "tutorial/TutorialMaster.h"
#include "words/DictMaster.h"

namespace {
// What a newcomer reads, step by step.
constexpr std::array<std::string_view, 42> kTexts{
    "Welcome to Vellumark. In Vellumark, players spell words, score points, and win the game.",
    "Each turn, you will draw 5 cards from your personal deck of cards.",
    "You will use the cards you draw to spell a word.",
    "Each time you use a card with a star symbol (like the B) you earn prestige points. The player with the most prestige at the end of the game wins.",
    "Each time you use a card with a coin symbol (like the A, N, I, and R cards) you earn coins.",
    "After spelling your word, you use coins to purchase new, more powerful cards.",
    "To spell a word, drag cards from your hand into the play area.",
    "Take your first turn by spelling \"brain\" and pressing \"Submit\".",
    "Great job! You've earned 1 prestige point by using that B and 4 coins from the other letters.",
    "Coins must be used immediately and do not save between rounds. Use your coins to purchase new, more powerful cards from the offer row.",
    "You purchase cards from the offer row. The price of each card is listed in the small tag at the bottom-right of each card.",
    "When purchasing, there are four different \"genres\" of cards to pick from: Adventure, Mystery, Horror, and Romance. Genres can be identified by the symbol and ribbon color on the top-left of each card.",
    "Each genre has its own unique abilities. To learn more about what a card can do, press and hold on the card.",
    "When you are ready to purchase a card, drag it down to your discard. You won't be able to use it right away - but don't worry - you'll be reshuffling all your cards soon.",
    "Purchase the \"N\" Adventure card by dragging it to your discard pile.",
    "Well done. With that, your turn is over. All cards from your hand are sent to the discard, whether you used them or not.",
    "Ready for your next turn? It looks like your letters aren't quite as favorable this time. But not to worry!",
    "In Vellumark, any card can be made wild by pressing the \"flip\" button on the bottom of the card. Wild cards do not earn the benefits the card would otherwise provide - but they help you spell your word.",
    "Let's spell \"tales\". To do so, we'll need to make the \"D\" card wild.",
    "Spell \"tales\" now and press the submit button when you are done.",
    "Fantastic! Turning cards wild is a great way to make a bad hand into a great word. You have 4 coins to purchase new cards with.",
    "This \"I\" Adventure card is looking good. Purchase it now by dragging it to your discard pile.",
    "You still have 1 coin left - but there aren't any cards that only cost 1 coin.",
    "You can always use your remaining coins to purchase ink. Ink allows you to draw extra cards and is a key part of playing Vellumark. To purchase ink, press the \"Buy Ink\" button. Go ahead and do that now.",
    "Perfect. With your last coin spent, your second turn comes to an end.",
    "With your last hand, you've used all the cards in your draw pile. It's time to shuffle your discard pile and create a new draw pile.",
    "The \"N\" you previously purchased was shuffled with the rest of your cards and is now in your hand. Let's take a closer look at that card. Press and hold the \"N\" card.",
    "When you play this card, you will earn 2 coins. But, if you include another Adventure card in your word, you will earn an additional 1 coin and 1 prestige point.",
    "Unfortunately, we don't have another Adventure card in our hand. But, we do have an ink.",
    "Inks allow you to draw extra cards - but you need to be careful. Any card drawn with an ink must be used in your word, without making it wild.",
    "Using ink is a great way to spell bigger and better words, but be careful! If you draw the wrong card, it could mess up your entire turn.",
    "To use an ink, press the \"Use Ink\" button.",
    "Excellent! We've drawn another Adventure card. Assuming we can use both in our word, we'll score even more points.",
    "Use your letters to spell \"strain\" and press the \"Submit\" button.",
    "Well played. You've earned 7 coins and 3 prestige points. Go ahead and purchase the \"A\" Adventure card.",
    "Typically, after your turn is over, all cards from your hand are sent to your discard. However, this \"I\" Adventure card is unique.",
    "Notice the \"quill\" icon on the ribbon? This card is a \"timeless classic\" card. Timeless classics do not get discarded like regular cards.",
    "Instead, timeless classics stay out and continue to provide you benefits each turn - whether or not you use them in your word.",
    "Click on the Timeless Classics View.",
    "Timeless classics from both you and your opponents are kept here. If you want to use a timeless classic in your word, press on this area.",
    "You can force an opponent to discard one of their timeless classics by using it in your word. You won't earn the benefits of the card, but you will prevent them from continuing to reap the benefits.",
    "With that, you have a great base understanding of Vellumark. Keep spelling words, buying cards, and scoring prestige. Before you know it, you'll be writing your first masterpiece! Tap to Exit"
};

// An empty spot of the table, between the hand and the play area.
constexpr vm::Vec2 kEmpty{960, 300};

// Gives an empty name when no scene is active, so the loops in Run that wait for a scene can keep
// polling.
std::string SceneName() {
    vm::Scene* s = vm::SceneManager::Active();
    return s ? s->name : "";
}
// Dereferences without a check; Run asserts that the instance exists before the first use.
TutorialMaster& Script() { return *TutorialMaster::instnace; }
// Needs at least one player, as front() on an empty list is undefined. Run asserts that there is
// exactly one before calling this.
PlayerBase* You() { return GameMaster::instance->allPlayers.front(); }
PlayerAreaMaster& Area() { return *PlayerAreaMaster::instance; }
// Keeps the order of the cards, so comparisons against it check the order of a hand, pile or row
// as well as its content.
std::vector<std::string> Ids(const std::vector<BaseCard*>& cards) {
    std::vector<std::string> ids;
    for (const BaseCard* c : cards) ids.push_back(c->ID);
    return ids;
}
std::vector<std::string> Split(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}
// Cards of the table that carry an arrow, by ID.
std::vector<std::string> Arrowed() {
    // A card may carry some other added image, so the picture itself is compared with the script's
    // arrow.
    std::vector<std::string> ids;
    for (BaseCard* c : CardPool::instance->AllMade())
        if (c->addedImage && c->addedImage->picture == Script().arrowImage) ids.push_back(c->ID);
    // Sorted as text, not by number: "B18" comes before "B2", and "Adventure12" before
    // "Horror124". Expected lists must be written in that order.
    std::sort(ids.begin(), ids.end());
    return ids;
}
// Gives the index of the first pointer image that is really visible, parents included, or -1 when
// none is.
int PointerShown() {
    const auto& all = TutorialUI::instance->allPointerImages;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i]->activeInHierarchy()) return static_cast<int>(i);
    return -1;
}
int Money() { return You()->playerStats->currentMoney; }
int Prestige() { return You()->playerStats->victoryPoints; }
}  // namespace

// Returns null when the card is not in the hand. Passed on to TapThrough, a null means a tap on
// the empty spot instead of on a card.
BaseCard* TutorialPlay::Hand(const char* id) {
    for (BaseCard* c : You()->handMaster->hand)
        if (c->ID == id) return c;
    return nullptr;
}

// TryBuy takes a null from here as the sign that the card has left the row.
BaseCard* TutorialPlay::Offer(const char* id) { return DeckMaster::instance->FindCard(id); }

// Steps count from 1 and the texts from 0, so step 8 is compared with kTexts[7]. Step 0, before
// the first text, has no entry and must not be passed; Run checks it directly.
void TutorialPlay::Expect(int step) {
    SCOPED_TRACE("step " + std::to_string(step));
    // A wrong step ends this check at once, since every comparison below would fail for the same
    // reason. It leaves only this function: Run carries on with its next line.
    ASSERT_EQ(Script().stepShown, step);
    EXPECT_EQ(Script().currentText, kTexts[static_cast<size_t>(step - 1)]);
    EXPECT_EQ(TutorialUI::instance->mainText->text, kTexts[static_cast<size_t>(step - 1)]);
    EXPECT_TRUE(TutorialUI::instance->box->activeInHierarchy());
    // Step 42 also waits for a tap but shows no separate hint, because its own text ends with "Tap
    // to Exit".
    EXPECT_EQ(TutorialUI::instance->tapText->activeInHierarchy(), Script().waitingForTap && step < 42);
    // The optional hook runs last, when the step has been checked and before the caller acts on
    // it.
    if (atStep) atStep(step);
}

// Gives the tap that the current step waits for, on a card if one is passed and otherwise on an
// empty spot. It does not check that the script moved on; the caller does that with Expect,
// because after some steps, such as 16, the next text comes only later.
void TutorialPlay::TapThrough(int step, BaseCard* card) {
    SCOPED_TRACE("tap at step " + std::to_string(step));
    ASSERT_EQ(Script().stepShown, step);
    EXPECT_TRUE(Script().waitingForTap);
    // Where the card was is noted before the tap, so that the checks afterwards can tell whether
    // the tap moved it. Both are false when there is no card.
    const bool inHand = card && You()->handMaster->Contains(card);
    const bool offered = card && Offer(card->ID.c_str()) == card;
    if (card)
        drive.TapNode(card->cardImage, 30);
    else
        drive.Tap(kEmpty, 30);
    if (card) {
        // The tap belongs to the script: the card is neither played nor bought.
        EXPECT_EQ(You()->handMaster->Contains(card), inHand) << card->ID;
        EXPECT_EQ(Offer(card->ID.c_str()) == card, offered) << card->ID;
        EXPECT_FALSE(ConfirmOverlay::instance->Showing());
    }
}

void TutorialPlay::LongPress(BaseCard* card) {
    const vm::Vec2 at = card->cardImage->position().xy();
    // One frame with the pointer up comes first, so that the next frame counts as a new press.
    // Then 60 frames of holding in one place make the long press.
    drive.Frame(at, false);
    for (int i = 0; i < 60; ++i) drive.Frame(at, true);
    drive.Frame(at, false);
    drive.Settle(40);
}

// Takes card IDs separated by spaces, in word order: "B18 B5 B0 B2 B4" lays B, R, A, I, N. Cards
// already in the play area are kept and reused, but none is taken out, so a later call has to
// contain all the cards of the earlier one, as "bran" then "brain" does.
void TutorialPlay::Lay(const std::string& word) {
    std::vector<BaseCard*> cards;
    for (const std::string& id : Split(word)) {
        // Looked up in the player's deck and not in the hand, so cards that already lie in the
        // play area are found too. All are resolved before the first drag, so an unknown ID leaves
        // the table untouched.
        BaseCard* c = You()->playerDeck->FindCard(id);
        ASSERT_NE(c, nullptr) << id;
        cards.push_back(c);
    }
    for (BaseCard* c : cards)
        if (!Area().handHolder->Contains(c)) {
            // Dragged from the hand up into the play area, as the text says.
            const vm::Vec2 from = c->cardImage->position().xy();
            // The drop point is 400 to the right of the row's centre; the order is put right in
            // the next loop.
            drive.Drag(from, Area().handHolder->position().xy() + vm::Vec2{400, 0}, 40);
        }
    // Each card slid left into its place along the row.
    for (size_t p = 0; p < cards.size(); ++p) {
        // Read again on each pass, because the drag before it has changed the order. Places left
        // of p are already right, so the wanted card lies at p or further right and can only move
        // left.
        const std::vector<BaseCard*> held = Area().handHolder->GetAllCards();
        const auto at = std::find(held.begin(), held.end(), cards[p]);
        ASSERT_NE(at, held.end()) << cards[p]->ID;
        if (static_cast<size_t>(at - held.begin()) == p) continue;
        const vm::Vec2 from = cards[p]->position().xy();
        // Dropping it 10 units left of the card now in place p puts it in front of that card. With
        // B18 B5 B0 B4 B2 on the table and "brain" wanted, places 0 to 2 are skipped, B2 is
        // dropped just before B4, and place 4 is then right as well.
        drive.Drag(from, {held[p]->position().x - 10, from.y}, 40);
    }
    EXPECT_EQ(Ids(Area().handHolder->GetAllCards()), Split(word));
}

// Drags the card to be bought and reports whether it left the offer row. A refusal is a normal
// result here, which Run tests for with cards the script does not allow.
bool TutorialPlay::TryBuy(const char* id) {
    BaseCard* c = Offer(id);
    EXPECT_NE(c, nullptr) << id;
    // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
    // above and the null is caught here.
    if (!c) return false;
    drive.DragToBuy(c);
    drive.Settle(30);
    return Offer(id) == nullptr;
}

// Waits for the turn panel, checks that it stands alone and presses its start button. The wait
// goes frame by frame with a limit of 600, so a turn that never comes fails the test instead of
// hanging it.
void TutorialPlay::WaitForTurnScreenAndStart() {
    vm::Button* start = TurnMaster::instance->turnStartButton;
    for (int i = 0; i < 600 && !TableDriver::OnScreen(start); ++i) drive.Settle(1);
    ASSERT_TRUE(TableDriver::OnScreen(start));
    // rfind with position 0 can only match at the very start, so this checks that the text begins
    // with "Your Turn." whatever follows.
    EXPECT_EQ(TurnMaster::instance->turnStartText->text.rfind("Your Turn.", 0), 0u);
    drive.Settle(2);
    // The turn's own panel stands alone: the last step's text does not stay over it.
    EXPECT_FALSE(TutorialUI::instance->root->activeInHierarchy());
    // The hook runs while the panel is still up and gets the number of the last step shown, which
    // is 0 before the first turn.
    if (atTurnScreen) atTurnScreen(Script().stepShown);
    drive.TapNode(start, 30);
}

// Must run from start to end in this order. Most helpers record failures without stopping it, so
// after a first failure the later ones may be mere consequences.
void TutorialPlay::Run() {
    MenuButtonAnimations::videoWatched = true;
    ASSERT_TRUE(vm::SceneManager::LoadScene("Menu"));
    drive.Settle(5);
    ASSERT_TRUE(drive.TapNode(TableDriver::FindButton("TutorialButton"), 5));
    // The scene does not have to change in the frame of the press, so the loop steps until "Main"
    // is active or 600 tries are used up.
    for (int i = 0; i < 600 && SceneName() != "Main"; ++i) drive.Settle(1);
    ASSERT_EQ(SceneName(), "Main");
    ASSERT_NE(TutorialMaster::instnace, nullptr);
    ASSERT_NE(TutorialUI::instance, nullptr);
    EXPECT_TRUE(Game_Single::useTutorial);
    drive.Settle(30);

    // The fixed game, and nothing shown before the first turn starts.
    EXPECT_EQ(Script().stepShown, 0);
    EXPECT_FALSE(TutorialUI::instance->box->activeInHierarchy());
    ASSERT_EQ(GameMaster::instance->allPlayers.size(), 1u);
    EXPECT_EQ(You()->playerName, "Your");
    // The order matters for all that follows: the first five IDs are the hand of turn one and the
    // last five that of turn two.
    EXPECT_EQ(Ids(You()->playerDeck->deckList),
              (std::vector<std::string>{"B0", "B4", "B2", "B5", "B18", "B6", "B7", "B1", "B10", "B3"}));
    EXPECT_EQ(Ids(DeckMaster::instance->displayedCards),
              (std::vector<std::string>{"Adventure0", "Romance69", "Mystery83", "Adventure12", "Horror124",
                                        "Adventure19", "Mystery100"}));
    EXPECT_EQ(DeckMaster::instance->deckCards, (std::vector<std::string>{"Mystery71", "Romance54", "Horror120"}));
    // The three words the texts ask for must be in the loaded list.
    for (const char* w : {"brain", "tales", "strain"}) {
        const auto& words = vm::DictMaster::instnace->loadedDict();
        EXPECT_NE(std::find(words.begin(), words.end(), w), words.end()) << w;
    }
    EXPECT_LT(vm::DictMaster::instnace->loadedDict().size(), 1000u);  // the tutorial's list, not the full one

    WaitForTurnScreenAndStart();
    Expect(1);
    EXPECT_TRUE(You()->handMaster->hand.empty());  // the script draws the hand, not the turn
    TapThrough(1);
    Expect(2);
    EXPECT_EQ(Arrowed(), std::vector<std::string>{"B0"});  // the top of the draw pile
    TapThrough(2);
    Expect(3);
    EXPECT_EQ(Ids(You()->handMaster->hand), (std::vector<std::string>{"B0", "B4", "B2", "B5", "B18"}));
    for (BaseCard* c : You()->handMaster->hand) EXPECT_TRUE(c->disableWild) << c->ID;
    EXPECT_EQ(Arrowed(), std::vector<std::string>{"B0"});
    TapThrough(3, Hand("B4"));
    Expect(4);
    EXPECT_EQ(Arrowed(), std::vector<std::string>{"B18"});
    TapThrough(4, Hand("B18"));
    Expect(5);
    // The four coin cards of the text, A, I, N and R; only B18, the B with the star, is missing.
    EXPECT_EQ(Arrowed(), (std::vector<std::string>{"B0", "B2", "B4", "B5"}));
    TapThrough(5);
    Expect(6);
    EXPECT_EQ(Arrowed(), std::vector<std::string>{"Adventure0"});
    TapThrough(6, Offer("Adventure0"));
    Expect(7);
    // The numbers given to PointerShown are positions in the list of pointer images, so reordering
    // that list breaks these checks.
    EXPECT_EQ(PointerShown(), 0);
    EXPECT_TRUE(Arrowed().empty());
    TapThrough(7);
    Expect(8);
    EXPECT_EQ(PointerShown(), 1);
    EXPECT_FALSE(Script().waitingForTap);

    // Step 8 refuses ending the turn, zooming and wild cards; it takes the word.
    if (vm::Button* end = TableDriver::FindButton("EndTurnButton"); TableDriver::OnScreen(end)) {
        drive.TapNode(end, 20);
        EXPECT_EQ(You()->currentPhase, PlayerPhases::Main);
        EXPECT_FALSE(ConfirmOverlay::instance->Showing());
    }
    LongPress(Hand("B5"));
    EXPECT_FALSE(ZoomOverlay::instance->Showing());
    EXPECT_FALSE(drive.MakeWild(You()->playerDeck->FindCard("B0"), 'E'));
    EXPECT_EQ(Script().stepShown, 8);
    // Only the word the text asks for: "bran" is a word, but leaves too little for the purchase.
    Lay("B18 B5 B0 B4");
    drive.TapNode(Area().submitButton, 60);
    EXPECT_EQ(Script().stepShown, 8);
    EXPECT_EQ(You()->currentPhase, PlayerPhases::Main);
    // The four cards of "bran" are still lying there, so only B2 is dragged in and then slid into
    // fourth place.
    Lay("B18 B5 B0 B2 B4");
    drive.TapNode(Area().submitButton, 60);
    Expect(9);
    drive.Settle(120);  // the word's gains fly to their counters
    EXPECT_EQ(Prestige(), 1);
    EXPECT_EQ(Money(), 4);
    TapThrough(9);
    Expect(10);
    EXPECT_EQ(PointerShown(), 2);
    // Tapping an offered card also proves that no purchase starts: TapThrough checks that the card
    // is still in the row.
    TapThrough(10, Offer("Adventure19"));
    Expect(11);
    EXPECT_EQ(Arrowed(), std::vector<std::string>{"Adventure19"});
    TapThrough(11);
    Expect(12);
    EXPECT_EQ(Arrowed(), (std::vector<std::string>{"Adventure12", "Horror124", "Mystery83", "Romance69"}));
    TapThrough(12);
    Expect(13);
    TapThrough(13);
    Expect(14);
    EXPECT_EQ(PointerShown(), 3);
    TapThrough(14);
    Expect(15);
    EXPECT_EQ(Arrowed(), std::vector<std::string>{"Adventure19"});
    EXPECT_TRUE(Offer("Adventure19")->outlined);
    EXPECT_FALSE(Offer("Adventure0")->outlined);

    // Only the card the text names can be bought; a press on a card opens no question.
    {
        // The capture lives only in this block, so the message it looks for must come from the
        // refused purchase here.
        vm::LogCapture log;
        EXPECT_FALSE(TryBuy("Adventure0"));
        EXPECT_TRUE(log.Contains("Not in allowed Cards"));
        LongPress(Offer("Mystery83"));
        EXPECT_FALSE(ZoomOverlay::instance->Showing());
        EXPECT_FALSE(ConfirmOverlay::instance->Showing());
        EXPECT_EQ(Script().stepShown, 15);
        EXPECT_FALSE(DeckMaster::instance->canSweep);
    }
    // In Buy the phase button says "End Turn", but only the script ends turns here: it shows
    // disabled, and a press does nothing.
    EXPECT_EQ(You()->currentPhase, PlayerPhases::Buy);
    EXPECT_EQ(Area().submitButton->Text(), "End Turn");
    EXPECT_FALSE(Area().submitButton->interactable);
    drive.TapNode(Area().submitButton, 20);
    EXPECT_EQ(You()->currentPhase, PlayerPhases::Buy);
    EXPECT_FALSE(ConfirmOverlay::instance->Showing());
    EXPECT_EQ(Script().stepShown, 15);
    EXPECT_TRUE(TryBuy("Adventure19"));
    Expect(16);
    // The purchase took all 4 coins, so nothing is left to spend in this turn.
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(Ids(You()->playerDeck->discardList), std::vector<std::string>{"Adventure19"});

    // The tap of step 16 ends the turn; the next text comes with the next turn.
    TapThrough(16);
    drive.Settle(30);
    // The step number must stay at 16 until the next turn has been started; a 17 here would mean
    // that the text came too early.
    EXPECT_EQ(Script().stepShown, 16);
    EXPECT_EQ(You()->currentPhase, PlayerPhases::End);
    WaitForTurnScreenAndStart();
    Expect(17);  // the tap that started the turn was eaten, not taken as step 17's tap
    // With these five, all ten starting cards have been drawn. The draw pile is now empty, which
    // is what forces the reshuffle of turn three.
    EXPECT_EQ(Ids(You()->handMaster->hand), (std::vector<std::string>{"B6", "B7", "B1", "B10", "B3"}));
    TapThrough(17);
    Expect(18);
    EXPECT_EQ(Ids(You()->handMaster->hand), (std::vector<std::string>{"B6", "B7", "B1", "B10", "B3"}));
    // Only B10, the D of the text, may be made wild; for each other card disableWild has to be
    // true.
    for (BaseCard* c : You()->handMaster->hand) EXPECT_EQ(c->disableWild, c->ID != "B10") << c->ID;
    EXPECT_TRUE(Area().submitButton->interactable);  // "Submit Word" again
    EXPECT_EQ(Arrowed(), std::vector<std::string>{"B10"});
    TapThrough(18, Hand("B6"));
    Expect(19);
    TapThrough(19);
    Expect(20);
    EXPECT_FALSE(drive.MakeWild(Hand("B6"), 'A'));
    EXPECT_FALSE(WildOverlayMaster::instance->Showing());
    // The letter chooser opens above the text box, which steps aside until a letter is picked.
    BaseCard* d = You()->playerDeck->FindCard("B10");
    ASSERT_TRUE(drive.TapNode(d->wildButton, 30));
    ASSERT_TRUE(WildOverlayMaster::instance->Showing());
    EXPECT_FALSE(TutorialUI::instance->box->activeInHierarchy());
    // The button is found by the letter on it, so the test does not depend on how the letters are
    // arranged.
    for (vm::Button* b : WildOverlayMaster::instance->letterButtons)
        if (b->Text() == "A") drive.TapNode(b, 30);
    EXPECT_FALSE(WildOverlayMaster::instance->Showing());
    EXPECT_TRUE(TutorialUI::instance->box->activeInHierarchy());
    EXPECT_EQ(d->WordLetter(), "A");
    // Spells T, the wild D as A, L, E. A valid word is not enough: the step must stay at 20 until
    // the S is added.
    Lay("B7 B10 B3 B1");  // "tale" would leave no coin for the ink
    drive.TapNode(Area().submitButton, 60);
    EXPECT_EQ(Script().stepShown, 20);
    Lay("B7 B10 B3 B1 B6");
    drive.TapNode(Area().submitButton, 60);
    Expect(21);
    drive.Settle(120);
    // Five cards but 4 coins, because the wild card earns nothing. Prestige stays at the 1 from
    // the first turn.
    EXPECT_EQ(Money(), 4);
    EXPECT_EQ(Prestige(), 1);
    TapThrough(21);
    Expect(22);
    EXPECT_EQ(Arrowed(), std::vector<std::string>{"Adventure12"});
    EXPECT_FALSE(TryBuy("Mystery100"));  // affordable, but not the one named
    EXPECT_EQ(Script().stepShown, 22);
    EXPECT_TRUE(TryBuy("Adventure12"));
    Expect(23);
    // The "I" card took 3 of the 4 coins, which leaves the single coin that step 24 needs for the
    // ink.
    EXPECT_EQ(Money(), 1);
    InkManager* ink = You()->inkManager.get();
    ASSERT_NE(ink, nullptr);
    EXPECT_FALSE(TableDriver::OnScreen(ink->buyInkBut));  // hidden until the script shows it
    TapThrough(23);
    Expect(24);
    EXPECT_EQ(PointerShown(), 4);
    ASSERT_TRUE(TableDriver::OnScreen(ink->buyInkBut));
    drive.TapNode(ink->buyInkBut, 30);
    Expect(25);
    EXPECT_EQ(ink->inkCount, 1);
    EXPECT_EQ(Money(), 0);

    WaitForTurnScreenAndStart();
    Expect(26);
    // The reshuffle may or may not have happened by this frame. Before it the draw pile is empty,
    // after it the discard is, so one of the two holds either way; the exact state is checked once
    // it has settled.
    EXPECT_TRUE(You()->playerDeck->deckList.empty() || You()->playerDeck->discardList.empty());
    drive.Settle(60);  // the reshuffle
    EXPECT_TRUE(You()->playerDeck->discardList.empty());
    // The ten starting cards plus the two bought, Adventure19 and Adventure12.
    EXPECT_EQ(You()->playerDeck->deckList.size(), 12u);
    TapThrough(26);
    Expect(27);
    EXPECT_EQ(Ids(You()->handMaster->hand), (std::vector<std::string>{"B6", "B7", "Adventure19", "B5", "B0"}));
    for (BaseCard* c : You()->handMaster->hand) EXPECT_TRUE(c->disableWild) << c->ID;
    EXPECT_EQ(Arrowed(), std::vector<std::string>{"Adventure19"});

    // Another card's zoom opens but does not advance.
    LongPress(Hand("B6"));
    EXPECT_TRUE(ZoomOverlay::instance->Showing());
    EXPECT_EQ(Script().stepShown, 27);
    drive.TapNode(ZoomOverlay::instance->closeButton, 30);
    EXPECT_FALSE(ZoomOverlay::instance->Showing());
    LongPress(Hand("Adventure19"));
    Expect(28);
    EXPECT_TRUE(ZoomOverlay::instance->Showing());
    EXPECT_EQ(ZoomOverlay::instance->card, Hand("Adventure19"));
    EXPECT_EQ(TutorialUI::instance->box->localPosition, TutorialUI::instance->boxPos.at(1));
    {
        // The text box leaves the zoom view's Close in sight.
        const vm::Quad box = TutorialUI::instance->box->WorldQuad();
        const vm::Quad close = ZoomOverlay::instance->closeButton->WorldQuad();
        // The boxes do not overlap sideways when their centres are at least half the sum of their
        // widths apart: widths of 400 and 100 need 250.
        EXPECT_GE(std::abs(box.center.x - close.center.x), (box.size.x + close.size.x) / 2);
    }
    // This tap on the empty spot also closes the zoom view, and the text box returns to its first
    // position.
    TapThrough(28);
    Expect(29);
    EXPECT_FALSE(ZoomOverlay::instance->Showing());
    EXPECT_EQ(TutorialUI::instance->box->localPosition, TutorialUI::instance->boxPos.at(0));
    TapThrough(29);
    Expect(30);
    TapThrough(30);
    Expect(31);
    LongPress(Hand("Adventure19"));  // zooming is blocked again (the long press is the tap)
    EXPECT_FALSE(ZoomOverlay::instance->Showing());
    Expect(32);
    EXPECT_EQ(PointerShown(), 5);
    ASSERT_TRUE(TableDriver::OnScreen(ink->buyInkBut));
    EXPECT_EQ(ink->buyInkBut->Text(), "Use Ink");
    drive.TapNode(ink->buyInkBut, 40);
    Expect(33);
    BaseCard* classic = You()->playerDeck->FindCard("Adventure12");
    // The card drawn with ink goes straight into the play area, not into the hand, so Lay will not
    // drag it in again.
    EXPECT_TRUE(Area().handHolder->Contains(classic));
    EXPECT_TRUE(classic->inked);
    EXPECT_EQ(ink->inkCount, 0);
    TapThrough(33);
    Expect(34);
    EXPECT_FALSE(drive.MakeWild(classic, 'S'));  // a card drawn with ink stays as it is
    Lay("B7 B5 B0 Adventure12 Adventure19");  // "train" is not the word asked for
    drive.TapNode(Area().submitButton, 60);
    EXPECT_EQ(Script().stepShown, 34);
    // The S is the last card to come in and has to move to the front, so Lay slides it past the
    // five cards of "train".
    Lay("B6 B7 B5 B0 Adventure12 Adventure19");
    drive.TapNode(Area().submitButton, 60);
    Expect(35);
    drive.Settle(120);
    // The turn began with no coins, so all 7 come from this word. Prestige does add up over the
    // turns: 1 from "brain" and 3 from "strain" make 4.
    EXPECT_EQ(Money(), 7);
    EXPECT_EQ(Prestige(), 4);
    EXPECT_EQ(Arrowed(), std::vector<std::string>{"Adventure0"});
    // Even with 7 coins another card is refused, so it is the script that decides and not the
    // price.
    EXPECT_FALSE(TryBuy("Mystery100"));
    EXPECT_TRUE(TryBuy("Adventure0"));
    Expect(36);
    TapThrough(36);
    Expect(37);
    EXPECT_EQ(Arrowed(), std::vector<std::string>{"Adventure12"});
    EXPECT_EQ(TutorialUI::instance->box->localPosition, TutorialUI::instance->boxPos.at(1));
    vm::Button* classicsButton = TableDriver::FindButton("ClassicsButton");
    ASSERT_TRUE(TableDriver::OnScreen(classicsButton));
    drive.TapNode(classicsButton, 30);  // not yet: the view stays shut, the tap moves on
    EXPECT_FALSE(PersistentCardManager::instance->ViewOpen());
    Expect(38);
    TapThrough(38);
    Expect(39);
    EXPECT_EQ(PointerShown(), 7);
    EXPECT_EQ(TurnMaster::instance->PauseRunning(), false);  // the table waits for the player
    EXPECT_EQ(Ids(PersistentCardManager::instance->persistentList), std::vector<std::string>{"Adventure12"});
    EXPECT_EQ(TutorialUI::instance->box->localPosition, TutorialUI::instance->boxPos.at(1));
    // The same button that was ignored at step 37 now opens the view, and opening it is what leads
    // to step 40.
    drive.TapNode(classicsButton, 30);
    Expect(40);
    EXPECT_TRUE(PersistentCardManager::instance->ViewOpen());
    EXPECT_TRUE(Arrowed().empty());
    // The view stays open while the last texts talk about it.
    drive.TapNode(TableDriver::FindButton("ClassicsClose"), 30);
    EXPECT_TRUE(PersistentCardManager::instance->ViewOpen());
    Expect(41);
    TapThrough(41);
    Expect(42);
    TapThrough(42);
    // The last tap leads back to the menu, again with a limit of 600 tries for the change of
    // scene.
    for (int i = 0; i < 600 && SceneName() != "Menu"; ++i) drive.Settle(1);
    EXPECT_EQ(SceneName(), "Menu");
    // The flag is static and outlives the scene, so if it stayed set, a game started later would
    // still see it.
    EXPECT_FALSE(Game_Single::useTutorial);
    EXPECT_FALSE(SaveGame::Load().has_value());  // nothing of the tutorial was saved
}
