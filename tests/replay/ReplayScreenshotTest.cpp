// The replay viewer, the score overlay and the end-of-game overlay as the player sees them, drawn
// by the real renderer under the offscreen driver and compared with their reference pictures.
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
#include "support/Screenshot.h"
#include "table_ui/EndGameOverlay.h"
#include "table_ui/MassCardDisplayer.h"
#include "table_ui/ReplayShower.h"
#include "table_ui/ScoreOverlay.h"
#include "table_ui/ShowLikesUI.h"

namespace fs = std::filesystem;

namespace {
void Shot(vm::Renderer& r, const std::string& name) {
    vm::Engine::Get().Step(90);  // cards glide into their rows
    reference_image::ShootAndCompare(r, name);
}
}  // namespace

TEST(ReplayScreens, TurnScreenReplayScoresAndEndOfGame) {
    // The end-of-game screenshot goes to a data folder of this test's own.
    const fs::path data = fs::temp_directory_path() / ("vellumark-replay-shots-" + std::to_string(getpid()));
    vm::Files::SetDataFolder(data);
    vm::Window window("Vellumark replays", 1280, 720);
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
    game.beforeTurn = [&](PlayerBase* seat) {
        if (game.turnsPlayed < 2) return;
        if (!turnShot && seat->playerName == "Bob") {
            Shot(renderer, "replay_turn_screen");
            turnShot = true;
        }
        viewer->playerTurnContinue->Click();
        while (viewer->Showing()) {
            if (!replayShot && !viewer->currentPlayer->ai && !viewer->hand->GetAllCards().empty()) {
                Shot(renderer, "replay_viewer");
                replayShot = true;
            }
            if (!boughtShot && viewer->currentPlayer->ai && !viewer->baughtHand->GetAllCards().empty()) {
                Shot(renderer, "replay_viewer_computer");
                boughtShot = true;
            }
            if (seat->playerName == "Ada" && viewer->likeButton->activeInHierarchy()) viewer->WordLiked();
            viewer->continueButton->Click();
        }
    };
    for (int i = 0; i < 6; ++i) game.PlayTurn();
    EXPECT_TRUE(turnShot);
    EXPECT_TRUE(replayShot);

    ScoreOverlay::instance->ShowScores();
    Shot(renderer, "score_overlay");
    ScoreOverlay::instance->ShowDeck(0);
    ASSERT_NE(MassCardDisplayer::instance, nullptr);
    EXPECT_TRUE(MassCardDisplayer::instance->Showing());
    EXPECT_EQ(MassCardDisplayer::instance->titleText->text, GameMaster::instance->allPlayers[0]->GetPlayerString() + " Deck");
    Shot(renderer, "score_overlay_cards");
    MassCardDisplayer::instance->Clear();
    ScoreOverlay::instance->ClearOverlay();

    game.beforeTurn = nullptr;
    ASSERT_TRUE(game.PlayToEnd());
    EXPECT_TRUE(EndGameOverlay::instnace->Showing());
    vm::Engine::Get().Step(120);  // the overlay's screenshot and its share button
    EXPECT_TRUE(vm::ScreenShare::Get().shareButtonVisible());
    EXPECT_TRUE(fs::exists(vm::ScreenShare::Get().lastScreenshot()));
    // The picture's place is said once the player shares it, not as the overlay opens.
    EXPECT_EQ(EndGameOverlay::instnace->shareText->text, "");
    ASSERT_TRUE(vm::ScreenShare::Get().onShared);
    vm::ScreenShare::Get().onShared();
    EXPECT_EQ(EndGameOverlay::instnace->shareText->text, "Screenshot saved to " + vm::ScreenShare::Get().lastScreenshot());
    // The line names this run's folder and the clock; the picture shows it settled.
    EndGameOverlay::instnace->shareText->text =
        "Screenshot saved to /home/player/.local/share/Vellumark/Screenshots/Vellumark-20270103-095026.png";
    Shot(renderer, "end_of_game");
    // A seat's cards cover the share button too; it comes back when they close.
    EndGameOverlay::instnace->ShowDeck(0);
    EXPECT_FALSE(vm::ScreenShare::Get().shareButtonVisible());
    MassCardDisplayer::instance->Clear();
    EXPECT_TRUE(vm::ScreenShare::Get().shareButtonVisible());
    vm::Files::SetDataFolder({});
    fs::remove_all(data);
}
