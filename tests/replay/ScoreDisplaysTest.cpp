/*
 * Checks how prestige, ink and best turns reach the score displays, by writing those values
 * straight into the seats of a loaded ScriptedGame and reading back marker positions, star rows
 * and label texts. The fixture's tests share one three-seat table per test, reached through the
 * static instance pointers, so a game must be loaded before they are used. Written values show on
 * the end overlay after SetupEndGame runs, which is why tests call it again after each change. The
 * last test writes no scores and lets a game of two computer seats produce them.
 */
#include <gtest/gtest.h>

#include "ai/PlayerAI.h"
#include "cards/HandHolder.h"
#include "game/InkManager.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "replay/EndGameRules.h"
#include "support/ScriptedGame.h"
#include "table_ui/EndGameOverlay.h"
#include "table_ui/MiniScoreTrack.h"
#include "table_ui/MvpShower.h"
#include "table_ui/ScoreOverlay.h"
#include "table_ui/ScoreTrack.h"

namespace {
class ScoreDisplays : public ::testing::Test {
protected:
    // A failed load is fatal here, so googletest skips the test body but still runs TearDown. The
    // screenshot hook is replaced so that opening the end overlay takes no real picture.
    void SetUp() override {
        ScriptedGame::Options o;
        o.seed = 9;
        o.victoryTarget = 60;
        o.seats = {SaveLobbyPlayer{"Ada", 0, false, vm::AIDiff::Easy}, SaveLobbyPlayer{"Bot", 3, true, vm::AIDiff::Easy},
                   SaveLobbyPlayer{"Bob", 1, false, vm::AIDiff::Easy}};
        game.emplace(o);
        ASSERT_TRUE(game->Loaded());
        EndGameOverlay::takeScreenshot = [] { return std::string(); };
    }
    // The hook is static and outlives the fixture, so it is cleared here rather than left for the
    // next test.
    void TearDown() override {
        EndGameOverlay::takeScreenshot = nullptr;
        game.reset();
    }
    const std::vector<PlayerBase*>& Seats() const { return GameMaster::instance->allPlayers; }
    // Computer seats keep their ink in PlayerAI itself, other seats in their ink manager, so the
    // cast decides which counter to write.
    static void SetInk(PlayerBase* p, int ink) {
        if (auto* ai = dynamic_cast<PlayerAI*>(p))
            ai->inkCount = ink;
        else
            p->inkManager->inkCount = ink;
    }
    // Returns track indexes in the order of the stars, so callers compare order as well as
    // membership. The heights are compared exactly: a star that is even slightly off its track
    // adds no row and the comparison fails.
    static std::vector<int> Starred() {
        // Stars sit at their tracks' height.
        std::vector<int> rows;
        EndGameOverlay* e = EndGameOverlay::instnace;
        for (vm::Image* s : e->stars)
            for (size_t i = 0; i < e->tracks.size(); ++i)
                if (s->localPosition.y == e->tracks[i]->backImage->localPosition.y) rows.push_back(static_cast<int>(i));
        return rows;
    }
    // Optional, so that the table is built in SetUp once its options are filled in and is
    // destroyed at a known point in TearDown.
    std::optional<ScriptedGame> game;
};
}  // namespace

