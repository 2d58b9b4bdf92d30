#include "platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ScreenShape.h"

namespace vm {

Letterbox Letterbox::For(int ww, int wh) {
    Letterbox lb;
    // A window without area keeps scale 1; a scale of 0 would make WindowToDesign divide by zero.
    if (ww <= 0 || wh <= 0) return lb;
    float sx = static_cast<float>(ww) / static_cast<float>(Screen::width);
    float sy = static_cast<float>(wh) / static_cast<float>(Screen::height);
    // The smaller ratio makes the whole area fit. A 1000 x 500 design in a 1200 x 500 window would
    // give ratios 1.2 and 1, so scale 1, offsetX 100 and offsetY 0.
    lb.scale = std::min(sx, sy);
    lb.offsetX = (static_cast<float>(ww) - lb.scale * static_cast<float>(Screen::width)) / 2;
    lb.offsetY = (static_cast<float>(wh) - lb.scale * static_cast<float>(Screen::height)) / 2;
    return lb;
}

Vec2 Letterbox::WindowToDesign(Vec2 w) const {
    // y is turned over: a window y equal to offsetY, the top edge of the area, becomes
    // Screen::height.
    return {(w.x - offsetX) / scale, static_cast<float>(Screen::height) - (w.y - offsetY) / scale};
}

Vec2 Letterbox::DesignToWindow(Vec2 d) const {
    return {offsetX + d.x * scale, offsetY + (static_cast<float>(Screen::height) - d.y) * scale};
}

Window::Window(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) {
        // Copied before SDL shuts down, which may change the error. The destructor does not run
        // when a constructor throws, so the subsystems are given back here.
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot open the window: " + why);
    }
    Log::Info(std::string("video driver ") + SDL_GetCurrentVideoDriver());
    // Text fields read typed text; desktop SDL starts this by default, phones do not.
    SDL_StartTextInput();
    UpdateSize();
    // Both hooks capture this, so the destructor takes them off before the window goes.
    Engine::Get().pollEvents = [this] { PollEvents(); };
    frameHook_ = Engine::Get().frameStarted.Add([this] { OnFrameStarted(); });
}

Window::~Window() {
    Engine::Get().pollEvents = nullptr;
    Engine::Get().frameStarted.RemoveId(frameHook_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // Other parts of the program may still use SDL; the full shutdown waits until no subsystem is
    // left.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

int Window::width() const { return Screen::windowWidth; }
int Window::height() const { return Screen::windowHeight; }

bool Window::offscreen() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string(driver) == "offscreen";
}

void Window::UpdateSize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w > 0 && h > 0) {
        Screen::windowWidth = w;
        Screen::windowHeight = h;
        if (followShape) SceneManager::ChangeShape(ShapeFor(w, h));
    }
}

Vec2 Window::ToDesign(float x, float y) const {
    return Letterbox::For(Screen::windowWidth, Screen::windowHeight).WindowToDesign({x, y});
}

void Window::OnFrameStarted() {
    // This frame has read the presses; deferred releases count from the next one.
    pressUnseen_ = false;
    touchesUnseen_.clear();
    // A drag that moved and let go inside the press's frame is seen held where it went for a frame
    // before it is let go there; were both seen at once, nothing would have been dragged.
    const bool movedMouseHeld = heldMouse_ && (heldMouse_->x != pressAt_.x || heldMouse_->y != pressAt_.y);
    // Take a press at (10, 10), then a move and release at (50, 10) in one poll. The release stays
    // deferred in this call, the next PollEvents moves the pointer and empties heldMouse_, and the
    // call after that releases. A tap in place has no move to show and is released in this call.
    if (releaseDeferred_ && !movedMouseHeld) {
        releaseDeferred_ = false;
        Input::SetMouseButton(false);
    }
    // Touches are read at the frame's start, so held moves can go in now and count from the next one.
    for (const auto& [slot, at] : heldTouches_) Input::SetTouch(slot, at, true);
    std::vector<TouchUp> later;
    for (const auto& up : touchUpsDeferred_) {
        // This touch was moved just above and is still held, so its release waits for the next
        // call, when its entry in heldTouches_ is gone.
        if (heldTouches_.count(up.slot)) {
            later.push_back(up);
            continue;
        }
        Input::SetTouch(up.slot, up.at, false);
        // The slot stays taken until the release goes in, so a new finger cannot get it too early.
        fingers_.erase(up.fingerId);
    }
    heldTouches_.clear();
    touchUpsDeferred_ = std::move(later);
}

