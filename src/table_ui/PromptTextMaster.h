#pragma once
#include <functional>
#include <string>

#include "platform/Behaviour.h"

namespace vm {
class Label;
}

// The table's one-line prompt. Besides what callers set, it tells a player who must decide during
// scoring what to do, for as long as a decision is open, and how to go on once all are made; a
// player facing an empty word how to begin, and a player with coins to spend how to buy.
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
    std::string decisionsText = "Tap a highlighted card to choose its effect, then press \"Scoring...\"";
    // True while the seat at play may lay out a word and has not begun; the hint shows only on an
    // otherwise empty line.
    std::function<bool()> wordEmpty;
    std::string emptyWordText = "Tap or drag cards from your hand into the play area to spell a word";
    // True while the seat at play is buying with coins left; the hint shows only on an otherwise
    // empty line.
    std::function<bool()> buying;
    std::string buyText = "Drag a highlighted card onto your discard pile to buy it, or press End Turn";
    // True while the seat at play has made every scoring decision and the word waits to be scored;
    // the hint shows only on an otherwise empty line.
    std::function<bool()> decided;
    std::string decidedText = "Press \"Scoring...\" to score your word, or Undo to take it back";
    void Update() override;

private:
    void Guide(const std::string& text);
    vm::Label* label_;
    bool guiding_ = false;
};
