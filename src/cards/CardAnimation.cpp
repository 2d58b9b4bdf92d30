/*
 * Steps a card node and its picture towards their targets and calls back on arrival. Glides and
 * scaling store a target and callback, take a first step at once, and then continue from
 * FixedUpdate while their flag is set. The scoring lift and drop run as engine routines instead,
 * tracked by their ids. Requests made during a running move replace its target or callback rather
 * than queue behind it. CancelAnimation is the shared way out: it puts the running moves at their
 * end state and then calls their callbacks.
 */
#include "cards/CardAnimation.h"

#include <algorithm>
#include <utility>

#include "game/Game_Single.h"
#include "game/PresentationSpeed.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Time.h"
#include "cards/BasicCardImage.h"

using vm::Vec3;

namespace {
float StepTime() { return static_cast<float>(vm::Time::fixedDeltaTime); }
}  // namespace

CardAnimation::CardAnimation(vm::Node* obj) : cardObject(obj) {}

CardAnimation::~CardAnimation() = default;

vm::Vec3 CardAnimation::StandardScale() { return Game_Single::Card_Scale; }

// Searches just the direct children and takes the first picture found. The result is cached, so a
// picture swapped in later is not noticed unless card is updated too.
BasicCardImage* CardAnimation::Picture() {
    if (!card && cardObject)
        for (const auto& c : cardObject->children())
            if (auto* img = dynamic_cast<BasicCardImage*>(c.get())) {
                card = img;
                break;
            }
    return card;
}

bool CardAnimation::CardShown() const { return cardObject && cardObject->activeInHierarchy(); }

// A card without a picture counts as not dragged, so its node can still glide.
bool CardAnimation::PictureDragged() {
    BasicCardImage* p = Picture();
    return p && p->dragging;
}

// ---- card glide ----

void CardAnimation::MoveTo(Vec3 t, bool loc) { MoveTo(t, Callback{}, loc); }

void CardAnimation::MoveTo(Vec3 t, Callback callBack, bool loc) {
    if (PictureDragged()) return;
    // Target and space are stored before the check for a running glide, so a glide already under
    // way turns to the new target, in the new space, on its next step.
    target = t;
    local = loc;
    finishCall = std::move(callBack);
    StartGlide(true);
}

void CardAnimation::MoveTo(Vec3 t, SelfCallback callBack, bool loc) {
    if (PictureDragged()) return;
    target = t;
    local = loc;
    finishCallWithSelf = std::move(callBack);
    StartGlide(false);
}

void CardAnimation::StartGlide(bool plain) {
    if (moving || !cardObject) return;  // a running glide just heads for the new target
    // On a hidden card the plain form starts nothing and makes no call. The form with the
    // animation does start, and the next fixed step then finishes it through CancelAnimation.
    if (plain && !CardShown()) return;
    moving = true;
    if (Presentation::Instant()) {
        // Arrives at once: the step below finds it there and calls back.
        if (local)
            cardObject->localPosition = target;
        else
            cardObject->SetPosition(target);
    }
    // The first step runs inside the request, so a card already at its target calls back before
    // MoveTo returns. Callers must be ready for that.
    GlideStep();
}

void CardAnimation::GlideStep() {
    Vec3 pos = local ? cardObject->localPosition : cardObject->position();
    if (Vec3::Distance(pos, target) <= CloseEnough) {
        if (local)
            cardObject->localPosition = target;
        else
            cardObject->SetPosition(target);
        // Cleared before the callbacks, because a callback that asks for another glide would
        // otherwise find one running and not start it.
        moving = false;
        // The slots stay filled: a later glide of the other form calls both.
        Callback c1 = finishCall;
        // Both slots are copied before either is called, so a new request made in the first
        // callback can neither replace the function being run nor change the second one.
        SelfCallback c2 = finishCallWithSelf;
        if (c1) c1();
        if (c2) c2(this);
        return;
    }
    // Each step covers a share of the remaining distance, so the card slows as it nears the target
    // and needs CloseEnough to end. With spd 10 and a step of 0.02 s the share is 0.2: from 10
    // units away it goes to 8, then 6.4, and is within 0.05 after 24 steps. The cap at 1 prevents
    // overshooting when spd or the step is large.
    Vec3 next = Vec3::Lerp(pos, target, std::min(1.0f, spd * StepTime()));
    if (local)
        cardObject->localPosition = next;
    else
        cardObject->SetPosition(next);
}

