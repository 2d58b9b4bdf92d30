/*
 * Turns mouse button 0 and the first touch of the frame into card gestures. LateUpdate tries its
 * modes in a fixed order: a swallowed frame, a swallowed release, touch-anywhere, targeting, and
 * last Normal, which handles clicks, drags and long presses. A drag is armed by Arm, promoted by
 * Normal in a later frame, moved by the two Continue methods and handed to DragMaster by
 * FinishDrag. What lies under the pointer is read from the hit list, whose front entry usually
 * decides.
 */
#include "table_ui/TouchMaster.h"

#include <utility>

#include "cards/BaseCard.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "cards/BasicCardImage.h"
#include "table_ui/DragMaster.h"
#include "cards/ICardMaster.h"
#include "cards/IDraggable.h"

using vm::Input;
using vm::TouchPhase;
using vm::Vec2;
using vm::Vec3;

namespace {
// This frame's first touch, if any.
struct FirstTouch {
    bool exists = false;
    vm::Touch t;
    bool Began() const { return exists && t.phase == TouchPhase::Began; }
    // A canceled touch counts as an end, so an interrupted finger also lets go of its drag.
    bool Ended() const { return exists && (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled); }
    bool Held() const { return exists && (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary); }
};

FirstTouch ReadTouch() {
    FirstTouch f;
    if (Input::touchCount() > 0) {
        f.exists = true;
        f.t = Input::GetTouch(0);
    }
    return f;
}

// The release frame counts as active too, so a finger mirrored as the mouse is not taken for a
// touch on its own in its last frame.
bool MouseActive() { return Input::GetMouseButton(0) || Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0); }

// Looks at the node and one level up: a hit on a card's direct child counts as the card, a deeper
// one does not.
template <class T>
T* OnSelfOrParent(vm::Node* n) {
    if (!n) return nullptr;
    if (auto* t = dynamic_cast<T*>(n)) return t;
    return dynamic_cast<T*>(n->parent());
}
}  // namespace

TouchMaster::TouchMaster(vm::Node* r) : root(r) {
    instance = this;
    ITableTouch::instance = this;
}

// Clears just the pointers that still name this object, so an interpreter made later stays
// registered.
TouchMaster::~TouchMaster() {
    if (instance == this) instance = nullptr;
    if (ITableTouch::instance == this) ITableTouch::instance = nullptr;
}

// Without a root the active scene is asked on each call, so hit tests follow a change of scene.
vm::Node* TouchMaster::HitRoot() const {
    if (root) return root;
    vm::Scene* s = vm::SceneManager::Active();
    return s ? s->root() : nullptr;
}

std::vector<vm::HitResult> TouchMaster::Hits(Vec2 at) const {
    vm::Node* r = HitRoot();
    if (!r) return {};
    return vm::HitTest(*r, at);
}

BasicCardImage* TouchMaster::CardUnder(const std::vector<vm::HitResult>& hits) {
    return hits.empty() ? nullptr : OnSelfOrParent<BasicCardImage>(hits.front().node);
}

IDraggable* TouchMaster::DraggableUnder(const std::vector<vm::HitResult>& hits) {
    return hits.empty() ? nullptr : OnSelfOrParent<IDraggable>(hits.front().node);
}

// False for an empty hit list as well, so callers still have to check that CardUnder found a card.
bool TouchMaster::OverNonCards(const std::vector<vm::HitResult>& hits) {
    return !hits.empty() && !OnSelfOrParent<IDraggable>(hits.front().node);
}

bool TouchMaster::OverButton(const std::vector<vm::HitResult>& hits) {
    return !hits.empty() && dynamic_cast<vm::Button*>(hits.front().node) != nullptr;
}

// ---- modes ----

