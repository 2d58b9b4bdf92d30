/*
 * Plays a fixed lesson of 42 steps on a table dealt from a prepared save. SetUp locks the controls
 * a beginner could go astray with and has BuildSteps fill the queue; ShowNext takes one step, runs
 * its callbacks and shows its text. Those callbacks, or subscriptions made by earlier steps, bring
 * the next ShowNext: a tap, an approved word, a purchase, ink, a zoomed card or a new turn. Deal,
 * texts, arrows and allowed words all refer to each other, so a change to one usually needs the
 * others checked.
 */
#include "tutorial/TutorialMaster.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <span>
#include <string_view>

#include "cards/BaseCard.h"
#include "cards/CardPool.h"
#include "cards/DeckMaster.h"
#include "cards/HandMaster.h"
#include "cards/PersistentCardManager.h"
#include "cards/PlayerAreaMaster.h"
#include "cards/PlayerDeck.h"
#include "game/GameMaster.h"
#include "game/InkManager.h"
#include "game/PlayerBase.h"
#include "game/TablePresentation.h"
#include "game/TurnMaster.h"
#include "persistence/SaveGame.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "words/DictMaster.h"

namespace {
// The texts of the script, in order.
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

// Steps that show the next pointer picture with their text.
constexpr std::array<int, 7> kWithImage{7, 8, 10, 14, 24, 32, 39};

SaveCard Card(const char* id, SaveCardPositions pos) { return SaveCard{std::string(id), 0, pos, false}; }
}  // namespace

TutorialMaster::TutorialMaster() {}

// Callbacks held by other objects share this flag and return when it is false, so one that fires
// late does not touch a destroyed object. Calls still pending in the engine are cancelled by
// owner.
TutorialMaster::~TutorialMaster() {
    *alive_ = false;
    vm::Engine::Get().CancelInvokes(this);
}

std::shared_ptr<SaveGame> TutorialMaster::GetTutorialSave() {
    auto g = std::make_shared<SaveGame>();
    SavePlayer p;
    p.ai = false;
    p.ID = 0;
    p.playerName = "Your";
    p.icon = 9;
    p.phase = PlayerPhases::None;
    p.ink = SaveInk{0, 0};
    p.stats = SaveStats{0, 0, 0};
    // The script names these cards: steps 3 to 5 point at B0, B18, B4, B2 and B5, and step 27
    // draws B6, B7, B5 and B0 by ID. A change here needs those steps changed too.
    for (const char* id : {"B0", "B4", "B2", "B5", "B18", "B6", "B7", "B1", "B10", "B3"})
        p.cards.push_back(Card(id, SaveCardPositions::Deck));
    g->players.push_back(std::move(p));

    SaveDeck deck;
    // The order sets the slots the arrows use, counted from 0: Adventure12 is in slot 3 (step 22)
    // and Adventure19 in slot 5 (steps 11 and 15). Slots 3, 2, 4 and 1 give step 12 one card of
    // each genre in the order its text names them.
    for (const char* id : {"Adventure0", "Romance69", "Mystery83", "Adventure12", "Horror124", "Adventure19", "Mystery100"})
        deck.cards.push_back(Card(id, SaveCardPositions::Hand));
    deck.deckIDs = std::vector<std::string>{"Mystery71", "Romance54", "Horror120"};
    deck.sweptIDs = std::vector<std::string>{};
    g->deck = std::move(deck);

    g->rules = SaveRules{60, true, true, false, false};
    g->saveGM = SaveGM{0, 0, false, false, 0, std::nullopt};
    g->literary = SaveLiterary{-1, 0};
    g->logs = std::vector<std::string>{};
    return g;
}

void TutorialMaster::SetUp() {
    DeckMaster* dm = DeckMaster::instance;
    // This entry matches none of the card IDs dealt above; the steps add the real ones through
    // Allow when a purchase is due.
    if (dm) dm->allowedCardsToBuy.push_back("@");
    if (vm::DictMaster* dict = vm::DictMaster::instnace) {
        if (tutorialDict.empty())
            vm::Log::Error("TutorialMaster: no tutorial word list; the table's own words stay");
        else
            dict->LoadDict(tutorialDict);
    }
    // These locks hold until a step lifts them: step 27 frees the zoom, step 39 the timeless
    // classics view. Turns are ended by the script through BypassPlayerTurnEnd.
    if (dm) dm->noClick = true;
    if (TurnMaster::instance) TurnMaster::instance->blockPlayerEndTurn = true;
    if (hooks.blockZoom) hooks.blockZoom(true);
    if (PersistentCardManager::instance) PersistentCardManager::instance->blockShow = true;
    if (GameMaster::instance && !GameMaster::instance->allPlayers.empty()) player = GameMaster::instance->allPlayers[0];
    // Emptied first, so a second SetUp does not queue the script twice.
    que.clear();
    stepShown = 0;
    BuildSteps();
    std::shared_ptr<bool> alive = alive_;
    // The subscription outlives its first call: it shows step 1 on the first turn and also brings
    // steps 17 and 26 after steps 16 and 25 have ended a turn.
    if (TurnMaster::instance)
        TurnMaster::instance->PlayerTurnStartEvent.AddOnce(
            [this, alive](PlayerBase* p) {
                if (*alive) PlayerTurnStart(p);
            },
            this, "PlayerTurnStart");
}

