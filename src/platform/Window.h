#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Vec.h"

union SDL_Event;
struct SDL_Window;

namespace vm {

// Where the design area (Screen::width x Screen::height) sits inside a window: uniformly scaled
// and centred, with bars on the two sides that do not fit.
struct Letterbox {
    float scale = 1;
    float offsetX = 0, offsetY = 0;  // top-left corner of the design area, window pixels
    static Letterbox For(int windowWidth, int windowHeight);
    // Window pixels (origin top left, y down) to design units (origin lower left, y up).
    Vec2 WindowToDesign(Vec2 window) const;
    Vec2 DesignToWindow(Vec2 design) const;
};

// The game window: SDL video and events, and the event pump that feeds Input. While it lives the
// engine polls it every frame; a quit event ends Engine::Run.
class Window {
public:
    // Throws std::runtime_error when SDL cannot open a window (no display and no offscreen driver).
    explicit Window(const std::string& title = "Vellumark", int width = 1280, int height = 720);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    void PollEvents();
    void HandleEvent(const SDL_Event& e);
    // Window size in pixels, as the input coordinates use it.
    int width() const;
    int height() const;
    // The design area follows the window's shape (the game); tests keep the landscape one.
    static inline bool followShape = false;
    // Drawing goes nowhere visible (SDL's offscreen driver: tests, headless runs).
    bool offscreen() const;

private:
    void UpdateSize();
    Vec2 ToDesign(float windowX, float windowY) const;
    int TouchSlot(int64_t fingerId, bool create);

    void OnFrameStarted();

    SDL_Window* window_ = nullptr;
    std::map<int64_t, int> fingers_;  // SDL finger id -> Input touch id (small, reused)
    // A press and its release inside one frame would cancel out before any frame saw the press (a quick
    // tap): such a release waits for the next frame. So do moves after a press no frame has seen: the
    // press belongs where it went down (a quick drag picks up the card pressed, not its neighbour).
    bool pressUnseen_ = false;
    Vec2 pressAt_{0, 0};
    bool releaseDeferred_ = false;
    std::set<int> touchesUnseen_;
    std::optional<Vec2> heldMouse_;
    std::map<int, Vec2> heldTouches_;
    struct TouchUp {
        int64_t fingerId;
        int slot;
        Vec2 at;
    };
    std::vector<TouchUp> touchUpsDeferred_;
    uint64_t frameHook_ = 0;
};

}  // namespace vm