void TouchMaster::TargetingSetup(const std::vector<BasicCardImage*>& targets,
                                 std::function<void(BasicCardImage*)> callback) {
    // An empty list changes nothing: targeting that already runs keeps its cards and its callback.
    if (targets.empty()) {
        vm::Log::Info("No Targets");
        return;
    }
    // The old outlines go off before the list is overwritten, because afterwards nothing here
    // would know which cards to clear. The replaced callback is dropped without a call.
    if (targeting)
        for (BasicCardImage* c : targetCards) c->SetOutline(false);
    targetCards = targets;
    targetCallBack = std::move(callback);
    targeting = true;
    for (BasicCardImage* c : targetCards) c->SetOutline(true);
}

void TouchMaster::CancelTargeting() {
    for (BasicCardImage* c : targetCards) c->SetOutline(false);
    targeting = false;
    targetCards.clear();
    targetCallBack = nullptr;
}

void TouchMaster::TouchAnywhere(std::function<void()> callback) {
    if (touchAnywhereCallBack) {
        vm::Log::Info("Touch Master: Touch Anywhere is triggered while somthing else was using it");
        // The slot is emptied before the waiting callback runs, so a nested TouchAnywhere does not
        // start that same callback again.
        auto waiting = std::exchange(touchAnywhereCallBack, nullptr);
        waiting();
    }
    touchAnywhereCallBack = std::move(callback);
    touchAnywhere = true;
}

void TouchMaster::ClearDrag() {
    if (!dragging) return;
    dragging = false;
    // The pointer is still down: its release ends the cut-off drag and must not click what lies under it.
    eatUpClick = true;
    // Without a card there is nothing for DragMaster to put down; only the flags are reset.
    if (!draggingCard) {
        mouseDrag = touchDrag = false;
        return;
    }
    FirstTouch f = ReadTouch();
    FinishDrag(f.exists ? Vec3(f.t.position) : Vec3(Input::mousePosition()));
}

void TouchMaster::FinishDrag(Vec3 at) {
    dragging = false;
    mouseDrag = touchDrag = false;
    // The drag state is cleared before DragMaster is called, so a ClearDrag from inside that call
    // returns at once and does not finish the drag twice.
    IDraggable* d = std::exchange(draggingCard, nullptr);
    if (d && DragMaster::instance()) DragMaster::instance()->FinishDrag(d, dragStartPos, at);
}

// Unlike CardUnder this walks the whole hit list, skipping nodes that are no card, and lets the
// frontmost card decide. If that card is no target the method returns and targeting stays on; a
// target lying behind it is not chosen.
void TouchMaster::TargetCheck(Vec2 at) {
    for (const vm::HitResult& h : Hits(at)) {
        BasicCardImage* img = OnSelfOrParent<BasicCardImage>(h.node);
        if (!img) continue;
        bool isTarget = false;
        for (BasicCardImage* t : targetCards) isTarget = isTarget || t == img;
        if (!isTarget) return;
        // Targeting is fully closed before the callback runs, so the callback can set up the next
        // choice with TargetingSetup and keep it.
        for (BasicCardImage* t : targetCards) t->SetOutline(false);
        targeting = false;
        targetCards.clear();
        auto cb = std::exchange(targetCallBack, nullptr);
        if (cb)
            cb(img);
        else
            vm::Log::Info("No Targeting CallBack");
        return;
    }
}

// The card under the pointer must be the one that was pressed and must not be dragged, so sliding
// from one card to another while holding does not zoom the second.
void TouchMaster::LongPressCheck(Vec2 at) {
    BasicCardImage* img = CardUnder(Hits(at));
    if (!img || !longCard || img->cardMaster != longCard || img->dragging) return;
    if (zoomCard) zoomCard(longCard);
}

// Only remembers the card and the press point. The card is not told of a drag until Normal sees
// the pointer travel past dragThreshold.
void TouchMaster::Arm(Vec2 at) {
    IDraggable* d = DraggableUnder(Hits(at));
    if (!d || !d->GetCardMaster() || !d->CanDrag()) return;
    draggingCard = d;
    dragCheck = true;
    dragStartPos = Vec3(at);
}

// ---- the frame ----

