#pragma once
#include "support/TableWorld.h"
#include <optional>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cards/BaseCard.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "cards/BasicCardImage.h"
#include "cards/CardAnimation.h"
#include "table_ui/DragMaster.h"
#include "cards/HandHolder.h"
#include "cards/ICardMaster.h"
#include "table_ui/TouchMaster.h"

// A card owner that records what reached it. With `other` set, a drag click moves the card to the
// other owner's row, as the hand and the play area do.
struct RecordingMaster : ICardMaster {
    HandHolder* row = nullptr;
    RecordingMaster* other = nullptr;
    std::vector<BaseCard*> clicks;
    std::vector<BaseCard*> dragClicks;
    std::vector<double> dragClickTimes;

    void Clicked(BaseCard* b) override { clicks.push_back(b); }
    void DragClick(BaseCard* b) override {
        dragClicks.push_back(b);
        dragClickTimes.push_back(vm::Time::frameTime);
        if (!other || !row) return;
        row->RemoveCard(b);
        b->cardMas = other;
        other->row->AddCard(b);
    }
};

// A small table: a hand row low on the screen, a play-area row above it, the touch interpreter and
// the drag handler, and cards made on demand.
class TableUiTest : public ::testing::Test {
protected:
    static constexpr vm::Vec3 HandPos{960, 150, 0};
    static constexpr vm::Vec3 PlayPos{960, 500, 0};

    void SetUp() override {
        world.emplace();
        // A real scene, so the platform's controls get the pointer as they do on the table.
        vm::SceneManager::Register("TableUiTest", [](vm::Scene&) {});
        vm::SceneManager::LoadScene("TableUiTest");
        root = vm::SceneManager::Active()->root();
        hand = root->AddChild<HandHolder>("Hand");
        hand->localPosition = HandPos;
        hand->size = {800, 180};
        hand->cardWidth = 120;
        hand->clickOnDragPastThreshold = true;
        play = root->AddChild<HandHolder>("Play");
        play->localPosition = PlayPos;
        play->size = {800, 180};
        play->cardWidth = 120;
        play->clickOnDragPastThreshold = true;
        handMaster.row = hand;
        handMaster.other = &playMaster;
        playMaster.row = play;
        playMaster.other = &handMaster;
        drag = std::make_unique<DragMaster>();
        drag->thresholdCheck = 150;
        touch = std::make_unique<TouchMaster>();
        touch->dragThreshold = 12;
        touch->zoomCard = [this](BaseCard* b) {
            zoomed.push_back(b);
            b->blockDrag = true;
            touch->EatNextUpClick();
        };
        HandHolder::playShiftingSound = [this] { ++shiftSounds; };
    }

    void TearDown() override {
        HandHolder::playShiftingSound = nullptr;
        touch.reset();
        drag.reset();
        world.reset();
    }

    BaseCard* MakeCard(const std::string& letter, vm::Node* parent = nullptr) {
        auto* c = (parent ? parent : root)->AddChild<BaseCard>();
        c->letter = letter;
        c->name = "Card " + letter;
        c->SetCardImage(c->AddChild<BasicCardImage>());
        c->ShowFace(true);
        c->cardAnimation->spd = 10;
        return c;
    }

    BaseCard* HandCard(const std::string& letter) {
        BaseCard* c = MakeCard(letter);
        c->SetPosition(HandPos);
        c->cardMas = &handMaster;
        hand->AddCard(c);
        return c;
    }

    void Settle(int frames = 120) { vm::Engine::Get().Step(frames); }

    vm::Node* root = nullptr;
    HandHolder* hand = nullptr;
    HandHolder* play = nullptr;
    RecordingMaster handMaster;
    RecordingMaster playMaster;
    std::unique_ptr<DragMaster> drag;
    std::unique_ptr<TouchMaster> touch;
    std::vector<BaseCard*> zoomed;
    int shiftSounds = 0;
    std::optional<TableWorld> world;
};

// Drives the pointer as the mouse or as the first touch; each call is one frame.
struct Pointer {
    bool useTouch = false;
    vm::Vec2 at;
    // A finger also reported as the mouse, as a desktop platform may do.
    bool alsoMouse = false;

    void Set(vm::Vec2 p, bool down) {
        at = p;
        if (useTouch) vm::Input::SetTouch(0, p, down);
        if (!useTouch || alsoMouse) vm::Input::SetMouse(p, down);
    }
    void Press(vm::Vec2 p) { Frame(p, true); }
    void Move(vm::Vec2 p) { Frame(p, true); }
    void Hold(int frames) {
        for (int i = 0; i < frames; ++i) Frame(at, true);
    }
    // The release frame, then one idle frame: a finger's end is reported for a frame before it is gone.
    void Release() { Release(at); }
    void Release(vm::Vec2 p) {
        Frame(p, false);
        vm::Engine::Get().Step(1);
    }
    // Moves in small steps, one frame each.
    void Glide(vm::Vec2 to, int steps) {
        vm::Vec2 from = at;
        for (int i = 1; i <= steps; ++i) Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    }
    void Tap(vm::Vec2 p) {
        Press(p);
        Release(p);
    }
    void Frame(vm::Vec2 p, bool down) {
        Set(p, down);
        vm::Engine::Get().Step(1);
    }
};
