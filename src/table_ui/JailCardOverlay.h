#pragma once
#include <functional>
#include <vector>

#include "ui_kit/BaseOverlay.h"

// Picks an offer-row card to jail or to discard; shows the card already in the seat's jail, which
// a new jailing replaces.
class JailCardOverlay : public BaseOverlay {
public:
    static inline thread_local JailCardOverlay* instance = nullptr;

    explicit JailCardOverlay(vm::Node* parent);
    ~JailCardOverlay() override;

    // jailedCard may be null. confirmCall(true, card) jails, (false, card) discards.
    void SetupOverlay(BaseCard* mainCard, BaseCard* jailedCard, const std::vector<BaseCard*>& offerCards,
                      std::function<void(bool, BaseCard*)> confirmCall, std::function<void()> cancelCall);
    void Confirm(bool b);
    void Cancel();
    void Clicked(BaseCard* b) override;

    vm::Vec3 mainCardPos{-380, 170, 0};
    float mainScale = 1.5f;
    std::vector<vm::Vec3> offerCardPos{{-540, -90, 0}, {-360, -90, 0}, {-180, -90, 0}, {0, -90, 0},
                                       {180, -90, 0},  {360, -90, 0},  {540, -90, 0}};
    float offerScale = 1.0f;
    vm::Vec3 jailedCardPos{380, 170, 0};

    vm::Button* confirmButton = nullptr;  // jail
    vm::Button* discardButton = nullptr;
    vm::Button* cancelButton = nullptr;
    vm::Label* discardOldText = nullptr;

protected:
    void SetConfirmEnabled(bool on) override;

private:
    void Close();
    bool IsOffered(const BaseCard* b) const;
    Held main_;
    Held jailed_;
    std::vector<Held> offer_;
    std::function<void(bool, BaseCard*)> confirmCall_;
    std::function<void()> cancelCall_;
};
