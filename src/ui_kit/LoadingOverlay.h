#pragma once

#include <functional>
#include <string>

#include "platform/Behaviour.h"

namespace vm {
class Node;
class Button;
class Label;
}  // namespace vm

// The panel shown while a scene loads. A tap closes it only after `timer` seconds (counted on the
// fixed step), so a stuck load can be dismissed but a quick tap never uncovers a half-built screen.
class LoadingOverlay : public vm::Behaviour {
public:
    static inline thread_local LoadingOverlay* instnace = nullptr;  // the calling thread's scene's

    explicit LoadingOverlay(vm::Node* parent);
    ~LoadingOverlay() override;

    vm::Button* parent = nullptr;  // the overlay panel (full screen; a tap calls PressHide)
    vm::Label* text = nullptr;
    vm::Button* retryButton = nullptr;  // shown with a failure only
    vm::Button* closeButton = nullptr;
    float timer = 10;
    float currentTimer = 0;

    void Show();
    void Hide();
    void PressHide();
    bool Showing() const;
    // What was loading got no answer: the panel says so, with Retry (which runs `retry`) and Close.
    void ShowFailure(const std::string& message, std::function<void()> retry);
    bool Failed() const;

    void FixedUpdate() override;

    // Shows the scene's overlay, if it has one.
    static void ShowIfPresent();

    static constexpr const char* loadingText = "Loading...";

private:
    void Reset();
    std::function<void()> retry_;
};
