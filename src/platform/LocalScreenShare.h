#pragma once
#include <cstdint>

#include "platform/ScreenShare.h"

namespace vm {

class Button;

// On a desktop the screenshot is saved as a PNG in the data folder ("/Screenshots/"); the share
// button, placed in the active scene's top right corner, opens that picture with the system's viewer.
class LocalScreenShare : public ScreenShare {
public:
    bool TakeScreenshot() override;
    void ShowShareButton() override;
    void HideShareButton() override;
    bool shareButtonVisible() const override;
    Button* shareButton() const;

private:
    Button* button_ = nullptr;
    uint64_t sceneToken_ = 0;  // the scene the button lives in; it goes with that scene
};

}  // namespace vm