// ---- picture glide ----

void CardAnimation::MoveImgTo(Vec3 t, bool loc) { MoveImgTo(t, Callback{}, loc); }

void CardAnimation::MoveImgTo(Vec3 t, Callback callBack, bool loc) {
    if (PictureDragged()) return;
    imgTarget = t;
    imgLocal = loc;
    finishedMovedImg = std::move(callBack);
    StartImgGlide(true);
}

void CardAnimation::MoveImgTo(Vec3 t, SelfCallback callBack, bool loc) {
    if (PictureDragged()) return;
    imgTarget = t;
    imgLocal = loc;
    finishedMoveImgWithSelf = std::move(callBack);
    StartImgGlide(false);
}

void CardAnimation::StartImgGlide(bool plain) {
    // As with the card glide, a running move keeps going to the new target. Without a picture
    // nothing starts and nothing is called.
    if (imgMoving || !Picture()) return;
    if (plain && !CardShown()) return;
    imgMoving = true;
    if (Presentation::Instant()) {
        if (imgLocal)
            Picture()->localPosition = imgTarget;
        else
            Picture()->SetPosition(imgTarget);
    }
    ImgGlideStep();
}

void CardAnimation::ImgGlideStep() {
    BasicCardImage* p = Picture();
    if (!p) {
        imgMoving = false;
        return;
    }
    Vec3 pos = imgLocal ? p->localPosition : p->position();
    if (Vec3::Distance(pos, imgTarget) <= CloseEnough) {
        if (imgLocal)
            p->localPosition = imgTarget;
        else
            p->SetPosition(imgTarget);
        imgMoving = false;
        Callback c1 = finishedMovedImg;
        SelfCallback c2 = finishedMoveImgWithSelf;
        if (c1) c1();
        if (c2) c2(this);
        return;
    }
    Vec3 next = Vec3::Lerp(pos, imgTarget, std::min(1.0f, spd * StepTime()));
    if (imgLocal)
        p->localPosition = next;
    else
        p->SetPosition(next);
}

// ---- picture scaling ----

void CardAnimation::ScaleTo(Vec3 targetSclae, Callback callBack) {
    scaleTarget = targetSclae;
    finishScale = std::move(callBack);
    // A running scaling takes over the new target and callback; the callback it had before is
    // dropped uncalled.
    if (scaling) return;
    scaling = true;
    if (Presentation::Instant())
        if (BasicCardImage* p = Picture()) p->localScale = scaleTarget;
    ScaleStep();
}

void CardAnimation::ScaleStep() {
    BasicCardImage* p = Picture();
    // Scaling moves at a constant rate, unlike the glides, which slow down near the end.
    if (p) p->localScale = Vec3::MoveTowards(p->localScale, scaleTarget, spd * 0.7f * StepTime());
    // A missing picture ends the scaling at once and still calls back, so a waiting caller is not
    // left hanging.
    if (!p || Vec3::Distance(p->localScale, scaleTarget) <= CloseEnough) {
        if (p) p->localScale = scaleTarget;
        scaling = false;
        Callback c = finishScale;
        if (c) c();
    }
}

// ---- scoring lift and drop ----

// A routine the engine dropped (its scene token cancelled) no longer counts as running, so a new
// request is never swallowed by a lift that will not finish.
bool CardAnimation::LiftPending() const { return liftRoutine_ != 0 && vm::Engine::Get().IsRunning(liftRoutine_); }
bool CardAnimation::DropPending() const { return dropRoutine_ != 0 && vm::Engine::Get().IsRunning(dropRoutine_); }