void TouchMaster::LateUpdate() {
    // Skips one whole frame and is then used up, whether or not that frame held any input.
    if (eatClick) {
        eatClick = false;
        return;
    }
    const FirstTouch touch = ReadTouch();
    const bool released = Input::GetMouseButtonUp(0) || touch.Ended();

    // Stays set until a release arrives. Frames before it fall through to the modes below, so a
    // drag can still be running when the release comes.
    if (eatUpClick && released) {
        eatUpClick = false;
        // A drag still running is let go where it is, so its card is not left stuck to the pointer.
        if (dragging && draggingCard) FinishDrag(touch.exists ? Vec3(touch.t.position) : Vec3(Input::mousePosition()));
        dragging = mouseDrag = touchDrag = false;
        draggingCard = nullptr;
        return;
    }
    if (touchAnywhere) {
        if (released) {
            touchAnywhere = false;
            // Flag and callback are cleared before the call, so a callback may ask for the next
            // tap through TouchAnywhere.
            auto cb = std::exchange(touchAnywhereCallBack, nullptr);
            if (cb) cb();
        }
        return;
    }
    if (targeting) {
        const bool mouseUp = Input::GetMouseButtonUp(0);
        if (mouseUp) TargetCheck(Input::mousePosition());
        // The same lift of a finger can also arrive as a mouse release; it is checked once.
        if (targeting && touch.Ended() && !mouseUp) TargetCheck(touch.t.position);
        return;
    }
    Normal();
}

void TouchMaster::ContinueMouseDrag() {
    const Vec3 at = Input::mousePosition();
    // The card is moved before the release is checked, so DragMaster gets the last position too.
    // The drag also ends when CanDrag turns false while the button is down.
    if (DragMaster::instance()) DragMaster::instance()->DragCard(draggingCard, dragStartPos, at);
    if (!(Input::GetMouseButton(0) && draggingCard && draggingCard->CanDrag())) FinishDrag(at);
}

void TouchMaster::ContinueTouchDrag() {
    if (Input::touchCount() == 0) {
        // With no touch left there is no position to read, so the drag ends at the centre of the
        // screen.
        FinishDrag(Vec3(static_cast<float>(vm::Screen::width) / 2, static_cast<float>(vm::Screen::height) / 2));
        return;
    }
    const vm::Touch t = Input::GetTouch(0);
    if (DragMaster::instance()) DragMaster::instance()->DragCard(draggingCard, dragStartPos, t.position);
    const bool live = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    if (!(live && draggingCard && draggingCard->CanDrag())) FinishDrag(t.position);
}

