#pragma once
#include <functional>
#include <vector>

#include "ui_kit/BaseOverlay.h"

// Shows the top cards of a draw pile face up; each confirm moves the picked card to the discard
// pile and the overlay stays open. Closing puts the rest back face down.
class RomanceOverlay : public BaseOverlay {
public:
    static inline thread_local RomanceOverlay* instance = nullptr;

    explicit RomanceOverlay(vm::Node* parent);
    ~RomanceOverlay() override;

    // callBack(true) when at least one card was discarded. With no card it reports false at once.
    void SetupOverlay(std::function<void(bool)> callBack, const std::vector<BaseCard*>& other);
    void Confirm();
    void Cancel();
    void Clicked(BaseCard* b) override;

    std::vector<vm::Vec3> cardPos{{-320, 40, 0}, {0, 40, 0}, {320, 40, 0}};
    float scale = 1.5f;

    bool used = false;
    std::vector<BaseCard*> cards;

    vm::Button* confirmButton = nullptr;
    vm::Button* cancelButton = nullptr;

protected:
    void SetConfirmEnabled(bool on) override;

private:
    std::vector<Held> held_;
    std::function<void(bool)> callBack_;
};
