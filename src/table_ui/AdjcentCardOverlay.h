#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ui_kit/BaseOverlay.h"

// Picks one neighbour of a card in the word: the card to double, or in uncover mode the wild card
// to turn back.
class AdjcentCardOverlay : public BaseOverlay {
public:
    static inline thread_local AdjcentCardOverlay* instance = nullptr;

    explicit AdjcentCardOverlay(vm::Node* parent);
    ~AdjcentCardOverlay() override;

    // adjCards: the two neighbour slots, either may be null.
    void SetupOverlay(BaseCard* mainCard, const std::array<BaseCard*, 2>& adjCards, const std::string& text,
                      const std::string& helpText, std::function<void(BaseCard*)> confirmCallBack,
                      std::function<void()> cancelCallBack, bool uncover);
    void Confirm();
    void Cancel();
    void Clicked(BaseCard* b) override;

    // Layout: slot 0 the main card, slots 1 and 2 the neighbours; scale 0 the main card, 1 the others.
    std::vector<vm::Vec3> cardPos{{0, 40, 0}, {-300, 40, 0}, {300, 40, 0}};
    std::vector<float> cardScales{2.0f, 1.5f};

    vm::Label* helpText = nullptr;
    vm::Button* confirmButton = nullptr;
    vm::Button* cancelButton = nullptr;
    bool uncover = false;

protected:
    void SetConfirmEnabled(bool on) override;

private:
    void Close();
    bool IsCandidate(const BaseCard* b) const;
    Held main_;
    std::array<Held, 2> adj_{};
    std::function<void(BaseCard*)> confirmCallBack_;
    std::function<void()> cancelCallBack_;
};
