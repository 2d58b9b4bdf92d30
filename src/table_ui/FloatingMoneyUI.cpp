/*
 * Moves gold symbols in a straight line at constant speed and removes them on arrival.
 * AddFlyingEffect puts a symbol on the layer and in flights; Update steps each one by the frame's
 * time.
 */
#include "table_ui/FloatingMoneyUI.h"

#include <algorithm>
#include <cmath>

#include "platform/Time.h"
#include "table_ui/IconMaster.h"

bool FlyingImage::Step(float dt) {
    vm::Vec3 at = position();
    vm::Vec3 d = end - at;
    const float dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (dist < 0.5f) return true;
    const float move = speed * dt;
    // A step that would overshoot ends exactly on the target: at 1400 a second a frame of 0.02 s
    // covers 28, so a symbol 20 away lands.
    if (move >= dist) {
        SetPosition(end);
        return true;
    }
    SetPosition(at + d * (move / dist));
    return false;
}

FloatingMoneyUI::FloatingMoneyUI(vm::Node* layer) : layer_(layer) { instance = this; }

FloatingMoneyUI::~FloatingMoneyUI() {
    if (instance == this) instance = nullptr;
}

FlyingImage* FloatingMoneyUI::AddFlyingEffect(CardEffectEnum kind, vm::Vec3 from, vm::Vec3 to) {
    auto* f = layer_->AddChild<FlyingImage>(IconMaster::Current().GoldVersion(kind));
    f->size = symbolSize;
    f->speed = speed;
    f->SetPosition(from);
    f->end = to;
    if (f->picture.empty()) f->color = vm::Color{215, 169, 54, 255};
    flights.push_back(f);
    return f;
}

void FloatingMoneyUI::Update() {
    const float dt = static_cast<float>(vm::Time::deltaTime);
    std::erase_if(flights, [dt](FlyingImage* f) {
        if (!f->Step(dt)) return false;
        // Destroyed and dropped from flights in one go, so no later frame steps a symbol that is
        // gone.
        vm::Node::Destroy(f);
        return true;
    });
}
