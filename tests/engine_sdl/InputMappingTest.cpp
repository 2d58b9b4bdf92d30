#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Window.h"

using namespace vm;

namespace {

// A 1600x1200 window: the design area is scaled by 5/6 and has 150 px bars above and below.
class InputMappingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Input::Reset();
        window = std::make_unique<Window>("Vellumark input", 1600, 1200);
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        window.reset();
        Input::Reset();
        Engine::Get().Reset();
    }

    // Each event is a fresh struct: SDL may rewrite the coordinates of the one it is given.
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void Frame() {
        window->PollEvents();
        Engine::Get().Step(1);
    }

    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(window->sdl());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    void MouseMove(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(window->sdl());
        e.motion.x = x;
        e.motion.y = y;
        Push(e);
    }
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.pressure = 1;
        Push(e);
    }
    void Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(window->sdl());
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = key;
        Push(e);
    }

    std::unique_ptr<Window> window;
};

void expectAt(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 0.01);
    EXPECT_NEAR(got.y, want.y, 0.01);
}

TEST_F(InputMappingTest, WindowSizeIsReported) {
    EXPECT_EQ(Screen::windowWidth, 1600);
    EXPECT_EQ(Screen::windowHeight, 1200);
}

TEST_F(InputMappingTest, ResizingTheWindowChangesTheMapping) {
    SDL_SetWindowSize(window->sdl(), 2000, 1080);  // now bars left and right, 40 px each
    Frame();
    EXPECT_EQ(Screen::windowWidth, 2000);
    EXPECT_EQ(Screen::windowHeight, 1080);
    Mouse(SDL_MOUSEBUTTONDOWN, 40, 1080);
    Frame();
    expectAt(Input::mousePosition(), {0, 0});
}

TEST_F(InputMappingTest, MouseButtonZeroInDesignCoordinates) {
    Mouse(SDL_MOUSEBUTTONDOWN, 800, 600);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    expectAt(Input::mousePosition(), {960, 540});

    MouseMove(0, 150);  // top edge of the picture, below the upper bar
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    expectAt(Input::mousePosition(), {0, 1080});

    Mouse(SDL_MOUSEBUTTONUP, 1600, 1050);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    expectAt(Input::mousePosition(), {1920, 0});
}

TEST_F(InputMappingTest, ClickInsideOneFrameIsStillSeen) {
    Mouse(SDL_MOUSEBUTTONDOWN, 800, 600);
    Mouse(SDL_MOUSEBUTTONUP, 800, 600);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

// A quick drag: the press and the first moves arrive before any frame. The frame that sees the
// press must see it where it went down (the card pressed), and the move only on the next frame.
TEST_F(InputMappingTest, APressMovedWithinItsFrameIsSeenWhereItWentDown) {
    Mouse(SDL_MOUSEBUTTONDOWN, 800, 600);
    MouseMove(0, 150);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    expectAt(Input::mousePosition(), {960, 540});
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    expectAt(Input::mousePosition(), {0, 1080});

    Finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f);
    Finger(SDL_FINGERMOTION, 4, 0.25f, 0.5f);
    Finger(SDL_FINGERUP, 4, 0.25f, 0.5f);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    expectAt(Input::GetTouch(0).position, {960, 540});
    Frame();
    // Seen held where it went before it is let go there, so the drag is not lost.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    expectAt(Input::GetTouch(0).position, {480, 540});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    expectAt(Input::GetTouch(0).position, {480, 540});
}

TEST_F(InputMappingTest, ADragLetGoInsideThePressesFrameIsSeenHeldWhereItWentFirst) {
    Mouse(SDL_MOUSEBUTTONDOWN, 800, 600);
    MouseMove(0, 150);
    Mouse(SDL_MOUSEBUTTONUP, 0, 150);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    expectAt(Input::mousePosition(), {960, 540});
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    expectAt(Input::mousePosition(), {0, 1080});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    expectAt(Input::mousePosition(), {0, 1080});

    // A tap let go where it went down is not held back further.
    Mouse(SDL_MOUSEBUTTONDOWN, 800, 600);
    Mouse(SDL_MOUSEBUTTONUP, 800, 600);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputMappingTest, TapInsideOneFrameIsStillSeen) {
    Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 3, 0.5f, 0.5f);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    // The finger's slot is free again.
    Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
}

