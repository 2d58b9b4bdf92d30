#pragma once
#include <functional>
#include <vector>

#include "game/TablePresentation.h"
#include "platform/Behaviour.h"
#include "platform/Node.h"
#include "platform/Vec.h"

class BaseCard;
class BasicCardImage;
class IDraggable;

// The table's one interpreter of pointer input (mouse button 0 and the first touch). Once a frame,
// after all other per-frame work, it turns them into card gestures: click, long press (the zoom
// view), drag (handed to DragMaster), targeting, touch-anywhere, and swallowing the press or
// release that closed an overlay. Cards never handle input themselves.
class TouchMaster : public vm::Behaviour, public ITableTouch {
public:
    static inline thread_local TouchMaster* instance = nullptr;

    // root: the tree hit-tested for cards; null means the active scene's root.
    explicit TouchMaster(vm::Node* root = nullptr);
    ~TouchMaster() override;

    vm::Node* root = nullptr;

    bool eatClick = false;
    bool eatUpClick = false;
    std::function<void(BasicCardImage*)> targetCallBack;
    std::vector<BasicCardImage*> targetCards;
    bool targeting = false;
    std::function<void()> touchAnywhereCallBack;
    bool touchAnywhere = false;
    bool dragging = false;
    float dragThreshold = 12;  // pointer travel that turns an armed drag into a drag (layout data)
    IDraggable* draggingCard = nullptr;
    vm::Vec3 dragStartPos;
    bool dragCheck = false;
    bool mouseDrag = false;
    bool touchDrag = false;
    float longTime = 0.65f;
    float currentLongTime = 0.65f;
    BaseCard* longCard = nullptr;

    // Opens the enlarged view of a card (the zoom overlay plugs in here). The view swallows the
    // release itself, as the real overlay does (EatNextUpClick).
    std::function<void(BaseCard*)> zoomCard;

    void EatNextClick() override { eatClick = true; }
    void EatNextUpClick() override { eatUpClick = true; }
    void TargetingSetup(const std::vector<BasicCardImage*>& targets,
                        std::function<void(BasicCardImage*)> callback) override;
    void CancelTargeting() override;
    void TouchAnywhere(std::function<void()> callback);
    void ClearDrag() override;

    void LateUpdate() override;

    // Hit-list helpers (front to back), public for the table's other input users.
    std::vector<vm::HitResult> Hits(vm::Vec2 at) const;
    static BasicCardImage* CardUnder(const std::vector<vm::HitResult>& hits);
    static IDraggable* DraggableUnder(const std::vector<vm::HitResult>& hits);
    static bool OverNonCards(const std::vector<vm::HitResult>& hits);
    static bool OverButton(const std::vector<vm::HitResult>& hits);

private:
    vm::Node* HitRoot() const;
    void Normal();
    // Continues a running drag; returns when it went on or finished.
    void ContinueMouseDrag();
    void ContinueTouchDrag();
    void FinishDrag(vm::Vec3 at);
    void TargetCheck(vm::Vec2 at);
    void LongPressCheck(vm::Vec2 at);
    void Arm(vm::Vec2 at);
};
