#pragma once
#include <functional>
#include <string>

#include "platform/Behaviour.h"

namespace vm {
class Label;
}

// The table's one-line prompt. Besides what callers set, it tells a player who must decide during
// scoring what to do, for as long as a decision is open.
class PromptTextMaster : public vm::Behaviour {
public:
    static inline thread_local PromptTextMaster* instance = nullptr;
    explicit PromptTextMaster(vm::Label* label);
    ~PromptTextMaster() override;

    void SetPromptText(const std::string& text);
    void ClearText();
    const std::string& Text() const;

    // True while the seat at play has scoring decisions left; the scene joins it to the choices.
    std::function<bool()> decisionsOpen;
    std::string decisionsText = "Tap a highlighted card to choose its effect, then press the phase button";
    void Update() override;

private:
    vm::Label* label_;
    bool guiding_ = false;
};
