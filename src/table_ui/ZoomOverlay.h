#pragma once
#include <string>

#include "platform/CallbackList.h"
#include "ui_kit/BaseOverlay.h"

class TouchMaster;
class BasicCardImage;
class IconHelp;

// The enlarged view of one card (a long press, or the zoom button of a question): its picture,
// what its effects do, and a wild button.
class ZoomOverlay : public BaseOverlay {
public:
    static inline thread_local ZoomOverlay* instance = nullptr;

    // Plugs itself into the touch interpreter's long press when one exists already.
    explicit ZoomOverlay(vm::Node* parent);
    ~ZoomOverlay() override;

    void ConnectTouch(TouchMaster* touch);

    void ZoomCard(BaseCard* b);
    void Cancel();
    void WildPressed();
    // Any touch on the enlarged card closes the view.
    void Clicked(BaseCard* b) override;


    bool blockZoom = false;
    vm::CallbackList<BaseCard*> CardZoomed;

    vm::Vec3 cardPos{-200, 0, 0};
    float scale = 2.6f;

    BaseCard* card = nullptr;
    IconHelp* iconHelp = nullptr;
    vm::Button* wildButton = nullptr;
    vm::Button* closeButton = nullptr;

private:
    BasicCardImage* picture_ = nullptr;
    vm::Node* pictureParent_ = nullptr;
    int pictureSibling_ = -1;
    vm::Vec3 pictureScale_{1, 1, 1};
    ICardMaster* master_ = nullptr;
    bool blockDrag_ = false;
    TouchMaster* touch_ = nullptr;
};
