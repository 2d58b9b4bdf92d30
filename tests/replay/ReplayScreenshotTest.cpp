// The replay viewer, the score overlay and the end-of-game overlay as the player sees them, drawn
// by the real renderer under the offscreen driver.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "cards/HandHolder.h"
#include "platform/Button.h"
#include "platform/Files.h"
#include "platform/Label.h"
#include "platform/Renderer.h"
#include "platform/ScreenShare.h"
#include "platform/Window.h"
#include "replay/ReplayMaster.h"
#include "support/ScriptedGame.h"
#include "table_ui/EndGameOverlay.h"
#include "table_ui/MassCardDisplayer.h"
#include "table_ui/ReplayShower.h"
#include "table_ui/ScoreOverlay.h"
#include "table_ui/ShowLikesUI.h"

namespace fs = std::filesystem;

namespace {
// A failed ASSERT here returns from this helper only, so the test goes on to its later screens and
// is still marked as failed.
void Shot(vm::Renderer& r, const std::string& name) {
    vm::Engine::Get().Step(90);  // cards glide into their rows
    // Relative to the working directory; a folder that already exists is no error.
    fs::create_directories("screenshots");
    std::string error;
    ASSERT_TRUE(r.Screenshot(fs::absolute("screenshots") / name, &error)) << error;
}
}  // namespace

// Plays six turns while photographing the replay screens, then opens the score overlay between
// turns, and at last plays the same game to its end for the closing overlay.
TEST(ReplayScreens, TurnScreenReplayScoresAndEndOfGame) {
    // The end-of-game screenshot goes to a data folder of this test's own.
    const fs::path data = fs::temp_directory_path() / ("vellumark-replay-shots-" + std::to_string(getpid()));
    // Set before the game is created, so that its files land here; the process id keeps parallel
    // runs apart.
    vm::Files::SetDataFolder(data);
    vm::Window window("Vellumark replays", 1280, 720);
    // Declared after the window and before the game, so destruction runs in reverse: game,
    // renderer, window.
    vm::Renderer renderer(window);
    ScriptedGame::Options o;
    o.seed = 21;
    o.speed = PresentationSpeed::Normal;
    o.victoryTarget = 30;
    o.seats = {SaveLobbyPlayer{"Ada", 0, false, vm::AIDiff::Easy}, SaveLobbyPlayer{"Bot One", 3, true, vm::AIDiff::Easy},
               SaveLobbyPlayer{"Bob", 1, false, vm::AIDiff::Easy}};
    ScriptedGame game(o);
    ASSERT_TRUE(game.Loaded());
    ReplayShower* viewer = ReplayShower::instance;
    bool turnShot = false, replayShot = false, boughtShot = false;
    // Runs before a person's turn and must click through to the end of the replays. The first two
    // turns are left alone, as there is no full round to look back on yet.
    game.beforeTurn = [&](PlayerBase* seat) {
        if (game.turnsPlayed < 2) return;
        if (!turnShot && seat->playerName == "Bob") {
            Shot(renderer, "replay_turn_screen.png");
            turnShot = true;
        }
        viewer->playerTurnContinue->Click();
        // Continue steps to the next replay and closes the viewer after the last, which ends the
        // loop.
        while (viewer->Showing()) {
            // Waits for a person's replay that has a word, so the picture shows cards and not an
            // empty row.
            if (!replayShot && !viewer->currentPlayer->ai && !viewer->hand->GetAllCards().empty()) {
                Shot(renderer, "replay_viewer.png");
                replayShot = true;
            }
            // Depends on a computer having bought something, so this shot is taken when it comes
            // up but not required below.
            if (!boughtShot && viewer->currentPlayer->ai && !viewer->baughtHand->GetAllCards().empty()) {
                Shot(renderer, "replay_viewer_computer.png");
                boughtShot = true;
            }
            // The like comes before Continue, which would move on to another replay. The button is
            // hidden for computer seats, hence the check.
            if (seat->playerName == "Ada" && viewer->likeButton->activeInHierarchy()) viewer->WordLiked();
            viewer->continueButton->Click();
        }
    };
    for (int i = 0; i < 6; ++i) game.PlayTurn();
    EXPECT_TRUE(turnShot);
    EXPECT_TRUE(replayShot);

    ScoreOverlay::instance->ShowScores();
    Shot(renderer, "score_overlay.png");
    // The argument is a seat index, which is why the title is compared with allPlayers[0].
    ScoreOverlay::instance->ShowDeck(0);
    ASSERT_NE(MassCardDisplayer::instance, nullptr);
    EXPECT_TRUE(MassCardDisplayer::instance->Showing());
    EXPECT_EQ(MassCardDisplayer::instance->titleText->text, GameMaster::instance->allPlayers[0]->GetPlayerString() + " Deck");
    Shot(renderer, "score_overlay_cards.png");
    // The card display lies over the scores and is closed first, then the overlay itself, before
    // play goes on.
    MassCardDisplayer::instance->Clear();
    ScoreOverlay::instance->ClearOverlay();

    // The remaining turns run without this handler, so no more replay pictures are taken.
    game.beforeTurn = nullptr;
    ASSERT_TRUE(game.PlayToEnd());
    EXPECT_TRUE(EndGameOverlay::instnace->Showing());
    vm::Engine::Get().Step(120);  // the overlay's screenshot and its share button
    EXPECT_TRUE(vm::ScreenShare::Get().shareButtonVisible());
    EXPECT_TRUE(fs::exists(vm::ScreenShare::Get().lastScreenshot()));
    EXPECT_EQ(EndGameOverlay::instnace->shareText->text, "Screenshot saved to " + vm::ScreenShare::Get().lastScreenshot());
    Shot(renderer, "end_of_game.png");
    // The folder setting is put back before the directory is deleted, so it never names a folder
    // that is gone.
    vm::Files::SetDataFolder({});
    fs::remove_all(data);
}
