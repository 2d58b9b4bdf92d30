#pragma once
#include <functional>
#include <string>

#include "game/TablePresentation.h"
#include "ui_kit/BaseOverlay.h"

// Asks the player a yes/no question, optionally about a card, and reports the answer. A question
// without a card uses the smaller text-only panel.
class ConfirmOverlay : public BaseOverlay, public IConfirmPrompt {
public:
    static inline thread_local ConfirmOverlay* instance = nullptr;

    explicit ConfirmOverlay(vm::Node* tableRoot);
    ~ConfirmOverlay() override;

    // Shows the question; `cancelCall` and `b` may be empty.
    void SetupConfirm(std::function<void()> confirmCall, std::function<void()> cancelCall, const std::string& topText,
                      BaseCard* b = nullptr) override;
    void Confirm();
    void Cancel();
    // The enlarged view of the card asked about.
    void ZoomCard();

    vm::Vec3 cardPos{0, 20, 0};
    float cardScale = 2.0f;

    vm::Label* topText = nullptr;  // main panel's question
    // The answers, shared by both panels.
    vm::Button* confirmButton = nullptr;
    vm::Button* cancelButton = nullptr;
    vm::Button* zoomButton = nullptr;
    // The text-only panel.
    vm::Image* textParent = nullptr;
    vm::Label* otherTopText = nullptr;

    BaseCard* card = nullptr;

private:
    void Close();
    Held held_;
    std::function<void()> confirmCall_;
    std::function<void()> cancelCall_;
};