// The marker: the middle of the bar at half the target, the right end above it, left of the bar's
// start below zero; the mini track's books follow each prestige change.
TEST_F(ScoreDisplays, MarkersSitAtTheSeatsShareOfTheTarget) {
    const vm::Vec3 bar{100, 40, 0};
    // A bar centred on 100 and 600 wide runs from -200 to 400. With a target of 60, 30 gives half
    // and lands on 100, 75 is capped at the right end, and -12 gives -0.2, which is 120 left of
    // the start: -320.
    struct Case {
        int prestige;
        float x;
    } cases[] = {{30, 100}, {75, 400}, {60, 400}, {0, -200}, {-12, -320}};
    PlayerBase* p = Seats()[0];
    MiniScoreTrack* mini = MiniScoreTrack::instance;
    ASSERT_NE(mini, nullptr);
    ASSERT_EQ(mini->books.size(), 3u);
    const float w = mini->track->size.x;
    const vm::Vec3 c = mini->track->localPosition;
    for (const Case& k : cases) {
        p->playerStats->victoryPoints = k.prestige;
        EXPECT_FLOAT_EQ(ScoreTrack::MarkerPosition(bar, 600, EndGameRules::PrestigeFraction(p)).x, k.x) << k.prestige;
        // Starts one point short and adds the last one through the call, because the books are
        // expected to follow that call, not a bare write to the field.
        p->playerStats->victoryPoints = k.prestige - 1;
        p->playerStats->AddVitoryPoints(1);
        for (const auto& b : mini->books)
            if (b->player == p) {
                // Capped at the top only: a negative share has to put the book left of the track,
                // as the marker does.
                const float share = std::min(static_cast<float>(k.prestige) / 60.0f, 1.0f);
                EXPECT_FLOAT_EQ(b->root->localPosition.x, c.x - w / 2 + share * w) << k.prestige;
            }
    }
    ScoreOverlay::instance->ShowScores();
    EXPECT_TRUE(ScoreOverlay::instance->Showing());
    EXPECT_EQ(ScoreOverlay::instance->allTracks[0]->playerName->text, p->playerName);
    // Three seats are playing, so the fourth row has to be hidden.
    EXPECT_FALSE(ScoreOverlay::instance->allTracks[3]->root->activeSelf());
    ScoreOverlay::instance->ClearOverlay();
    EXPECT_FALSE(ScoreOverlay::instance->Showing());
}

// Stars: seats tied at the top all get one when their ink is at least the first tied seat's; a
// computer seat wins like any other. The best turn shown is the highest, the earlier on a tie.
TEST_F(ScoreDisplays, WinnersStarsAndTheBestTurnOfTheGame) {
    // Ink matters only between seats tied on prestige. In the first row the second seat's 5
    // reaches the first seat's 2, so both win; swapped, 2 falls short of 5 and the first wins
    // alone. In the last row 9 ink cannot make up for lower prestige. The first two rows also stay
    // under the target of 60, so stars go to the highest score whether or not it reached the
    // target.
    struct Case {
        std::vector<int> prestige, ink;
        std::vector<int> stars;
    } cases[] = {
        {{40, 40, 10}, {2, 5, 0}, {0, 1}},
        {{40, 40, 10}, {5, 2, 0}, {0}},
        {{10, 61, 61}, {0, 3, 3}, {1, 2}},
        {{10, 61, 12}, {9, 0, 9}, {1}},
    };
    for (const Case& k : cases) {
        for (size_t i = 0; i < 3; ++i) {
            Seats()[i]->playerStats->victoryPoints = k.prestige[i];
            SetInk(Seats()[i], k.ink[i]);
        }
        // Runs once per case on the same overlay, so stars left from the previous case would show
        // up as extra rows.
        EndGameOverlay::instnace->SetupEndGame();
        EXPECT_EQ(Starred(), k.stars);
    }
    EXPECT_TRUE(EndGameOverlay::instnace->Showing());
    // The computer seat alone on top, with no ink at all.
    int computer = -1;
    // The computer seat is found by its flag, so the check does not depend on the seating order.
    for (size_t i = 0; i < 3; ++i) {
        const bool ai = Seats()[i]->ai;
        if (ai) computer = static_cast<int>(i);
        Seats()[i]->playerStats->victoryPoints = ai ? 61 : 20;
        SetInk(Seats()[i], ai ? 0 : 9);
    }
    ASSERT_GE(computer, 0);
    EndGameOverlay::instnace->SetupEndGame();
    EXPECT_EQ(Starred(), std::vector<int>{computer});

    // Clears any stored best turns first, so the fallback to the first seat is what gets tested.
    for (PlayerBase* p : Seats()) p->mvpTurn.reset();
    EXPECT_EQ(EndGameRules::BestTurnSeat(Seats()), Seats()[0]) << "no best turn: the first seat";
    auto best = [](int player, int victory) {
        MVPTurn t;
        t.player = player;
        t.victory = victory;
        t.cardList = {ReplayCard{std::string("A1"), false, false, std::nullopt, std::nullopt, player}};
        return t;
    };
    // A stored turn worth 0 must lose to 7, and the two sevens must resolve to the seat that comes
    // first in the list.
    Seats()[0]->mvpTurn = best(Seats()[0]->ID, 0);
    Seats()[1]->mvpTurn = best(Seats()[1]->ID, 7);
    Seats()[2]->mvpTurn = best(Seats()[2]->ID, 7);
    EXPECT_EQ(EndGameRules::BestTurnSeat(Seats()), Seats()[1]);
    EndGameOverlay::instnace->SetupEndGame();
    EXPECT_EQ(EndGameOverlay::instnace->mvpShower->playerText->text, Seats()[1]->playerName);
    EXPECT_EQ(EndGameOverlay::instnace->mvpShower->vicText->text, "Prestige: 7");
}

