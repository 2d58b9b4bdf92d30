#pragma once
#include <vector>

#include "persistence/CardEffectEnum.h"
#include "platform/Behaviour.h"
#include "platform/Image.h"

// A picture that heads for its end point at `speed` units a second and goes when it is there.
class FlyingImage : public vm::Image {
public:
    explicit FlyingImage(std::string picture) : vm::Image("FlyingImage", std::move(picture)) { raycastTarget = false; }
    vm::Vec3 end;
    float speed = 1400;
    // One frame's move; true once it has arrived (closer than 0.5).
    bool Step(float dt);
};

// Gains fly as gold symbols from the card that gave them to the counter that counts them.
class FloatingMoneyUI : public vm::Behaviour {
public:
    static inline thread_local FloatingMoneyUI* instance = nullptr;
    explicit FloatingMoneyUI(vm::Node* layer);
    ~FloatingMoneyUI() override;

    FlyingImage* AddFlyingEffect(CardEffectEnum kind, vm::Vec3 from, vm::Vec3 to);
    void Update() override;

    float speed = 1400;
    vm::Vec2 symbolSize{56, 56};
    std::vector<FlyingImage*> flights;

private:
    vm::Node* layer_;
};
