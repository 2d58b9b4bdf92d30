// Steps of the tutorial as the player sees them, drawn by the real renderer under the offscreen
// driver. The pictures are for a person to look at; only that they were written is checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "TutorialPlay.h"
#include "menus/GameSound.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/Window.h"
#include "scenes/Scenes.h"
#include "support/TableWorld.h"

namespace fs = std::filesystem;

TEST(TutorialScreenshots, StepsWithTheirArrowsAndTextBox) {
    TableWorld world;
    vm::RegisterScenes();
    vm::Window window("Vellumark tutorial", 1280, 720);
    vm::Renderer renderer(window);
    fs::create_directories("screenshots");
    const std::set<int> wanted{1, 3, 7, 8, 10, 11, 12, 14, 15, 18, 20, 24, 28, 32, 34, 37, 39, 41, 42};
    int written = 0;
    TutorialPlay play;
    play.atStep = [&](int step) {
        if (!wanted.count(step)) return;
        play.drive.Settle(20);
        const fs::path file = fs::absolute("screenshots") / ("tutorial_step" + std::to_string(step) + ".png");
        std::string error;
        EXPECT_TRUE(renderer.Screenshot(file, &error)) << error;
        written += fs::exists(file);
    };
    play.Run();
    EXPECT_EQ(written, static_cast<int>(wanted.size()));
    vm::SceneManager::Unload();
    GameSound::Stop();
}