void TutorialMaster::ShowNext() {
    if (que.empty()) return;
    // The step leaves the queue before its callbacks run, so the queue is already empty while step
    // 42 is shown; the tap hint below depends on that.
    TutoiralText step = std::move(que.front());
    que.pop_front();
    ++stepShown;
    // Reset before the callbacks, because Tap sets it again. After the loop it tells whether this
    // step waits for a tap.
    waitingForTap = false;
    for (auto& fn : step.action)
        if (fn) fn();
    currentText = step.text;
    if (hooks.setMainText) hooks.setMainText(step.text);
    // The old pointer is hidden before the next is shown, so a step outside kWithImage shows none.
    if (hooks.hideImages) hooks.hideImages();
    if (step.useImage && hooks.showNextImage) hooks.showNextImage();
    // The last text says itself how to leave.
    if (hooks.tapHint) hooks.tapHint(waitingForTap && !que.empty());
}

void TutorialMaster::WordSubmitted() { ShowNext(); }
void TutorialMaster::CardBought(BaseCard*) { ShowNext(); }

void TutorialMaster::PlayerTurnStart(PlayerBase*) {
    // Keeps input from the change of turn from being taken as the tap that the new step waits for.
    if (ITableTouch::instance) ITableTouch::instance->EatNextClick();
    // The turn-start callbacks run before the seat is on the table again; a step that draws
    // cards waits until it is, so they glide into a hand that is shown.
    std::shared_ptr<bool> alive = alive_;
    vm::Engine::Get().Invoke(
        0,
        [this, alive] {
            if (*alive) ShowNext();
        },
        this);
}

// Zooming a card other than zoomString does not advance the script. The subscription stays in
// place, so step 28 blocks zooming again before the same card could skip a step.
void TutorialMaster::CardZoomed(BaseCard* b) {
    if (b && b->ID == zoomString) ShowNext();
}

vm::Image* TutorialMaster::CreateArrowImage(BaseCard* onto, vm::Vec3 offset, float rotationDeg) {
    if (!onto) return nullptr;
    onto->AddImage(arrowImage, offset, rotationDeg);
    vm::Image* arrow = onto->addedImage;
    if (!arrow) return nullptr;
    arrow->size = arrowSize;
    // The arrow takes no part in hit tests, so a press on it reaches what lies beneath.
    arrow->raycastTarget = false;
    arrow->SetActive(true);
    return arrow;
}

// Goes through all cards the pool has made rather than those in the hand, because arrows are also
// put on cards in the deck and the offer row.
void TutorialMaster::ClearAllCards() {
    if (!CardPool::instance) return;
    for (BaseCard* c : CardPool::instance->AllMade()) c->RemoveAddedImage();
}

// ---- helpers of the script ----

void TutorialMaster::Tap(std::function<void()> then) {
    // Set as soon as the wait is requested, so ShowNext can show the hint right after the step's
    // callbacks.
    waitingForTap = true;
    std::shared_ptr<bool> alive = alive_;
    auto run = [this, alive, then = std::move(then)]() mutable {
        // Checked before any member is read, since the pointer code may hold this callback longer
        // than the tutorial lives.
        if (!*alive) return;
        if (hooks.paused && hooks.paused()) {
            Tap(std::move(then));  // that tap was on the panel; wait for the next one
            return;
        }
        // Cleared before the continuation, which may show a step that waits for a tap and sets it
        // again; clearing it afterwards would lose that.
        waitingForTap = false;
        then();
    };
    if (hooks.touchAnywhere)
        hooks.touchAnywhere(std::move(run));
    else
        vm::Log::Info("TutorialMaster: no pointer to wait for a tap");
}

void TutorialMaster::TapNext() {
    Tap([this] { ShowNext(); });
}

