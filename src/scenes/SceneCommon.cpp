/*
 * Shared set-up that scene builders call before adding their own parts: sound, per-scene helpers,
 * back-key wiring and the backdrop.
 */
#include "scenes/SceneCommon.h"

#include "ui_kit/AndroidBackButtonMaster.h"
#include "menus/GameSound.h"
#include "ui_kit/MenuStyle.h"
#include "menus/SetFrameRate.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Scene.h"

namespace SceneCommon {

void Start(vm::Scene& scene, bool makeParts) {
    GameSound::Start();
    if (makeParts) {
        scene.Make<SetFrameRate>();
        scene.Make<AndroidBackButtonMaster>();
    }
    // Runs on both paths, after the back-button master is made, so a second call can rejoin the
    // hooks without making duplicate parts.
    WireOverlayBackKey();
}

void Backdrop(vm::Node* root) {
    float w = static_cast<float>(vm::Screen::width), h = static_cast<float>(vm::Screen::height);
    auto* background = root->AddChild<vm::Image>("Background");
    background->size = {w, h};
    background->localPosition = {w / 2, h / 2, 0};
    background->color = MenuStyle::leather;
    auto* frame = root->AddChild<vm::Image>("Frame");
    frame->size = {w - 60, h - 60};
    frame->localPosition = {w / 2, h / 2, 0};
    // A fully transparent fill leaves just the outline, 30 units in from each window edge.
    frame->color = {0, 0, 0, 0};
    frame->outline = 3;
    frame->outlineColor = {150, 116, 84, 255};
}

}  // namespace SceneCommon
