#pragma once
#include <functional>
#include <memory>
#include <string>

namespace vm {

// Takes a screenshot of the game and offers it for sharing through a share button.
class ScreenShare {
public:
    virtual ~ScreenShare() = default;

    // The process-wide package; the local one unless a platform installs another.
    static ScreenShare& Get();
    static void Install(std::unique_ptr<ScreenShare> package);

    // Takes the screenshot of the last drawn frame; false when there is nothing to take it from.
    virtual bool TakeScreenshot() = 0;
    virtual void ShowShareButton() = 0;
    virtual void HideShareButton() = 0;
    virtual bool shareButtonVisible() const = 0;
    const std::string& lastScreenshot() const { return last_; }
    // Called once the player has pressed the share button (the screen may confirm it).
    std::function<void()> onShared;

protected:
    std::string last_;  // full path of the last screenshot
};

}  // namespace vm