void TutorialMaster::Arrow(BaseCard* card, float dx, float dy, float a) {
    if (!card) {
        vm::Log::Info("TutorialMaster: no card for an arrow");
        return;
    }
    CreateArrowImage(card, {dx, dy, 0}, a);
}

BaseCard* TutorialMaster::FindOwnCard(const std::string& id) const {
    return player && player->playerDeck ? player->playerDeck->FindCard(id) : nullptr;
}

// The player's own cards come first, then the offer. So Adventure19 is found among the player's
// cards once bought, while Adventure0 is still found in the offer in step 6.
void TutorialMaster::ArrowOn(const std::string& id, float dx, float dy, float a) {
    BaseCard* c = FindOwnCard(id);
    if (!c && DeckMaster::instance) c = DeckMaster::instance->FindCard(id);
    Arrow(c, dx, dy, a);
}

// Slots count from 0. A slot past the end, or no DeckMaster, gives a null card, which Arrow logs
// and skips.
void TutorialMaster::ArrowOnOffer(size_t slot, float dx, float dy, float a) {
    DeckMaster* dm = DeckMaster::instance;
    Arrow(dm && slot < dm->displayedCards.size() ? dm->displayedCards[slot] : nullptr, dx, dy, a);
}

// Acts on the cards in the hand at this moment only, so the steps call it after drawing and again
// for each new hand.
void TutorialMaster::HandWildsOff() {
    if (!player) return;
    for (BaseCard* c : player->handMaster->hand) c->DisableWild(true);
}

void TutorialMaster::AcceptOnly(const std::string& word) {
    vm::DictMaster* dict = vm::DictMaster::instnace;
    // Without a tutorial list the table's own dictionary is left as it is, the same choice SetUp
    // makes.
    if (!dict || tutorialDict.empty()) return;
    // Checks against the whole tutorial list, not the dictionary in use: after step 8 that one
    // holds just "brain", and "tales" would not be found in it.
    const auto list = vm::DictMaster::Parse(tutorialDict);
    if (!list->Contains(word)) {
        vm::Log::Error("TutorialMaster: the tutorial's word list lacks \"" + word + "\"; it stays whole");
        return;
    }
    // Builds a list of one word closed by a comma: "brain" becomes "brain,", six bytes. The buffer
    // lives only until this method returns.
    const std::string only = word + ",";
    dict->LoadDict(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(only.data()), only.size()));
}

// IDs are only added, so a card allowed in one step stays allowed in the later ones.
void TutorialMaster::Allow(const std::string& id) {
    if (DeckMaster::instance) DeckMaster::instance->allowedCardsToBuy.push_back(id);
}

// ---- the script ----

