/*
 * Every gesture comes down to Frame, which sets the mouse and steps the engine once, so a tap or
 * drag is a fixed series of frames followed by idle ones that let the table react. The pointer's
 * last place is kept between calls, and idle frames hold it there, released. The named actions
 * first check that their target is showing, then go through the same taps and drags.
 */
#include "support/TableDriver.h"

#include <algorithm>
#include <functional>

#include "cards/BaseCard.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "ui_kit/BaseOverlay.h"
#include "cards/BasicCardImage.h"
#include "table_ui/ConfirmOverlay.h"
#include "table_ui/WildOverlayMaster.h"

void TableDriver::Frame(vm::Vec2 p, bool down) {
    at_ = p;
    vm::Input::SetMouse(p, down);
    vm::Engine::Get().Step(1);
}

void TableDriver::Settle(int frames) {
    for (int i = 0; i < frames; ++i) Frame(at_, false);
}

void TableDriver::Tap(vm::Vec2 p, int settleFrames) {
    ++taps;
    // The pointer arrives released, so the press on the next frame starts on the target and not as
    // a drag from its old place.
    Frame(p, false);
    Frame(p, true);
    Frame(p, false);
    Settle(settleFrames);
}

bool TableDriver::OnScreen(const vm::Node* n) { return n && n->activeInHierarchy(); }

bool TableDriver::TapNode(const vm::Node* n, int settleFrames) {
    if (!OnScreen(n)) return false;
    Tap(n->position().xy(), settleFrames);
    return true;
}

void TableDriver::Drag(vm::Vec2 from, vm::Vec2 to, int settleFrames) {
    ++taps;
    Frame(from, false);
    Frame(from, true);
    constexpr int steps = 12;
    // Twelve equal steps, the last landing exactly on `to` while still held: a 300-unit drag moves
    // 25 units a frame.
    for (int i = 1; i <= steps; ++i)
        Frame(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), true);
    Frame(to, false);
    Settle(settleFrames);
}

vm::Button* TableDriver::FindButton(const std::string& name) {
    vm::Scene* s = vm::SceneManager::Active();
    return s ? dynamic_cast<vm::Button*>(s->root()->Find(name)) : nullptr;
}

void TableDriver::SkipReplays() {
    if (vm::Button* skip = FindButton("ReplaySkipButton"); skip && OnScreen(skip)) TapNode(skip);
}

bool TableDriver::MakeWild(BaseCard* card, char letter) {
    if (!card || !OnScreen(card->wildButton) || !card->wildButton->interactable) return false;
    TapNode(card->wildButton);
    WildOverlayMaster* chooser = WildOverlayMaster::instance;
    if (!chooser || !chooser->Showing()) return false;
    // The match is exact, case included; with no such button the chooser stays open and the result
    // is false.
    for (vm::Button* b : chooser->letterButtons)
        if (b->Text() == std::string(1, letter)) return TapNode(b, 30);
    return false;
}

void TableDriver::DragToBuy(BaseCard* card) {
    const vm::Vec2 from = card->position().xy();
    Drag(from, from - vm::Vec2{0, 300});
}

bool TableDriver::AnswerYes() {
    ConfirmOverlay* q = ConfirmOverlay::instance;
    if (!q || !q->Showing()) return false;
    return TapNode(q->confirmButton, 30);
}

std::vector<BaseCard*> TableDriver::CardsIn(const BaseOverlay& overlay) {
    std::vector<BaseCard*> cards;
    std::function<void(vm::Node*)> walk = [&](vm::Node* n) {
        for (const auto& child : n->children()) {
            vm::Node* c = child.get();
            if (!c->activeInHierarchy()) continue;
            if (auto* card = dynamic_cast<BaseCard*>(c)) {
                cards.push_back(card);
                // A card's own children are not searched.
                continue;
            }
            walk(c);
        }
    };
    walk(overlay.panel);
    // Larger y is higher on screen: (5,10), (1,10), (0,4) come out as (1,10), (5,10), (0,4).
    std::stable_sort(cards.begin(), cards.end(), [](BaseCard* a, BaseCard* b) {
        const vm::Vec3 pa = a->position(), pb = b->position();
        if (pa.y != pb.y) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return cards;
}
