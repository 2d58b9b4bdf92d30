#pragma once
#include <functional>
#include <vector>

#include "ui_kit/BaseOverlay.h"

namespace vm {
class ScrollView;
}

// Picks one card of the seat's discard pile or hand to take out of the game.
class TrashOverlay : public BaseOverlay {
public:
    static inline thread_local TrashOverlay* instance = nullptr;

    explicit TrashOverlay(vm::Node* parent);
    ~TrashOverlay() override;

    // other: the candidates, in the order shown. With none the overlay reports a cancel at once.
    void SetupOverlay(std::function<void(BaseCard*)> callBack, std::function<void()> cancel, BaseCard* main,
                      const std::vector<BaseCard*>& other);
    void Confirm();
    void Cancel();
    void Clicked(BaseCard* b) override;

    vm::Vec3 mainPos{-520, 40, 0};
    float mainScale = 2.0f;
    float candidateScale = 1.3f;
    int columns = 5;
    vm::Vec2 cell{170, 240};  // grid step of the candidates inside the view

    vm::ScrollView* view = nullptr;
    vm::Button* confirmButton = nullptr;
    vm::Button* cancelButton = nullptr;

protected:
    void SetConfirmEnabled(bool on) override;

private:
    void Close();
    bool IsCandidate(const BaseCard* b) const;
    Held main_;
    std::vector<Held> candidates_;
    std::function<void(BaseCard*)> callBack_;
    std::function<void()> cancel_;
};