TEST_F(InputMappingTest, OtherMouseButtonsAreIgnored) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 10;
    e.button.y = 10;
    Push(e);
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputMappingTest, FirstTouchFollowsItsPhases) {
    Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    expectAt(t.position, {960, 540});

    Finger(SDL_FINGERMOTION, 42, 0.75f, 0.125f);  // window (1200, 150): right half, top of the picture
    Frame();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    expectAt(t.position, {1440, 1080});
    expectAt(t.deltaPosition, {480, 540});

    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // A second finger counts as a touch but does not displace the first.
    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f);
    Frame();
    EXPECT_EQ(Input::touchCount(), 2);
    expectAt(Input::GetTouch(0).position, {1440, 1080});

    Finger(SDL_FINGERUP, 42, 0.75f, 0.125f);
    Finger(SDL_FINGERUP, 7, 0.25f, 0.5f);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputMappingTest, KeysAndTypedText) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    } cases[] = {
        {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_AC_BACK, KeyCode::Escape}, {SDLK_q, Letter('q')},
        {SDLK_a, Letter('a')},          {SDLK_z, Letter('z')},           {SDLK_RETURN, KeyCode::Return},
        {SDLK_BACKSPACE, KeyCode::Backspace},
    };
    for (const auto& c : cases) {
        Key(SDL_KEYDOWN, c.sdl);
        Frame();
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << SDL_GetKeyName(c.sdl);
        Key(SDL_KEYUP, c.sdl);
        Frame();
        EXPECT_FALSE(Input::GetKey(c.key)) << SDL_GetKeyName(c.sdl);
    }

    // Held keys repeat only for Backspace.
    Key(SDL_KEYDOWN, SDLK_b);
    Frame();
    Key(SDL_KEYDOWN, SDLK_b, true);
    Key(SDL_KEYDOWN, SDLK_BACKSPACE, true);
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Letter('b')));
    EXPECT_TRUE(Input::GetKey(Letter('b')));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Backspace));

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "m\xc3\xa9");
    Push(text);
    Frame();
    EXPECT_EQ(Input::inputString(), "m\xc3\xa9");
    Frame();
    EXPECT_EQ(Input::inputString(), "");
}

// The wheel scrolls the list under the pointer, either way and flipped as the system says, and
// never a list covered by something in front of it.
TEST_F(InputMappingTest, TheWheelScrollsTheListUnderThePointerOnly) {
    SceneManager::Register("Lists", [](Scene& s) {
        for (float x : {480.0f, 1440.0f}) {
            auto* view = s.root()->AddChild<ScrollView>(x < 960 ? "Open" : "Covered");
            view->localPosition = {x, 540, 0};
            view->size = {800, 400};
            view->contentHeight = 2000;
            view->raycastTarget = true;
        }
        auto* cover = s.root()->AddChild<Image>("Cover");
        cover->localPosition = {1440, 540, 0};
        cover->size = {900, 500};
    });
    ASSERT_TRUE(SceneManager::LoadScene("Lists"));
    auto* open = static_cast<ScrollView*>(SceneManager::Active()->root()->Find("Open"));
    auto* covered = static_cast<ScrollView*>(SceneManager::Active()->root()->Find("Covered"));
    auto wheel = [&](int x, int notches, bool flipped = false) {
        MouseMove(x, 600);
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = SDL_GetWindowID(window->sdl());
        e.wheel.y = notches;
        e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        Push(e);
        Frame();
    };
    wheel(400, -3);  // towards the user: further down the list
    EXPECT_EQ(open->scroll(), 3 * open->wheelStep);
    wheel(400, 1);
    EXPECT_EQ(open->scroll(), 2 * open->wheelStep);
    wheel(400, 1, true);
    EXPECT_EQ(open->scroll(), 3 * open->wheelStep);
    wheel(400, 100);
    EXPECT_EQ(open->scroll(), 0);
    Frame();
    EXPECT_EQ(Input::mouseWheel(), 0);  // a turn counts in its own frame only
    wheel(1200, -3);
    EXPECT_EQ(covered->scroll(), 0);
    EXPECT_EQ(open->scroll(), 0);
    SceneManager::Unload();
}

TEST_F(InputMappingTest, QuitEventEndsTheLoop) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    // Run() polls, sees the quit and returns without running a frame.
    int64_t frames = 0;
    auto id = Engine::Get().frameStarted.Add([&] { ++frames; });
    Engine::Get().Run();
    Engine::Get().frameStarted.RemoveId(id);
    EXPECT_TRUE(Engine::Get().QuitRequested());
    EXPECT_EQ(frames, 0);
}

}  // namespace