// Online end of game: only people who are neither the signed-in player nor friends are offered.
TEST_F(ScoreDisplays, AddFriendButtonsOnlyForPeopleNotYetFriends) {
    EndGameOverlay::instnace->SetupEndGame();
    // Carol is a friend who is not seated, Ada is the signed-in player and Bot is a computer,
    // which leaves Bob as the one seat with a button.
    EndGameOverlay::instnace->DoFriendButtons({"Carol"}, "Ada");
    for (size_t i = 0; i < Seats().size(); ++i)
        EXPECT_EQ(EndGameOverlay::instnace->tracks[i]->addFriendButton->activeSelf(), Seats()[i]->playerName == "Bob");
    std::string asked;
    ScoreTrack::addFriendRequest = [&](const std::string& n) { asked = n; };
    // Pressing the button must both pass the name to the hook and hide the button, so the same
    // request cannot be sent twice.
    for (const auto& t : EndGameOverlay::instnace->tracks)
        if (t->addFriendButton->activeSelf()) t->AddFriend();
    EXPECT_EQ(asked, "Bob");
    for (const auto& t : EndGameOverlay::instnace->tracks) EXPECT_FALSE(t->addFriendButton->activeSelf());
    // The hook captures a local string by reference, so it must be cleared before that string goes
    // out of scope.
    ScoreTrack::addFriendRequest = nullptr;
}

// A computer-only game played to its end on the real table ends on the end-of-game overlay: the
// winner's star and the best turn of the game, which is the best of the seats' best turns.
TEST(EndOfGame, AComputerOnlyGameEndsOnTheOverlayWithTheWinnersStarAndTheBestTurn) {
    // Set before the game is played, because the overlay opens during PlayToEnd.
    EndGameOverlay::takeScreenshot = [] { return std::string(); };
    ScriptedGame::Options o;
    o.seed = 13;
    o.victoryTarget = 60;
    o.seats = {SaveLobbyPlayer{"AI 1", 3, true, vm::AIDiff::Hard}, SaveLobbyPlayer{"AI 2", 4, true, vm::AIDiff::Easy}};
    ScriptedGame game(o);
    ASSERT_TRUE(game.Loaded());
    EXPECT_TRUE(game.PlayToEnd());
    EndGameOverlay* end = EndGameOverlay::instnace;
    ASSERT_TRUE(end->Showing());
    ASSERT_FALSE(end->stars.empty());
    const auto& seats = GameMaster::instance->allPlayers;
    const std::vector<PlayerBase*> winners = EndGameRules::Winners(seats);
    EXPECT_EQ(end->stars.size(), winners.size());
    // The game runs until the target of 60 is reached, so a winner below it would mean it stopped
    // early or starred the wrong seat.
    for (PlayerBase* w : winners) EXPECT_GE(w->playerStats->victoryPoints, 60);
    PlayerBase* best = end->bestTurnSeat;
    ASSERT_NE(best, nullptr);
    // Fatal, because the checks below read through this optional.
    ASSERT_TRUE(best->mvpTurn.has_value());
    for (PlayerBase* p : seats)
        if (p->mvpTurn) {
            EXPECT_LE(p->mvpTurn->victory, best->mvpTurn->victory);
        }
    EXPECT_EQ(end->mvpShower->playerText->text, best->playerName);
    // The shown hand must hold as many cards as the recorded word, so a card dropped while
    // building it is noticed.
    EXPECT_EQ(end->mvpShower->hand->GetAllCards().size(), best->mvpTurn->cardList.size());
    EndGameOverlay::takeScreenshot = nullptr;
}
