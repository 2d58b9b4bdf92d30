/*
 * Drives whole games with seeded random input and checks two properties. The first test applies
 * random moves to a scripted game and, after each one, counts where every card sits. The second
 * plays a chain of online turns through the scene, records each turn's moves and first uploaded
 * save, then feeds those moves to a table without presentation and requires an identical save.
 * Both share RandomMove, which answers an open panel before it touches the board. The game objects
 * are reached through global instances, so each function works on whichever table was opened last.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <random>

#include "ai/ComputerSeats.h"
#include "cards/BaseCard.h"
#include "cards/DeckMaster.h"
#include "cards/HandMaster.h"
#include "cards/JailCardManager.h"
#include "cards/PersistentCardManager.h"
#include "cards/PlayerAreaMaster.h"
#include "cards/PlayerDeck.h"
#include "cards/TrashMaster.h"
#include "game/HeadlessTable.h"
#include "game/InkManager.h"
#include "game/MoveRecord.h"
#include "game/MoveReplay.h"
#include "game/SaveMaster.h"
#include "game/TurnCheck.h"
#include "scoring/CardChoiceMaster.h"
#include "table_ui/AdjcentCardOverlay.h"
#include "table_ui/JailCardOverlay.h"
#include "table_ui/MultipleEffectOverlay.h"
#include "table_ui/OneChoiceOverlay.h"
#include "table_ui/OrCardOverlay.h"
#include "table_ui/RomanceOverlay.h"
#include "table_ui/TrashOverlay.h"
#include "support/ScriptedGame.h"

namespace {

// Returns nullptr for an empty list, so callers test the result before using it. An empty list
// also draws nothing from rng, which means the later random sequence depends on the state of the
// board as well as on the seed.
template <class T>
T* Pick(std::mt19937& rng, const std::vector<T*>& list) {
    // Without this return, size() - 1 would wrap around to the largest size_t and the index would
    // run past the list.
    if (list.empty()) return nullptr;
    return list[std::uniform_int_distribution<size_t>(0, list.size() - 1)(rng)];
}

// Every card of a seat is in exactly one place, trashed cards never come back, and a seat that is
// not playing holds no hand.
::testing::AssertionResult CardsInOnePlace() {
    // Keyed by pointer, not by ID, so two copies of the same card count separately. A card in both
    // a hand and a discard pile ends with 2 and fails below.
    std::map<const BaseCard*, int> seen;
    auto count = [&](const std::vector<BaseCard*>& list) {
        for (const BaseCard* c : list) ++seen[c];
    };
    GameMaster* gm = GameMaster::instance;
    for (PlayerBase* p : gm->allPlayers) {
        count(p->playerDeck->deckList);
        count(p->playerDeck->discardList);
        count(p->handMaster->hand);
        // A jailed card counts as a place of its own, so a card that is jailed and still in a pile
        // shows up as a duplicate.
        if (p->jailManager && p->jailManager->currentCard) ++seen[p->jailManager->currentCard];
        // The turn flag decides this, so a hand must already be empty by the time a seat's flag is
        // cleared, even while cards are still moving on screen.
        if (!p->turn && !p->handMaster->hand.empty())
            return ::testing::AssertionFailure() << p->playerName << " holds " << p->handMaster->hand.size()
                                                 << " cards out of turn";
        if (p->handMaster->hand.size() > static_cast<size_t>(Game_Rules::HandCount))
            return ::testing::AssertionFailure() << p->playerName << " holds " << p->handMaster->hand.size() << " cards";
        // Ownership is checked apart from position: a card moved into another seat's pile would
        // still be counted once, and only Owns tells that it is in the wrong deck.
        for (const BaseCard* c : p->playerDeck->deckList)
            if (!p->playerDeck->Owns(c)) return ::testing::AssertionFailure() << c->ID << " in a draw pile it is not of";
        for (const BaseCard* c : p->playerDeck->discardList)
            if (!p->playerDeck->Owns(c)) return ::testing::AssertionFailure() << c->ID << " in a discard pile it is not of";
    }
    // These two lists belong to the table and not to a seat. They have to be added before the
    // duplicate check, or a card both held and in a hand would pass.
    if (PlayerAreaMaster::instance) count(PlayerAreaMaster::instance->heldList);
    if (PersistentCardManager::instance) count(PersistentCardManager::instance->persistentList);
    for (const auto& [card, n] : seen)
        if (n > 1) return ::testing::AssertionFailure() << card->ID << " is in " << n << " places";
    if (TrashMaster::instance)
        for (const BaseCard* c : TrashMaster::instance->list) {
            // The map was filled from all the places above, so a single entry is enough to show
            // that a trashed card is still in play. Owns then catches a card that lies nowhere but
            // was left in a seat's deck.
            if (seen.count(c)) return ::testing::AssertionFailure() << "trashed " << c->ID << " is back in play";
            for (PlayerBase* p : gm->allPlayers)
                if (p->playerDeck->Owns(c)) return ::testing::AssertionFailure() << "trashed " << c->ID << " is owned again";
        }
    return ::testing::AssertionSuccess();
}

// A player facing an open panel answers it (or takes a moment first); nothing under it is touched.
bool AnyPanelOpen() {
    // Each instance is tested for null before Showing is called, since an overlay may not exist.
    // The list is built in full before the loop starts, so every panel is queried even when the
    // first one is open.
    for (bool open : {TrashOverlay::instance && TrashOverlay::instance->Showing(),
                      RomanceOverlay::instance && RomanceOverlay::instance->Showing(),
                      AdjcentCardOverlay::instance && AdjcentCardOverlay::instance->Showing(),
                      OrCardOverlay::instance && OrCardOverlay::instance->Showing(),
                      JailCardOverlay::instance && JailCardOverlay::instance->Showing(),
                      OneChoiceOverlay::instance && OneChoiceOverlay::instance->Showing(),
                      MultipleEffectOverlay::instance && MultipleEffectOverlay::instance->Showing(),
                      ConfirmOverlay::instance && ConfirmOverlay::instance->Showing()})
        if (open) return true;
    return false;
}

// Answers one panel per call, the first one showing in the order of the branches. The confirmation
// panel comes first, so it is answered ahead of any other panel open at the same time.
void AnswerPanel(std::mt19937& rng) {
    // Draws 0, 1 or 2 and accepts on 1 and 2, so about two answers in three are yes.
    const bool yes = std::uniform_int_distribution<int>(0, 2)(rng) > 0;
    PlayerBase* seat = TurnMaster::instance->GetPlayerTurn();
    if (ConfirmOverlay::instance && ConfirmOverlay::instance->Showing()) {
        yes ? ConfirmOverlay::instance->Confirm() : ConfirmOverlay::instance->Cancel();
    } else if (TrashOverlay::instance && TrashOverlay::instance->Showing()) {
        std::vector<BaseCard*> pile;
        // With no current seat the pile stays empty, Pick gives nullptr and the panel is cancelled
        // below.
        if (seat) {
            pile = seat->playerDeck->discardList;
            pile.insert(pile.end(), seat->handMaster->hand.begin(), seat->handMaster->hand.end());
        }
        BaseCard* c = Pick(rng, pile);
        if (yes && c) {
            TrashOverlay::instance->Clicked(c);
            TrashOverlay::instance->Confirm();
        }
        // Reached after a refusal, an empty pile or a Confirm that left the panel open. Cancelling
        // in all three cases keeps the run from sticking on a choice the panel did not take.
        if (TrashOverlay::instance->Showing()) TrashOverlay::instance->Cancel();
    } else if (RomanceOverlay::instance && RomanceOverlay::instance->Showing()) {
        // Pick runs in the initialiser, before yes is looked at, so a refusal still uses up a draw
        // when there are cards. Confirm is pressed on yes even if no card could be clicked.
        if (BaseCard* c = Pick(rng, RomanceOverlay::instance->cards); yes && c) RomanceOverlay::instance->Clicked(c);
        yes ? RomanceOverlay::instance->Confirm() : RomanceOverlay::instance->Cancel();
    } else if (AdjcentCardOverlay::instance && AdjcentCardOverlay::instance->Showing()) {
        if (BaseCard* c = Pick(rng, PlayerAreaMaster::instance->heldList); yes && c) {
            AdjcentCardOverlay::instance->Clicked(c);
            AdjcentCardOverlay::instance->Confirm();
        }
        if (AdjcentCardOverlay::instance->Showing()) AdjcentCardOverlay::instance->Cancel();
    } else if (OrCardOverlay::instance && OrCardOverlay::instance->Showing()) {
        if (!yes)
            OrCardOverlay::instance->Cancel();
        else if (std::uniform_int_distribution<int>(0, 1)(rng))
            OrCardOverlay::instance->LeftButton();
        else
            OrCardOverlay::instance->RightButton();
    } else if (JailCardOverlay::instance && JailCardOverlay::instance->Showing()) {
        if (BaseCard* c = Pick(rng, DeckMaster::instance->displayedCards); yes && c) {
            JailCardOverlay::instance->Clicked(c);
            // The flag passed to Confirm is drawn as 0 or 1, so both ways of confirming get
            // exercised.
            JailCardOverlay::instance->Confirm(std::uniform_int_distribution<int>(0, 1)(rng) == 1);
        }
        if (JailCardOverlay::instance->Showing()) JailCardOverlay::instance->Cancel();
    } else if (OneChoiceOverlay::instance && OneChoiceOverlay::instance->Showing()) {
        yes ? OneChoiceOverlay::instance->Confirm() : OneChoiceOverlay::instance->Cancel();
    } else if (MultipleEffectOverlay::instance && MultipleEffectOverlay::instance->Showing()) {
        // A yes presses the button at index 0; the other buttons are not tried here.
        yes ? MultipleEffectOverlay::instance->ButtonPressed(0) : MultipleEffectOverlay::instance->Cancel();
    }
}

// Random legal moves at random moments, at normal speed, so turns end and cards are touched while
// reshuffles, glides and pauses are under way.
void RandomMove(ScriptedGame& game, std::mt19937& rng) {
    TurnMaster* tm = TurnMaster::instance;
    PlayerBase* seat = tm->GetPlayerTurn();
    PlayerAreaMaster* pam = PlayerAreaMaster::instance;
    if (AnyPanelOpen()) {
        // One time in three the panel is left open while 1 to 6 frames pass, so animations and
        // timers can advance underneath it before an answer comes.
        if (std::uniform_int_distribution<int>(0, 2)(rng) == 0)
            game.StepFrames(std::uniform_int_distribution<int>(1, 6)(rng));
        else
            AnswerPanel(rng);
        return;
    }
    // Twelve equally likely outcomes, two of which let time pass. The other branches call straight
    // into the game without stepping frames, so several actions can land within the same frame.
    switch (std::uniform_int_distribution<int>(0, 11)(rng)) {
        case 0:
        case 1: game.StepFrames(std::uniform_int_distribution<int>(1, 6)(rng)); break;
        case 2:
            if (tm->turnStartPanel->activeInHierarchy()) tm->TurnStartScreenClick();
            break;
        case 3:
            // There may be no current seat between turns, so the branches that use seat test it
            // first.
            if (seat) {
                if (BaseCard* c = Pick(rng, seat->handMaster->hand)) seat->handMaster->Clicked(c);
            }
            break;
        case 4:
            if (BaseCard* c = Pick(rng, pam->heldList)) pam->Clicked(c);
            break;
        case 5:
            // Cards with disableWild set are left alone. For the others the letter is 'A' plus a
            // draw of 0 to 25: 0 gives A, 2 gives C and 25 gives Z.
            if (BaseCard* c = Pick(rng, pam->heldList); c && !c->disableWild) {
                c->SetWildLetter(std::string(1, static_cast<char>('A' + std::uniform_int_distribution<int>(0, 25)(rng))));
                c->SetWildWithoutOverlay(true);
            }
            break;
        case 6: pam->SubmitWord(); break;
        case 7:
            if (CardChoiceMaster* ch = CardChoiceMaster::instance()) {
                if (BaseCard* c = Pick(rng, pam->heldList)) ch->Clicked(c);
            }
            break;
        case 8:
            // Finishing is tried only in the Choices phase, whereas the card click in the case
            // above is sent whenever a choice master exists.
            if (CardChoiceMaster* ch = CardChoiceMaster::instance(); ch && seat && seat->currentPhase == PlayerPhases::Choices)
                ch->FinishChocies();
            break;
        case 9:
            if (BaseCard* c = Pick(rng, DeckMaster::instance->displayedCards)) DeckMaster::instance->DragClick(c);
            break;
        case 10:
            if (seat && seat->inkManager) seat->inkManager->UseInk();
            break;
        case 11: tm->PlayerTurnEnd(); break;
    }
}

}  // namespace

// Twelve games of at most 1500 moves, each with a fresh table. The seed goes both to the game and
// to the move generator, so the seed and move printed on failure are enough to find the same point
// again.
TEST(RandomGames, EveryCardStaysInOnePlaceThroughManySeededGames) {
    for (int seed = 1; seed <= 12; ++seed) {
        ScriptedGame::Options o;
        o.seed = seed;
        o.speed = PresentationSpeed::Normal;
        ScriptedGame game(o);
        ASSERT_TRUE(game.Loaded());
        std::mt19937 rng(static_cast<unsigned>(seed));
        for (int move = 0; move < 1500 && !game.Over(); ++move) {
            RandomMove(game, rng);
            // Checking after every move pins a failure to the move that caused it. The ASSERT ends
            // the whole test, so later seeds are not run once one has failed.
            ASSERT_TRUE(CardsInOnePlace()) << "seed " << seed << ", move " << move;
        }
    }
}

// ---- turns played on the game's scene replay on a table of rules ----

namespace {

// A starting save with three seats: "Person 0", "Computer" and "Person 2", where only the middle
// one is played by the computer. It sets no saveGM, so the first turn takes its random seed from
// the game id.
SaveGame OnlineGame(const std::string& id) {
    SaveGame g;
    g.internet = SaveInternet{true, id};
    SaveRules rules;
    rules.victoryCount = 30;
    rules.advertsDisabled = false;
    rules.literaryDisabled = false;
    g.rules = rules;
    for (int i = 0; i < 3; ++i) {
        SavePlayer p;
        p.playerName = i == 1 ? "Computer" : "Person " + std::to_string(i);
        p.icon = i;
        p.ai = i == 1;
        g.players.push_back(p);
    }
    return g;
}

// One finished turn: the recorded moves and the save text uploaded at its end. The text is kept as
// a string so it can be compared exactly.
struct SceneTurn {
    vm::Json moves;
    std::string save;
};

// A person's turn on scene "Main" at normal speed, made of random touches at random moments
// (overlays answered, turns ended during glides and reshuffles), as the game's device plays it.
std::optional<SceneTurn> PlayOnScene(const SaveGame& start, unsigned seed) {
    ScriptedGame::Options o;
    o.speed = PresentationSpeed::Normal;
    o.resume = std::make_shared<SaveGame>(start);
    ScriptedGame game(o);
    if (!game.Loaded()) return std::nullopt;
    // The fixture clears the hand-over record once the table is open; the game's seed is kept
    // there and saved with every turn.
    Game_Single::seed = start.saveGM ? start.saveGM->rng : GameMaster::SeedOf(*start.internet->gameID);
    std::optional<std::string> upload;
    SaveMaster* saver = SaveMaster::instnace;
    saver->hooks.sendSave = [&upload](const SaveGame& g) {
        // Either hook may fire first and may fire again, so only the first upload is kept. It also
        // serves as the signal that ends both loops below.
        if (!upload) upload = SaveGame::SaveToString(g);
    };
    TurnMaster::instance->hooks.uploadOnline = [&upload, saver](bool) {
        if (!upload) upload = SaveGame::SaveToString(saver->GetSave());
    };
    std::mt19937 rng(seed);
    for (int move = 0; move < 3000 && !upload; ++move) RandomMove(game, rng);
    // A person who has not got round to it ends the turn.
    for (int i = 0; i < 2000 && !upload; ++i) {
        PlayerBase* seat = TurnMaster::instance->GetPlayerTurn();
        if (seat && !seat->ai && !seat->turn && !AnyPanelOpen()) TurnMaster::instance->TurnStartScreenClick();
        if (AnyPanelOpen()) AnswerPanel(rng);
        if (seat && seat->turn) TurnMaster::instance->PlayerTurnEnd();
        game.StepFrames(5);
    }
    if (!upload || !MoveRecorder::instance) return std::nullopt;
    return SceneTurn{MoveRecorder::instance->Record(), *upload};
}

// The same moves on a table of rules only, at instant speed.
std::optional<std::string> ReplayHeadless(const SaveGame& start, const vm::Json& record, std::string& why) {
    std::optional<std::string> upload;
    HeadlessTable::Options o;
    o.computerSeats = AddComputerSeats;
    o.load = std::make_shared<SaveGame>(start);
    o.upload = [&upload](const SaveGame& g, bool) {
        if (!upload) upload = SaveGame::SaveToString(g);
    };
    HeadlessTable table(o);
    MoveReplay replay;
    for (const vm::Json& m : record["moves"])
        if (auto e = replay.Apply(m)) {
            why = m.dump() + ": " + *e;
            return std::nullopt;
        }
    // Applying the last move need not finish the turn at once, so the table is stepped until the
    // upload arrives, with a limit that turns a stuck replay into a failure.
    for (int s = 0; s < 20000 && !upload; ++s) table.Step(1);
    if (!upload) why = "never uploaded";
    return upload;
}

}  // namespace

// What a person does through the game's own pointer and overlays is recorded as the headless
// table records it: the turn's moves, replayed without any presentation, give the device's save.
TEST(RandomGames, TurnsPlayedOnTheGamesSceneReplayToTheSameSaveWithoutIt) {
    int turns = 0;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        SaveGame start = OnlineGame("scene" + std::to_string(seed));
        for (int t = 0; t < 8; ++t) {
            // Every turn gets its own random seed: seed 2, turn 3 uses 203. The ranges 100 to 107,
            // 200 to 207 and 300 to 307 do not overlap.
            std::optional<SceneTurn> turn = PlayOnScene(start, seed * 100 + static_cast<unsigned>(t));
            ASSERT_TRUE(turn) << "seed " << seed << " turn " << t << " was never uploaded";
            std::string why;
            std::optional<std::string> replayed = ReplayHeadless(start, turn->moves, why);
            ASSERT_TRUE(replayed) << "seed " << seed << " turn " << t << ": " << why << "\nmoves " << turn->moves.dump();
            // The saves are compared as whole strings, so even a difference in the stored random
            // state counts. They are parsed again only to build a readable message.
            ASSERT_TRUE(*replayed == turn->save)
                << "seed " << seed << " turn " << t << ": "
                << TurnCheck::Differences(*SaveGame::StringToSave(*replayed), *SaveGame::StringToSave(turn->save))
                << "\nmoves " << turn->moves.dump();
            ++turns;
            // The next turn starts from this turn's save, so the saved state is carried forward
            // through the chain. A finished game ends its chain early.
            start = *SaveGame::StringToSave(turn->save);
            if (start.saveGM && start.saveGM->gameOver) break;
        }
    }
    // At most 3 times 8, or 24, turns can be played. The lower bound keeps the test from passing
    // on a handful of turns if the games end very early.
    EXPECT_GE(turns, 12);
}
