#pragma once
#include <functional>
#include <string>
#include <vector>

#include "scoring/ScoringEffect.h"
#include "ui_kit/BaseOverlay.h"

// The menu of a card with several open choices: one button per effect.
class MultipleEffectOverlay : public BaseOverlay {
public:
    static inline thread_local MultipleEffectOverlay* instance = nullptr;

    explicit MultipleEffectOverlay(vm::Node* parent);
    ~MultipleEffectOverlay() override;

    // callBack(i): the player picked effects[i].
    void SetupOverlay(std::function<void(int)> callBack, const std::vector<ScoringEffectPtr>& effects,
                      std::function<void()> cancel, BaseCard* b);
    void ButtonPressed(int button);
    void Cancel();

    // The symbol line of one effect as the buttons show it.
    static std::string EffectLine(const ScoringEffect& e);

    vm::Vec3 cardPos{-330, 20, 0};
    float scale = 2.0f;
    static constexpr int MaxButtons = 6;

    std::vector<vm::Button*> buttons;
    vm::Button* cancelButton = nullptr;

private:
    void Close();
    Held card_;
    int shown_ = 0;
    std::function<void(int)> callBack_;
    std::function<void()> cancel_;
};
