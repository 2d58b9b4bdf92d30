/*
 * Loads the "Menu" scene afresh for each test and drives it through the engine as a player would:
 * by pointer, by button click and by looking at a saved picture. The fixture resets the engine and
 * input before it registers the scenes and loads the menu, then unloads it and resets the engine
 * again. Nodes are looked up by name, and time passes only through Step, so the tests can check
 * what has happened before and after a given number of frames.
 */
#include "scenes/MenuScene.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/Window.h"
#include "scenes/Scenes.h"

namespace fs = std::filesystem;
using namespace vm;

namespace {

class MenuSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Input::Reset();
        RegisterScenes();
        ASSERT_TRUE(SceneManager::LoadScene("Menu"));
    }
    void TearDown() override {
        SceneManager::Unload();
        Engine::Get().Reset();
    }
    template <class T>
    T* Get(const char* name) {
        // A node of another type comes back as nullptr, so a test can check name and type
        // together.
        return dynamic_cast<T*>(SceneManager::Active()->root()->Find(name));
    }
};

TEST_F(MenuSceneTest, ShowsTheTitleAndTwoButtons) {
    auto* title = Get<Label>("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "Vellumark");
    ASSERT_NE(Get<Button>("PlayButton"), nullptr);
    ASSERT_NE(Get<Button>("QuitButton"), nullptr);
    EXPECT_EQ(Get<Button>("QuitButton")->Text(), "Quit");
}

TEST_F(MenuSceneTest, QuitClickedWithThePointerEndsTheGameShortlyAfter) {
    Button* quit = Get<Button>("QuitButton");
    Vec2 at = quit->position().xy();
    // Press and release each get their own Step, so the button sees them in two different frames.
    Input::SetMouse(at, true);
    Engine::Get().Step(1);
    Input::SetMouse(at, false);
    Engine::Get().Step(1);
    EXPECT_FALSE(Engine::Get().QuitRequested());  // the click sound gets its moment
    Engine::Get().Step(20);
    EXPECT_TRUE(Engine::Get().QuitRequested());
}

TEST_F(MenuSceneTest, PlayOpensTheTable) {
    // A bare table stands in for the real one, which has its own tests.
    SceneManager::Register("Main", [](Scene&) {});
    Get<Button>("PlayButton")->Click();
    EXPECT_EQ(SceneManager::Active()->name, "Menu");  // loads at the end of the frame
    Engine::Get().Step(2);
    EXPECT_EQ(SceneManager::Active()->name, "Main");
}

TEST_F(MenuSceneTest, ScreenshotShowsTheMenu) {
    Window window("Vellumark menu", 1280, 720);
    Renderer renderer(window);
    Engine::Get().Step(2);
    fs::path file = fs::absolute("screenshots") / "menu.png";
    ASSERT_TRUE(renderer.Screenshot(file));
    SDL_Surface* shot = IMG_Load(file.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 1920);
    EXPECT_EQ(shot->h, 1080);
    // Beside the caption, inside the Quit button, is the button's parchment colour.
    Button* quit = Get<Button>("QuitButton");
    Vec3 p = quit->position();
    // The sample lies 20 units in from the button's left edge, at its middle height.
    int x = static_cast<int>(p.x - quit->size.x / 2 + 20);
    int y = Screen::height - 1 - static_cast<int>(p.y);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    const uint8_t* px = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    EXPECT_EQ((Color{px[0], px[1], px[2], 255}), quit->color);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
    // Unloads while the window and renderer still exist; TearDown runs only after these locals are
    // destroyed.
    SceneManager::Unload();
}

}  // namespace