void TutorialMaster::BuildSteps() {
    using Fn = std::function<void()>;
    // Slot 0 stays empty so that the index equals the step number; 42 steps therefore need 43
    // slots.
    std::array<std::vector<Fn>, 43> on;  // callbacks by step number
    std::shared_ptr<bool> alive = alive_;
    // Wraps a callback meant for another object's event. The wrapper keeps its own copy of the
    // flag and does nothing once the tutorial is gone; otherwise it passes its arguments on.
    auto guarded = [alive](auto fn) {
        return [alive, fn](auto&&... args) {
            if (*alive) fn(args...);
        };
    };
    auto tap = [this] { TapNext(); };
    auto clear = [this] { ClearAllCards(); };
    auto drawHand = [this] {
        if (player) player->DrawHandBypass();
    };
    auto wildsOff = [this] { HandWildsOff(); };
    auto endTurn = [] {
        // SetUp blocks the player from ending the turn, so the script uses the bypass.
        if (TurnMaster::instance) TurnMaster::instance->BypassPlayerTurnEnd();
    };
    auto showOffer = [] {
        if (DeckMaster* dm = DeckMaster::instance) {
            dm->ResetDisplayedCards();
            dm->ShowOutlines();
        }
    };
    // Looked up when a step runs, not when the script is built, and null when there is no player.
    auto ink = [this]() -> InkManager* { return player ? player->inkManager.get() : nullptr; };
    auto box = [this](int pos) {
        return [this, pos] {
            if (hooks.moveTextBox) hooks.moveTextBox(pos);
        };
    };

    on[1] = {tap};
    on[2] = {tap, [this] {
                 if (player && !player->playerDeck->allCards.empty()) Arrow(player->playerDeck->allCards[0], 0, 110, 180);
             }};
    // Drawing comes before wildsOff, which would otherwise find the new cards missing from the
    // hand.
    on[3] = {drawHand, clear, tap, wildsOff, [this] { ArrowOn("B0", 0, 100, 220); }};
    on[4] = {tap, clear, [this] { ArrowOn("B18", 70, 100, 140); }};
    on[5] = {tap, clear, [this] {
                 for (const char* id : {"B0", "B4", "B2", "B5"}) ArrowOn(id, 0, 110, 180);
             }};
    on[6] = {tap, clear, [this] { ArrowOn("Adventure0", 70, -100, 40); }};
    on[7] = {tap, clear};
    // A word step takes only its word: another word from the same cards would leave too few
    // coins for the purchase and the ink that follow, and the turn cannot be ended by hand.
    on[8] = {[this] { AcceptOnly("brain"); },
             [this, guarded] {
        if (PlayerAreaMaster* pam = PlayerAreaMaster::instance)
            pam->WordApproved.AddOnce(guarded([this] { WordSubmitted(); }), this, "WordSubmitted");
    }};
    on[9] = {tap};
    on[10] = {tap};
    // The arrows of steps 11, 12, 18 and 37 end just short of the price tag, the genre ribbon and
    // the flip button, so they point at them without hiding them.
    on[11] = {tap, [this] { ArrowOnOffer(5, 42, -122, 0); }};
    on[12] = {tap, clear, [this] {
                  for (size_t slot : {3u, 2u, 4u, 1u}) ArrowOnOffer(slot, -41, 118, 180);
              }};
    on[13] = {tap, clear};
    on[14] = {tap};
    on[15] = {[this, guarded] {
                  // This subscription also advances steps 22 and 35, which set up a purchase
                  // without subscribing themselves.
                  if (DeckMaster* dm = DeckMaster::instance)
                      dm->EventCardBought.AddOnce(guarded([this](BaseCard* b) { CardBought(b); }), this, "CardBought");
              },
              [this] { Allow("Adventure19"); }, showOffer, clear, [this] { ArrowOnOffer(5, 0, 110, 180); }};
    // The tap ends the turn rather than showing the next step; the start of the new turn then
    // brings step 17.
    on[16] = {[this, endTurn] { Tap(endTurn); }, clear};
    on[17] = {tap, drawHand, wildsOff};
    on[18] = {tap,
              [this] {
                  if (!player) return;
                  // Step 17 switched wild off for the whole hand. Here it is given back to the D
                  // alone, in either letter case, so that no other card can be flipped. The size
                  // check leaves out cards with more than one letter.
                  for (BaseCard* c : player->handMaster->hand)
                      if (c->letter.size() == 1 && std::tolower(static_cast<unsigned char>(c->letter[0])) == 'd')
                          c->DisableWild(false);
              },
              [this] {
                  // The arrow goes by place, the fourth card in the hand, while the callback above
                  // goes by letter. The deal must put the D there for both to mean the same card.
                  if (player && player->handMaster->hand.size() > 3) Arrow(player->handMaster->hand[3], -100, -70, 270);
              }};
    on[19] = {tap, clear};
    // 20 and 34 advance on the word subscription of step 8.
    on[20] = {[this] { AcceptOnly("tales"); }};
    on[21] = {tap};
    on[22] = {[this] { Allow("Adventure12"); }, showOffer, [this] { ArrowOnOffer(3, 0, 110, 180); }};
    on[23] = {tap, clear};
    on[24] = {[ink] {
                  if (InkManager* i = ink()) i->ShowBuyInkButton();
              },
              [this, ink, guarded] {
                  // Ink needs its own subscription, since buying it does not raise the card
                  // purchase event used by step 15.
                  if (InkManager* i = ink()) i->InkBoughtEvent.AddOnce(guarded([this] { ShowNext(); }), this, "ShowNext");
              }};
    // Ends the turn as soon as the step is shown, with no tap. PlayerTurnStart puts its ShowNext
    // off through the engine, so step 26 does not start in the middle of this step's callbacks.
    on[25] = {endTurn};
    on[26] = {[this, alive] {
        // The tap waits for the shuffle: the next step draws named cards from the new draw pile.
        if (!player) return;
        // Set by hand because TapNext runs only when the shuffle is done, while ShowNext reads the
        // flag for the hint straight after the callbacks.
        waitingForTap = true;
        player->playerDeck->ReShuffle([this, alive] {
            if (*alive) TapNext();
        });
    }};
    on[27] = {[this, guarded] {
                  // This hook takes no owner or name to tell a repeat by. The flag prevents a
                  // second subscription, with which one zoom would advance two steps.
                  if (hooks.subscribeCardZoomed && !zoomSubscribed_) {
                      zoomSubscribed_ = true;
                      hooks.subscribeCardZoomed(guarded([this](BaseCard* b) { CardZoomed(b); }));
                  }
              },
              [this] {
                  if (hooks.blockZoom) hooks.blockZoom(false);
              },
              [this] {
                  if (!player) return;
                  // Drawing by ID gives the same five cards whatever order the shuffle produced.
                  // With the card drawn by ink in step 32 they make up "strain".
                  for (const char* id : {"B6", "B7", "Adventure19", "B5", "B0"}) player->DrawCard(id);
              },
              wildsOff, [this] { ArrowOn("Adventure19", 0, 110, 180); }};
    // Zooming is blocked again but the open view is left alone, because this text explains the
    // enlarged card. Step 29 closes it.
    on[28] = {tap, [this] {
                  if (hooks.blockZoom) hooks.blockZoom(true);
              },
              clear, box(1)};
    on[29] = {tap, box(0), [this] {
                  if (hooks.cancelZoom) hooks.cancelZoom();
              }};
    on[30] = {tap};
    on[31] = {tap};
    on[32] = {[this, ink, guarded] {
                  if (InkManager* i = ink()) i->UseInkEvent.AddOnce(guarded([this] { ShowNext(); }), this, "ShowNext");
              },
              [ink] {
                  if (InkManager* i = ink()) i->ShowUseInkButton();
              },
              [this] {
                  // Fixes the card that the ink will draw: Adventure12, the "I" bought in step 22,
                  // without which "strain" cannot be spelled.
                  if (player) player->playerDeck->SetCustomCardDrawnNext("Adventure12");
              }};
    on[33] = {tap};
    on[34] = {[this] { AcceptOnly("strain"); }};
    // The third purchase. Like step 22 it has no tap and waits for the event subscribed in step
    // 15.
    on[35] = {[this] { Allow("Adventure0"); }, [this] { ArrowOn("Adventure0", 0, 110, 180); }};
    on[36] = {tap, clear};
    // The box makes way for the arrow over the play area.
    on[37] = {tap, [this] { ArrowOn("Adventure12", -41, 118, 180); }, box(1)};
    on[38] = {tap};
    on[39] = {[this, guarded] {
                  // Opening the view is what advances this step. WordSubmitted serves here only
                  // because it calls ShowNext; no word is involved.
                  if (PersistentCardManager* pcm = PersistentCardManager::instance)
                      pcm->PersisantViewOpened.AddOnce(guarded([this] { WordSubmitted(); }), this, "WordSubmitted");
              },
              [] {
                  if (TurnMaster* tm = TurnMaster::instance) {
                      // Set before the turn is ended, so the flag is already in place when the end
                      // of the turn is handled.
                      tm->waitOnTurnEnd = true;
                      tm->BypassPlayerTurnEnd();
                  }
              },
              box(1),
              [] {
                  if (PersistentCardManager* pcm = PersistentCardManager::instance) pcm->blockShow = false;
              },
              [this] {
                  // Runs before ShowNext hides the pictures, and 39 is also in kWithImage, so this
                  // step calls the hook twice and only the second call follows the hiding. The
                  // whole script makes eight such calls.
                  if (hooks.showNextImage) hooks.showNextImage();
              }};
    on[40] = {tap, [] {
                  // Keeps the view open while steps 40 and 41 talk about it; step 42 releases it.
                  if (PersistentCardManager* pcm = PersistentCardManager::instance) pcm->BlockHide(true);
              },
              box(1), clear};
    on[41] = {tap};
    // Closing the view swallows the next release, so it closes with the tap that leaves.
    on[42] = {[this] {
        Tap([this] {
            if (PersistentCardManager* pcm = PersistentCardManager::instance) {
                // The hold from step 40 is lifted before Cancel, which is meant to close the view.
                // Leaving the table comes last, when nothing here is needed any more.
                pcm->BlockHide(false);
                pcm->Cancel();
            }
            if (hooks.leaveTable) hooks.leaveTable();
        });
    }};

    for (int n = 1; n <= 42; ++n) {
        TutoiralText t;
        // Steps count from 1 and the texts from 0, so step 8 shows kTexts[7], the text that asks
        // for "brain".
        t.text = std::string(kTexts[static_cast<size_t>(n - 1)]);
        t.useImage = std::find(kWithImage.begin(), kWithImage.end(), n) != kWithImage.end();
        t.action = std::move(on[static_cast<size_t>(n)]);
        que.push_back(std::move(t));
    }
}
