/*
 * Saves the window's picture under a time-stamped name and offers a button that opens the latest
 * one. `TakeScreenshot` records the path in `last_` only once the file is in place, and the
 * button's handler reads it when clicked. The button belongs to the scene it was made in, so it is
 * looked up through `shareButton`, which checks the scene first.
 */
#include "platform/LocalScreenShare.h"

#include <chrono>
#include <ctime>
#include <filesystem>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/SystemBrowser.h"

namespace vm {

bool LocalScreenShare::TakeScreenshot() {
    Renderer* r = Renderer::Current();
    if (!r) {
        Log::Warning("no screenshot without a window");
        return false;
    }
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char name[64];
    std::strftime(name, sizeof name, "/Screenshots/Vellumark-%Y%m%d-%H%M%S.png", &tm);
    auto path = Files::Resolve(name);
    if (!path) return false;
    // Written beside its place and renamed into it, so a half-written picture never shows up there.
    std::filesystem::path part = *path;
    // Appends to the file name, giving "x.png.part"; `/=` would make a path below it.
    part += ".part";
    if (!r->Screenshot(part)) return false;
    std::error_code ec;
    std::filesystem::rename(part, *path, ec);
    if (ec) {
        // Logged before the removal, which overwrites `ec`.
        Log::Warning("screenshot not saved: " + ec.message());
        std::filesystem::remove(part, ec);
        return false;
    }
    last_ = path->string();
    Log::Info("screenshot saved to " + last_);
    return true;
}

Button* LocalScreenShare::shareButton() const {
    Scene* s = SceneManager::Active();
    // The token is compared because `button_` still holds its old address after its scene has
    // gone.
    return button_ && s && s->token() == sceneToken_ ? button_ : nullptr;
}

bool LocalScreenShare::shareButtonVisible() const {
    Button* b = shareButton();
    return b && b->activeInHierarchy();
}

void LocalScreenShare::ShowShareButton() {
    Scene* s = SceneManager::Active();
    if (!s) return;
    if (!shareButton()) {
        button_ = s->root()->AddChild<Button>("ShareButton", "Share");
        button_->size = {220, 90};
        // The offsets are half the button's size plus 30: 110 + 30 and 45 + 30.
        button_->localPosition = {static_cast<float>(s->root()->size.x) - 140, static_cast<float>(s->root()->size.y) - 75, 0};
        sceneToken_ = s->token();
        // Added only when the button is created, so showing it again does not stack handlers.
        button_->onClick.Add([this] {
            if (last_.empty()) return;
            SystemBrowser::Open("file://" + last_);
            if (onShared) onShared();
        });
    }
    button_->SetAsLastSibling();
    button_->SetActive(true);
}

void LocalScreenShare::HideShareButton() {
    if (Button* b = shareButton()) b->SetActive(false);
}

}  // namespace vm
