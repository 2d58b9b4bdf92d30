#pragma once
#include <functional>
#include <string>

#include "platform/Behaviour.h"

namespace vm {
class Node;
class Image;
class Button;
class Label;
}  // namespace vm

// What the table shows while a person's online turn goes to the server: that it is being sent,
// that it has not arrived yet (with Retry and Back to games, and when the next try comes), or
// that the server refused it. It covers the table, so nothing is played while the turn is away.
class TurnUploadPanel : public vm::Behaviour {
public:
    static inline thread_local TurnUploadPanel* instance = nullptr;

    explicit TurnUploadPanel(vm::Node* root);
    ~TurnUploadPanel() override;

    enum class State { Hidden, Sending, NotArrived, Refused };
    State state = State::Hidden;

    void ShowSending();
    void ShowProblem(const std::string& message, bool refused);
    void Hide();

    // Seconds until the next automatic try (0: none planned); read every frame.
    std::function<float()> retryIn;
    std::function<void()> onRetry, onBack;

    // Seconds the turn may be on its way before the panel also offers the way back to the games.
    float offerBackAfter = 5;

    vm::Image* blocker = nullptr;
    vm::Image* panel = nullptr;
    vm::Label* title = nullptr;
    vm::Label* message = nullptr;
    vm::Label* countdown = nullptr;
    vm::Button* retryButton = nullptr;
    vm::Button* backButton = nullptr;

    void Update() override;

private:
    void Show();
    float sendingFor_ = 0;
};
