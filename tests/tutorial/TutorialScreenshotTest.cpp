// Steps of the tutorial as the player sees them, drawn by the real renderer under the offscreen
// driver and compared with their reference pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "TutorialPlay.h"
#include "menus/GameSound.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/Window.h"
#include "scenes/Scenes.h"
#include "support/Screenshot.h"
#include "support/TableWorld.h"

namespace fs = std::filesystem;

TEST(TutorialScreenshots, StepsWithTheirArrowsAndTextBox) {
    TableWorld world;
    vm::RegisterScenes();
    vm::Window window("Vellumark tutorial", 1280, 720);
    vm::Renderer renderer(window);
    // The whole tutorial is played, but only these steps are pictured. Any other step returns from
    // the callback at once.
    const std::set<int> wanted{1, 2, 3, 7, 8, 10, 11, 12, 14, 15, 18, 20, 24, 28, 32, 34, 37, 39, 41, 42};
    int written = 0;
    TutorialPlay play;
    play.atStep = [&](int step) {
        if (!wanted.count(step)) return;
        play.drive.Settle(20);
        const std::string name = "tutorial_step" + std::to_string(step);
        reference_image::ShootAndCompare(renderer, name);
        // Adds one only when the picture is on disk after the comparison.
        written += fs::exists(reference_image::ScreenshotFile(name));
    };
    int turnScreens = 0;
    // The name carries the last step shown, which keeps the pictures of different turn screens
    // apart.
    play.atTurnScreen = [&](int step) {
        const std::string name = "tutorial_turn_after_step" + std::to_string(step);
        reference_image::ShootAndCompare(renderer, name);
        turnScreens += fs::exists(reference_image::ScreenshotFile(name));
    };
    play.Run();
    // Catches a wanted step that was never reached or left no picture, neither of which would fail
    // inside the callback. Turn screens have only a lower bound.
    EXPECT_EQ(written, static_cast<int>(wanted.size()));
    EXPECT_GE(turnScreens, 2);
    vm::SceneManager::Unload();
    GameSound::Stop();
}
