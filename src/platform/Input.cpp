/*
 * Turns pointer, touch, key and text events into a steady picture of one frame. The feeding calls
 * mostly write pending values; `BeginFrame` moves these into the current ones, which the getters
 * read. It therefore has to run once per frame, after the feeding and before the reading. The
 * mouse position is the exception: it is stored directly and seen at once. All state is per
 * thread, so feeding, stepping and reading must happen on the same thread.
 */
#include "platform/Input.h"

#include <algorithm>
#include <set>
#include <utility>

namespace vm {
namespace {
struct State {
    Vec2 mouse;
    bool pendingButton = false;
    bool button = false;
    bool down = false;
    bool up = false;

    struct Finger {
        int id;
        Vec2 pending;
        bool pendingDown;
        Touch touch;
        // False until the first `BeginFrame` after the press; until then `touchCount` and
        // `GetTouch` pass over the finger.
        bool live = false;
    };
    std::vector<Finger> fingers;

    std::set<KeyCode> held;
    std::set<KeyCode> pressedPending;
    std::set<KeyCode> pressed;
    std::vector<KeyCode> pressesPending;
    std::vector<KeyCode> presses;
    std::string textPending;
    std::string text;
    float wheelPending = 0;
    float wheel = 0;
    std::optional<Vec2> secondaryPending, secondary;
};
thread_local State s;  // each thread that runs a table has its own pointer
}  // namespace

bool Input::GetMouseButton(int b) { return b == 0 && s.button; }
bool Input::GetMouseButtonDown(int b) { return b == 0 && s.down; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && s.up; }
Vec2 Input::mousePosition() { return s.mouse; }

int Input::touchCount() {
    return static_cast<int>(std::count_if(s.fingers.begin(), s.fingers.end(), [](const auto& f) { return f.live; }));
}

// The index counts live fingers only, in the order they were put down. An index out of range gives
// a default Touch, whose phase is Began, so check `touchCount` first.
Touch Input::GetTouch(int index) {
    int i = 0;
    for (const auto& f : s.fingers)
        if (f.live && i++ == index) return f.touch;
    return {};
}

bool Input::GetKeyDown(KeyCode k) { return s.pressed.count(k) > 0; }
// Including `pressed` lets a key that was pressed and released between two frames still count as
// held for one.
bool Input::GetKey(KeyCode k) { return s.held.count(k) > 0 || s.pressed.count(k) > 0; }
const std::vector<KeyCode>& Input::keyPresses() { return s.presses; }
const std::string& Input::inputString() { return s.text; }
float Input::mouseWheel() { return s.wheel; }
std::optional<Vec2> Input::secondaryClick() { return s.secondary; }

void Input::SetMouse(Vec2 p, bool down) {
    s.mouse = p;
    s.pendingButton = down;
}
void Input::SetMousePosition(Vec2 p) { s.mouse = p; }
void Input::SetMouseButton(bool down) { s.pendingButton = down; }

void Input::SetTouch(int id, Vec2 p, bool down) {
    // A finger whose end is being reported this frame is finished; a new press with its id is a new touch.
    auto it = std::find_if(s.fingers.begin(), s.fingers.end(), [&](const auto& f) {
        return f.id == id && !(f.live && (f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled));
    });
    if (it == s.fingers.end()) {
        // A release for a finger that is not known starts nothing.
        if (!down) return;
        s.fingers.push_back({id, p, true, {}, false});
        return;
    }
    it->pending = p;
    it->pendingDown = down;
}

void Input::PressKey(KeyCode k) {
    s.pressedPending.insert(k);
    s.pressesPending.push_back(k);
    s.held.insert(k);
}
void Input::ReleaseKey(KeyCode k) { s.held.erase(k); }
void Input::TypeText(const std::string& t) { s.textPending += t; }
void Input::TurnWheel(float notches) { s.wheelPending += notches; }
void Input::ClickSecondary(Vec2 position) { s.secondaryPending = position; }

void Input::BeginFrame() {
    // Both edges compare the new state with last frame's, so `button` must be overwritten last.
    // Pending true over false gives `down` for one frame; the next frame sees true over true and
    // gives neither.
    s.down = s.pendingButton && !s.button;
    s.up = !s.pendingButton && s.button;
    s.button = s.pendingButton;

    // Ended touches are reported for one frame, then forgotten.
    std::erase_if(s.fingers, [](const auto& f) {
        return f.live && (f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled);
    });
    for (auto& f : s.fingers) {
        if (!f.live) {
            f.live = true;
            f.touch = {f.id, f.pending, {0, 0}, TouchPhase::Began};
            // A finger lifted before its first frame is reported as Ended straight away and lasts
            // that one frame.
            if (!f.pendingDown) f.touch.phase = TouchPhase::Ended;
            continue;
        }
        // Movement since the last frame, however many events came between: from (100, 50) to (103,
        // 50) gives (3, 0) and Moved.
        Vec2 delta = f.pending - f.touch.position;
        f.touch.deltaPosition = delta;
        f.touch.position = f.pending;
        if (!f.pendingDown)
            f.touch.phase = TouchPhase::Ended;
        else
            f.touch.phase = (delta.x != 0 || delta.y != 0) ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    s.pressed = std::move(s.pressedPending);
    // A moved-from container has no guaranteed content, so it is emptied explicitly.
    s.pressedPending.clear();
    s.presses = std::move(s.pressesPending);
    s.pressesPending.clear();
    s.text = std::move(s.textPending);
    s.textPending.clear();
    s.wheel = s.wheelPending;
    s.wheelPending = 0;
    // Moving from an optional leaves it engaged, so it is exchanged for nullopt; otherwise one
    // click would be reported every frame.
    s.secondary = std::exchange(s.secondaryPending, std::nullopt);
}

void Input::Reset() { s = State{}; }

}  // namespace vm
