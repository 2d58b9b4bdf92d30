#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/Vec.h"

namespace vm {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode { None, Escape, Return, Backspace, Space, A = 'a', Z = 'z' };
constexpr KeyCode Letter(char c) { return static_cast<KeyCode>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }

// Pointer and key state of the current frame, in design coordinates (origin lower left, y up).
// The window feeds it from SDL events; tests call the Set/Press functions before stepping a frame.
class Input {
public:
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();

    static int touchCount();
    static Touch GetTouch(int index);

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    // Every key press of this frame in the order made, repeats included: two quick presses of one
    // key, or two letters typed within a frame, each count.
    static const std::vector<KeyCode>& keyPresses();
    static const std::string& inputString();  // text typed this frame
    static float mouseWheel();  // wheel notches turned this frame, positive away from the user
    // Where the right mouse button was pressed this frame, if it was.
    static std::optional<Vec2> secondaryClick();

    // Feeding (window or tests). State set before a frame is what that frame sees.
    static void SetMouse(Vec2 position, bool buttonDown);
    static void SetMousePosition(Vec2 position);
    static void SetMouseButton(bool down);
    static void SetTouch(int fingerId, Vec2 position, bool down);
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    static void TypeText(const std::string& text);
    static void TurnWheel(float notches);
    static void ClickSecondary(Vec2 position);

    static void BeginFrame();  // called by the engine at the start of every frame
    static void Reset();
};

// Size of the drawing area in design units and of the real window in pixels.
struct Screen {
    static inline thread_local int width = 1920;
    static inline thread_local int height = 1080;
    static inline thread_local int windowWidth = 1920;
    static inline thread_local int windowHeight = 1080;
};

}  // namespace vm