// The held move goes in before the new events, so that a newer motion among them wins.
void Window::PollEvents() {
    // The frame that saw the press has run; the pointer may now go where it went meanwhile.
    if (heldMouse_) Input::SetMousePosition(*std::exchange(heldMouse_, std::nullopt));
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

int Window::TouchSlot(int64_t fingerId, bool create) {
    if (auto it = fingers_.find(fingerId); it != fingers_.end()) return it->second;
    // Moves and lifts of a finger with no recorded press get -1, and HandleEvent drops them.
    if (!create) return -1;
    // Takes the lowest free number: with slots 0 and 2 in use, the new finger gets 1.
    int slot = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == slot; })) ++slot;
    fingers_[fingerId] = slot;
    return slot;
}

namespace {
KeyCode keyFor(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return Letter(static_cast<char>('a' + (k - SDLK_a)));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // the phone's back key
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_SPACE:
            return KeyCode::Space;
        default:
            return KeyCode::None;
    }
}
}  // namespace

void Window::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            Engine::Get().Quit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                UpdateSize();
            break;
        case SDL_MOUSEMOTION: {
            const Vec2 at = ToDesign(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            if (pressUnseen_)
                heldMouse_ = at;
            else
                Input::SetMousePosition(at);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button == SDL_BUTTON_RIGHT && e.type == SDL_MOUSEBUTTONDOWN)
                Input::ClickSecondary(ToDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            if (e.button.button != SDL_BUTTON_LEFT) break;
            Vec2 at = ToDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                Input::SetMouse(at, true);
                pressAt_ = at;
                pressUnseen_ = true;
                releaseDeferred_ = false;
                heldMouse_.reset();
            } else if (pressUnseen_) {
                releaseDeferred_ = true;
                heldMouse_ = at;
            } else {
                Input::SetMouse(at, false);
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
#ifdef __EMSCRIPTEN__
            // In the browser SDL reports the first finger of a touch as the mouse, and only that
            // finger until it lifts: a drag follows one finger and a second one is ignored.
            break;
#endif
            // Finger positions come normalised to the window.
            Vec2 at = ToDesign(e.tfinger.x * static_cast<float>(Screen::windowWidth),
                               e.tfinger.y * static_cast<float>(Screen::windowHeight));
            int slot = TouchSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) break;
            if (e.type == SDL_FINGERDOWN) touchesUnseen_.insert(slot);
            if (e.type == SDL_FINGERMOTION && touchesUnseen_.count(slot)) {
                heldTouches_[slot] = at;
            } else if (e.type != SDL_FINGERUP) {
                Input::SetTouch(slot, at, true);
            } else if (touchesUnseen_.count(slot)) {
                touchUpsDeferred_.push_back({e.tfinger.fingerId, slot, at});
            } else {
                Input::SetTouch(slot, at, false);
                fingers_.erase(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_KEYDOWN: {
            KeyCode k = keyFor(e.key.keysym.sym);
            // Held Backspace repeats, as text editing expects; other keys count once per press.
            if (k != KeyCode::None && (!e.key.repeat || k == KeyCode::Backspace)) Input::PressKey(k);
            break;
        }
        case SDL_KEYUP: {
            KeyCode k = keyFor(e.key.keysym.sym);
            if (k != KeyCode::None) Input::ReleaseKey(k);
            break;
        }
        case SDL_MOUSEWHEEL: {
            float notches = static_cast<float>(e.wheel.y);
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            Input::TurnWheel(notches);
            break;
        }
        case SDL_TEXTINPUT:
            Input::TypeText(e.text.text);
            break;
        default:
            break;
    }
}

}  // namespace vm