void CardAnimation::ScoringGrow(Callback callback) {
    scoreGrowCallback = std::move(callback);
    if (LiftPending()) return;  // the running lift calls the new callback
    if (Presentation::Instant()) {
        FinishLift();  // lifted and, for the eye, already back at rest
        return;
    }
    liftRoutine_ = vm::Engine::Get().StartRoutine(LiftRoutine(), this);
}

vm::Routine CardAnimation::LiftRoutine() {
    // Waiting here first lets ScoringGrow store the routine's id before FinishLift can clear it.
    co_await vm::EndOfFrame{};
    if (!CardShown() || !Picture()) {
        // Cancelling, rather than just returning, is what calls the waiting callback. It also
        // finishes the card's other running moves.
        CancelAnimation();
        co_return;
    }
    growing = true;
    liftTimer_ = LiftTime;
    while (!LiftStep()) co_await vm::NextFixedStep{};
    FinishLift();
}

// Needs a picture; LiftRoutine checks for one before the first step.
bool CardAnimation::LiftStep() {
    BasicCardImage* p = Picture();
    float dt = StepTime();
    p->localScale = Vec3::MoveTowards(p->localScale, scoringGrow, spd * 0.5f * dt);
    const Vec3 top{0, LiftHeight, 0};
    p->localPosition = Vec3::MoveTowards(p->localPosition, top, spd * 2.0f * dt);
    liftTimer_ -= dt;
    // Height or time ends the lift, and the scale is not checked. With a 0.02 s step, spd 10 rises
    // 0.4 a step and reaches 3 in 8 steps; spd 4 rises 0.16 a step and is stopped by the timer
    // after 15, at 2.4. The small tolerance keeps rounding in the repeated subtraction from
    // costing an extra step.
    return Vec3::Distance(p->localPosition, top) <= CloseEnough || liftTimer_ <= 1e-6f;
}

void CardAnimation::FinishLift() {
    growing = false;
    liftRoutine_ = 0;
    // The slot is emptied before the call, so this callback runs once, while glide callbacks stay
    // in their slots. With the id already cleared, the callback may ask for another lift.
    Callback c = std::exchange(scoreGrowCallback, nullptr);
    if (c) c();
}

void CardAnimation::ScoringShrink(Callback callBack) {
    scoreShrinkCallBack = std::move(callBack);
    if (DropPending()) return;  // the running drop heads for the same rest and calls the new callback
    if (Presentation::Instant()) {
        FinishDrop();
        return;
    }
    dropRoutine_ = vm::Engine::Get().StartRoutine(DropRoutine(), this);
}

vm::Routine CardAnimation::DropRoutine() {
    co_await vm::EndOfFrame{};
    if (!CardShown() || !Picture()) {
        CancelAnimation();
        co_return;
    }
    while (!DropStep()) co_await vm::NextFixedStep{};
    FinishDrop();
}

bool CardAnimation::DropStep() {
    BasicCardImage* p = Picture();
    float dt = StepTime();
    p->localScale = Vec3::MoveTowards(p->localScale, StandardScale(), spd * 0.5f * dt);
    p->localPosition = Vec3::MoveTowards(p->localPosition, Vec3{}, spd * 2.0f * dt);
    // Position alone decides the end. Scale changes at a quarter of the speed, so a drop from 3
    // leaves room for about 0.75 of scale change on the way down.
    if (Vec3::Distance(p->localPosition, Vec3{}) > CloseEnough) return false;
    p->localPosition = Vec3{};
    return true;
}

void CardAnimation::FinishDrop() {
    dropRoutine_ = 0;
    Callback c = std::exchange(scoreShrinkCallBack, nullptr);
    if (c) c();
}

// ---- cancel ----