void TouchMaster::Normal() {
    // On a desktop the right button zooms a card at once, as a long press does on a phone.
    if (const std::optional<Vec2> right = Input::secondaryClick(); right && !dragging && zoomCard)
        if (BasicCardImage* img = CardUnder(Hits(*right)); img && img->cardMaster) {
            zoomCard(img->cardMaster);
            return;
        }
    const Vec2 mouse = Input::mousePosition();
    const bool mDown = Input::GetMouseButtonDown(0);
    const bool mHeld = Input::GetMouseButton(0);
    const bool mUp = Input::GetMouseButtonUp(0);
    const FirstTouch touch = ReadTouch();
    // A finger also reported as the mouse (the platform may do both) is handled by the mouse path.
    const bool touchAlone = touch.exists && !MouseActive();

    // A running drag.
    if (dragging) {
        if (!draggingCard) {
            dragging = mouseDrag = touchDrag = false;
        } else if (mouseDrag) {
            ContinueMouseDrag();
        } else if (touchDrag) {
            ContinueTouchDrag();
        } else {
            // A drag that belongs to neither pointer has nothing to move it, so it is finished
            // where the pointer is.
            FinishDrag(touch.exists ? Vec3(touch.t.position) : Vec3(mouse));
        }
        // The countdown is refilled in each drag frame, so a slow drag never adds up to a long
        // press. The return below also covers the frame in which the drag ends, so its release
        // clicks nothing.
        currentLongTime = longTime;
        return;
    }

    // Promote an armed drag once the pointer has travelled far enough.
    if (dragCheck && draggingCard) {
        // The comparison is strict: with the default threshold of 12, a travel of exactly 12
        // leaves the drag armed and 13 starts it.
        if (mHeld && Vec3::Distance(Vec3(mouse), dragStartPos) > dragThreshold && draggingCard->CanDrag()) {
            draggingCard->StartDrag();
            dragging = true;
            mouseDrag = true;
            dragCheck = false;
        } else if (mUp) {
            // draggingCard keeps its value here; with dragCheck and dragging both false it has no
            // effect until Arm sets it again.
            dragCheck = false;
        }
    }
    if (dragCheck && draggingCard && touchAlone) {
        if (touch.Held() && Vec3::Distance(Vec3(touch.t.position), dragStartPos) > dragThreshold) {
            draggingCard->StartDrag();
            dragging = true;
            touchDrag = true;
            dragCheck = false;
        } else if (touch.Ended()) {
            dragCheck = false;
        }
    }

    // Press and release by mouse: the long-press card, the click.
    if (mDown || mUp) {
        const auto hits = Hits(mouse);
        if (!OverNonCards(hits) && !OverButton(hits)) {
            if (BasicCardImage* img = CardUnder(hits)) {
                if (mDown) {
                    // The press fixes which card a long press may zoom and restarts its countdown.
                    longCard = img->cardMaster;
                    currentLongTime = longTime;
                }
                if (mUp && !dragging && img->cardMaster && img->cardMaster->cardMas)
                    img->cardMaster->cardMas->Clicked(img->cardMaster);
            }
        }
    }
    // The same for a finger on its own: a tap clicks like a mouse click.
    if (touchAlone && (touch.Began() || touch.Ended())) {
        const auto hits = Hits(touch.t.position);
        if (!OverNonCards(hits) && !OverButton(hits)) {
            if (BasicCardImage* img = CardUnder(hits)) {
                if (touch.Began()) {
                    longCard = img->cardMaster;
                    currentLongTime = longTime;
                }
                if (touch.Ended() && !dragging && img->cardMaster && img->cardMaster->cardMas)
                    img->cardMaster->cardMas->Clicked(img->cardMaster);
            }
        }
    }

    // Arm a drag on the card pressed.
    if (touch.Began() && !mouseDrag) {
        // Arming comes after the promotion above, so a drag starts in the frame after the press at
        // the earliest.
        const auto hits = Hits(touch.t.position);
        if (!OverNonCards(hits) && !OverButton(hits)) Arm(touch.t.position);
    }
    if (mDown && !touchDrag) {
        const auto hits = Hits(mouse);
        if (!OverNonCards(hits) && !OverButton(hits)) Arm(mouse);
    }

    const float dt = static_cast<float>(vm::Time::deltaTime);
    // Long press by mouse.
    if (mHeld) {
        if (!OverNonCards(Hits(mouse))) {
            // At 0.1 seconds a frame, 0.65 falls to -0.05 after seven held frames, and the eighth
            // runs the check.
            if (currentLongTime <= 0) {
                LongPressCheck(mouse);
                currentLongTime = longTime;
                // With longCard empty LongPressCheck returns early, so holding on does not zoom
                // again until a new press names a card.
                longCard = nullptr;
            } else {
                currentLongTime -= dt;
            }
        }
        // Returning here keeps a finger that is also reported as the mouse from being counted down
        // twice in one frame.
        return;
    }
    // Long press by touch.
    if (touch.Held() && !OverNonCards(Hits(touch.t.position))) {
        if (currentLongTime <= 0) {
            LongPressCheck(touch.t.position);
            currentLongTime = longTime;
            longCard = nullptr;
        } else {
            currentLongTime -= dt;
        }
        return;
    }
    currentLongTime = longTime;
}
