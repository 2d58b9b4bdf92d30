#pragma once
#include <cstdint>
#include <functional>

#include "platform/Behaviour.h"
#include "platform/Routine.h"
#include "platform/Vec.h"

namespace vm {
class Node;
}  // namespace vm

class BasicCardImage;

// The moves of one card: the card object's glide, its picture's glide and scaling, and the lift and
// drop of the picture while the card is scored. Everything advances on the fixed step; completion
// is reported through the callbacks the game logic waits on.
//
// Waiting callbacks are never lost to a cancellation: CancelAnimation (also run when the card is
// found hidden on a fixed step) finishes every move at once and calls back, the scoring lift and
// drop included, so the scorer always resumes, and exactly once.
class CardAnimation : public vm::Behaviour {
public:
    using Callback = std::function<void()>;
    using SelfCallback = std::function<void(CardAnimation*)>;

    // cardObject: the card node that glides; its BasicCardImage child is the picture.
    explicit CardAnimation(vm::Node* cardObject = nullptr);
    ~CardAnimation() override;

    vm::Node* cardObject = nullptr;

    float spd = 10;  // speed factor of every move of this card (layout data)

    // Card glide.
    vm::Vec3 target;
    bool moving = false;
    bool local = false;  // target in the parent's coordinates rather than the screen's
    Callback finishCall;               // completion slot 1 (plain form)
    SelfCallback finishCallWithSelf;   // completion slot 2 (form with the animation)

    // Picture scaling.
    vm::Vec3 scaleTarget{1, 1, 1};
    bool scaling = false;
    Callback finishScale;

    // Picture glide.
    vm::Vec3 imgTarget;
    bool imgLocal = false;
    bool imgMoving = false;
    Callback finishedMovedImg;
    SelfCallback finishedMoveImgWithSelf;

    // Scoring lift and drop of the picture.
    vm::Vec3 scoringGrow{1.3f, 1.3f, 1};  // picture scale at the top of the lift (layout data)
    bool growing = false;
    Callback scoreGrowCallback;
    Callback scoreShrinkCallBack;

    // The card's picture; looked up among the card's children when first needed.
    BasicCardImage* card = nullptr;

    static constexpr float LiftTime = 0.3f;       // a lift never takes longer
    static constexpr float LiftHeight = 3.0f;     // picture's local y at the top of the lift
    static constexpr float CloseEnough = 0.05f;

    // Glide the card object. The plain form fills slot 1, the other slot 2; the other slot keeps
    // what it had. Ignored (never calls back) while the card's picture is being dragged.
    void MoveTo(vm::Vec3 target, bool local = false);
    void MoveTo(vm::Vec3 target, Callback callBack, bool local = false);
    void MoveTo(vm::Vec3 target, SelfCallback callBack, bool local = false);
    void ScaleTo(vm::Vec3 targetSclae, Callback callBack = {});
    void MoveImgTo(vm::Vec3 target, bool local = false);
    void MoveImgTo(vm::Vec3 target, Callback callBack, bool local = false);
    void MoveImgTo(vm::Vec3 target, SelfCallback callBack, bool local = false);
    void ScoringGrow(Callback callback);
    void ScoringShrink(Callback callBack);
    // Finishes every move at once and calls every waiting callback (each once).
    void CancelAnimation();
    // Back to the state of a new card's moves, for a card the pool hands out again (nothing may be
    // running). It also takes its turn in the engine's updates after everything made before it,
    // as a new card's would.
    void ResetForReuse();

    // A lift or drop is waiting for the end of the frame or running.
    bool LiftPending() const;
    bool DropPending() const;
    bool AnyRunning() const { return moving || scaling || imgMoving || LiftPending() || DropPending(); }

    BasicCardImage* Picture();
    // The resting scale of a card's picture on the table.
    static vm::Vec3 StandardScale();

    void FixedUpdate() override;

private:
    void StartGlide(bool plain);
    void StartImgGlide(bool plain);
    bool CardShown() const;
    bool PictureDragged();
    void GlideStep();
    void ImgGlideStep();
    void ScaleStep();
    bool LiftStep();  // true when the lift is over
    bool DropStep();  // true when the drop is over
    void FinishLift();
    void FinishDrop();
    vm::Routine LiftRoutine();
    vm::Routine DropRoutine();

    uint64_t liftRoutine_ = 0;
    uint64_t dropRoutine_ = 0;
    float liftTimer_ = 0;
};