void CardAnimation::CancelAnimation() {
    // Taken before anything is stopped, since the flags and the routine ids checked here are
    // cleared below.
    const bool wasMoving = moving, wasScaling = scaling, wasImg = imgMoving;
    const bool wasLift = LiftPending(), wasDrop = DropPending();

    // Stop everything first, so moves the callbacks below start are left running.
    auto& engine = vm::Engine::Get();
    if (liftRoutine_) engine.StopRoutine(liftRoutine_);
    if (dropRoutine_) engine.StopRoutine(dropRoutine_);
    liftRoutine_ = dropRoutine_ = 0;
    growing = false;
    moving = scaling = imgMoving = false;

    BasicCardImage* p = Picture();
    if (wasMoving && cardObject) {
        if (local)
            cardObject->localPosition = target;
        else
            cardObject->SetPosition(target);
    }
    if ((wasLift || wasDrop) && p) {
        // A lift or drop cut short leaves the picture at rest, not hanging above the card.
        p->localPosition = Vec3{};
        p->localScale = StandardScale();
    }
    // Applied after the rest pose above, so an explicit scale or picture target wins over the
    // resting one when both were running.
    if (wasScaling && p) p->localScale = scaleTarget;
    if (wasImg && p) {
        if (imgLocal)
            p->localPosition = imgTarget;
        else
            p->SetPosition(imgTarget);
    }

    // All callbacks are gathered before the first is called, because one of them may start new
    // moves and refill the slots. The flags are already clear by then, so a nested cancel does not
    // call them again.
    Callback glide1 = wasMoving ? finishCall : Callback{};
    SelfCallback glide2 = wasMoving ? finishCallWithSelf : SelfCallback{};
    Callback scaled = wasScaling ? finishScale : Callback{};
    Callback img1 = wasImg ? finishedMovedImg : Callback{};
    SelfCallback img2 = wasImg ? finishedMoveImgWithSelf : SelfCallback{};
    Callback lifted = wasLift ? std::exchange(scoreGrowCallback, nullptr) : Callback{};
    Callback dropped = wasDrop ? std::exchange(scoreShrinkCallBack, nullptr) : Callback{};

    if (glide1) glide1();
    if (glide2) glide2(this);
    if (scaled) scaled();
    if (img1) img1();
    if (img2) img2(this);
    if (lifted) lifted();
    if (dropped) dropped();
}

void CardAnimation::ResetForReuse() {
    auto& engine = vm::Engine::Get();
    // Routines are stopped and callbacks dropped without being called, unlike in CancelAnimation.
    // The node and the cached picture are kept, as the reused card keeps both.
    if (liftRoutine_) engine.StopRoutine(liftRoutine_);
    if (dropRoutine_) engine.StopRoutine(dropRoutine_);
    engine.CancelInvokes(this);
    engine.UnregisterBehaviour(this);
    engine.RegisterBehaviour(this);
    enabled = true;
    spd = 10;
    target = {};
    moving = local = false;
    finishCall = nullptr;
    finishCallWithSelf = nullptr;
    scaleTarget = {1, 1, 1};
    scaling = false;
    finishScale = nullptr;
    imgTarget = {};
    imgLocal = imgMoving = false;
    finishedMovedImg = nullptr;
    finishedMoveImgWithSelf = nullptr;
    scoringGrow = {1.3f, 1.3f, 1};
    growing = false;
    scoreGrowCallback = nullptr;
    scoreShrinkCallBack = nullptr;
    liftRoutine_ = dropRoutine_ = 0;
    liftTimer_ = 0;
}

void CardAnimation::FixedUpdate() {
    if (!cardObject) return;
    if (AnyRunning() && !CardShown()) {
        // A hidden card does not animate; whoever waits on it is let go.
        CancelAnimation();
        return;
    }
    // Each flag is read after the previous step's callbacks have run, so a move they cancel is not
    // stepped again in this pass.
    if (moving) GlideStep();
    if (scaling) ScaleStep();
    if (imgMoving) ImgGlideStep();
}
