/*
 * Keeps one current back action and a stack of those it displaced, and runs the current or the
 * default one when Escape goes down. Actions enter through Setup and leave through RemoveSetup,
 * both matching on target and method name. Overlays come in through BaseOverlay's hooks, which
 * lead to the calling thread's master.
 */
#include "ui_kit/AndroidBackButtonMaster.h"

#include "platform/Input.h"
#include "ui_kit/BaseOverlay.h"

AndroidBackButtonMaster::AndroidBackButtonMaster() { instance = this; }

AndroidBackButtonMaster::~AndroidBackButtonMaster() {
    // A newer master may already have taken the slot, and its registration must survive this one's
    // end.
    if (instance == this) instance = nullptr;
}

void AndroidBackButtonMaster::Setup(std::function<void()> call, const void* target, const std::string& method) {
    // Dropping the old entry first keeps a (target, method) pair from being stored twice. With A
    // current and B set, previous is [A]; setting A again erases it, pushes B and leaves [B].
    std::erase_if(previous, [&](const Action& a) { return a.Is(target, method); });
    // The same pair set again is replaced in place, so removing it cannot bring its outdated
    // function back.
    if (backButtonCallBack && !backButtonCallBack->Is(target, method)) previous.push_back(*backButtonCallBack);
    backButtonCallBack = Action{std::move(call), target, method};
}

void AndroidBackButtonMaster::RemoveSetup(const void* target, const std::string& method) {
    if (backButtonCallBack && backButtonCallBack->Is(target, method)) {
        backButtonCallBack.reset();
        if (!previous.empty()) {
            backButtonCallBack = std::move(previous.back());
            previous.pop_back();
        }
    } else {
        // A withdrawn action never comes back later.
        std::erase_if(previous, [&](const Action& a) { return a.Is(target, method); });
    }
}

void AndroidBackButtonMaster::SetDefaultAction(std::function<void()> call, const void* target,
                                               const std::string& method) {
    defaultAction = Action{std::move(call), target, method};
}

bool AndroidBackButtonMaster::IsCurrent(const void* target, const std::string& method) const {
    return backButtonCallBack && backButtonCallBack->Is(target, method);
}

// A current action holding an empty function counts as none here, so the default runs instead.
void AndroidBackButtonMaster::Back() {
    // A copy: the action may replace itself.
    if (backButtonCallBack && backButtonCallBack->call) {
        auto call = backButtonCallBack->call;
        call();
    } else if (defaultAction && defaultAction->call) {
        auto call = defaultAction->call;
        call();
    }
}

void AndroidBackButtonMaster::LateUpdate() {
    // Escape on a desktop, the back key on a phone: the window maps both to Escape.
    if (vm::Input::GetKeyDown(vm::KeyCode::Escape)) Back();
}

void AndroidBackButtonMaster::SetupBack(std::function<void()> call, const void* target, const std::string& method) {
    if (instance) instance->Setup(std::move(call), target, method);
}

void AndroidBackButtonMaster::RemoveBack(const void* target, const std::string& method) {
    if (instance) instance->RemoveSetup(target, method);
}

// The hooks are thread_local, so this must run on the thread whose overlays use them. The master
// is looked up at call time and may be created later.
void WireOverlayBackKey() {
    BaseOverlay::hooks.setBackAction = [](std::function<void()> action, const void* target, const char* method) {
        AndroidBackButtonMaster::SetupBack(std::move(action), target, method);
    };
    BaseOverlay::hooks.removeBackAction = [](const void* target, const char* method) {
        AndroidBackButtonMaster::RemoveBack(target, method);
    };
}
