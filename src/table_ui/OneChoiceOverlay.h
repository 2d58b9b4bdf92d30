/*
 * Declares an overlay that takes a card, a text and two callbacks in SetupOverlay and offers
 * Confirm and Cancel as the two answers.
 */
#pragma once
#include <functional>
#include <string>

#include "ui_kit/BaseOverlay.h"

// A yes-or-back question about one card (sacrifices): the card, a help text, one confirm button.
class OneChoiceOverlay : public BaseOverlay {
public:
    static inline thread_local OneChoiceOverlay* instance = nullptr;

    explicit OneChoiceOverlay(vm::Node* parent);
    ~OneChoiceOverlay() override;

    // The parameter helpText hides the label of the same name, so the body has to write
    // this->helpText to reach the label.
    void SetupOverlay(std::function<void()> confirm, std::function<void()> cancel, BaseCard* card,
                      const std::string& helpText);
    void Confirm();
    void Cancel();

    vm::Vec3 cardPos{0, 60, 0};
    float scale = 2.0f;

    vm::Label* helpText = nullptr;
    vm::Button* confirmButton = nullptr;
    vm::Button* cancelButton = nullptr;

private:
    void Close();
    Held card_;
    std::function<void()> confirm_;
    std::function<void()> cancel_;
};
