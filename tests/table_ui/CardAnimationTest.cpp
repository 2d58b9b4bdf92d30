/*
 * Drives a card's animation component through engine frames and checks where things come to rest
 * and who gets called. Each test sends a request to the shared anim, steps the engine until a
 * running flag clears, then compares positions, scales and callback counts. The card object and
 * its picture move separately, so a glide of one must leave the other alone. Callback slots for
 * glides outlive the glide that filled them, so a later request can raise an earlier request's
 * counter. Lifts and drops differ: they begin after the request returns, and cancelling one leaves
 * the picture at rest instead of at the goal.
 */
#include "TableUiFixture.h"

using vm::Engine;
using vm::Vec3;

namespace {
class CardAnimationTest : public TableUiTest {
protected:
    void SetUp() override {
        TableUiTest::SetUp();
        // card must exist before the next two lines: anim and pic are borrowed pointers taken from
        // it and must not be used once it is gone.
        card = MakeCard("A");
        anim = card->cardAnimation.get();
        pic = card->cardImage;
    }
    // Fixed steps until pred holds; returns how many were needed (-1: never).
    int StepsUntil(const std::function<bool()>& pred, int limit = 200) {
        // Progress is measured on the fixed-step clock, not in frames, since a frame need not
        // contain a fixed step. That is why the loop allows two frames per step of the limit. pred
        // is tested before each frame, so a condition that already holds gives 0.
        int64_t start = vm::Time::fixedStepCount;
        for (int i = 0; i < limit * 2; ++i) {
            if (pred()) return static_cast<int>(vm::Time::fixedStepCount - start);
            Engine::Get().Step(1);
        }
        return -1;
    }
    BaseCard* card = nullptr;
    CardAnimation* anim = nullptr;
    BasicCardImage* pic = nullptr;
};
}  // namespace

TEST_F(CardAnimationTest, GlideSlowsDownNearTheTargetAndCallsBothSlotsInOrder) {
    std::vector<std::string> calls;
    anim->MoveTo(Vec3{100, 0, 0}, [&] { calls.push_back("plain"); }, true);
    EXPECT_TRUE(anim->moving);
    // The first step is taken inside the request: a fifth of the way at spd 10.
    EXPECT_NEAR(card->localPosition.x, 20, 1e-3);
    StepsUntil([&] { return card->localPosition.x > 20; }, 3);
    float firstGain = card->localPosition.x - 20;
    EXPECT_GT(firstGain, 0);
    EXPECT_NE(StepsUntil([&] { return !anim->moving; }), -1);
    // Exact equality matters: covering a fraction of the way each step would only creep closer, so
    // the glide has to snap to its target at the end.
    EXPECT_EQ(card->localPosition, (Vec3{100, 0, 0}));
    EXPECT_EQ(calls, (std::vector<std::string>{"plain"}));

    // The slots are not emptied: a glide of the other form calls both, slot 1 first.
    anim->MoveTo(Vec3{150, 0, 0}, [&](CardAnimation* a) {
        EXPECT_EQ(a, anim);
        calls.push_back("self");
    }, true);
    StepsUntil([&] { return !anim->moving; });
    // The first glide left one "plain"; the second adds "plain" again from the kept slot and then
    // "self".
    EXPECT_EQ(calls, (std::vector<std::string>{"plain", "plain", "self"}));
}

TEST_F(CardAnimationTest, GlideToWhereTheCardStandsCallsBackBeforeReturning) {
    card->SetPosition({300, 300, 0});
    int called = 0;
    anim->MoveTo(Vec3{300, 300, 0}, [&] { ++called; });
    // No frame has run yet, so callers must have their state ready before they ask for a glide
    // that may have no distance to cover.
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(anim->moving);
}

TEST_F(CardAnimationTest, GlideOfADraggedOrHiddenCardIsDropped) {
    int called = 0;
    pic->dragging = true;
    anim->MoveTo(Vec3{100, 0, 0}, [&] { ++called; }, true);
    EXPECT_FALSE(anim->moving);
    // The frames show that the request is discarded, not postponed, and that its callback is lost
    // with it.
    Engine::Get().Step(30);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(card->localPosition, Vec3{});

    // Dragging is cleared first so that the hidden card is the only reason left for refusing the
    // glide.
    pic->dragging = false;
    card->SetActive(false);
    anim->MoveTo(Vec3{100, 0, 0}, [&] { ++called; }, true);  // the plain form needs the card shown
    EXPECT_FALSE(anim->moving);
    Engine::Get().Step(30);
    EXPECT_EQ(called, 0);
}

TEST_F(CardAnimationTest, RunningGlideHeadsForTheNewTarget) {
    anim->MoveTo(Vec3{100, 0, 0}, true);
    Engine::Get().Step(2);
    anim->MoveTo(Vec3{-100, 0, 0}, true);
    StepsUntil([&] { return !anim->moving; });
    EXPECT_EQ(card->localPosition, (Vec3{-100, 0, 0}));
}

TEST_F(CardAnimationTest, ScalingStepsInAStraightLineAndEndsExactly) {
    int called = 0;
    anim->ScaleTo({2, 2, 1}, [&] { ++called; });
    // spd 10 * 0.7 * 0.02 = 0.14 per step along the straight line.
    float len = Vec3::Distance(pic->localScale, {1, 1, 1});
    EXPECT_NEAR(len, 0.14f, 1e-4);
    // The whole way is sqrt(2), about 1.41, so at 0.14 a step it takes roughly ten steps, the
    // first of them already taken inside ScaleTo and not counted here.
    int steps = StepsUntil([&] { return !anim->scaling; });
    EXPECT_GT(steps, 3);
    EXPECT_EQ(pic->localScale, (Vec3{2, 2, 1}));
    EXPECT_EQ(called, 1);
}

TEST_F(CardAnimationTest, PictureGlideUsesItsOwnSlots) {
    int plain = 0, self = 0, cardSlot = 0;
    // Filled by hand with no card glide started, so it counts only if a picture glide fires the
    // card's slot.
    anim->finishCall = [&] { ++cardSlot; };
    anim->MoveImgTo(Vec3{0, 50, 0}, [&] { ++plain; }, true);
    StepsUntil([&] { return !anim->imgMoving; });
    anim->MoveImgTo(Vec3{0, 0, 0}, [&](CardAnimation*) { ++self; }, true);
    StepsUntil([&] { return !anim->imgMoving; });
    EXPECT_EQ(pic->localPosition, Vec3{});
    // The plain callback ran once for each glide because its slot was kept; the other was only
    // there for the second.
    EXPECT_EQ(plain, 2);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(cardSlot, 0);
    EXPECT_EQ(card->localPosition, Vec3{});  // the card object stayed
}

TEST_F(CardAnimationTest, LiftEndsAtTheTopOrAfterThreeTenthsOfASecond) {
    struct Case {
        float spd;
        bool reachesTop;
    };
    // The pose is reset on each pass because a finished lift leaves the picture raised and
    // enlarged. At speed 10 it gets to the top in time; at 0.5 the timer stops it below 1.
    for (Case c : {Case{10, true}, Case{0.5f, false}}) {
        pic->localPosition = Vec3{};
        pic->localScale = {1, 1, 1};
        anim->spd = c.spd;
        int called = 0;
        anim->ScoringGrow([&] { ++called; });
        EXPECT_FALSE(anim->growing);  // waits for the end of the frame
        Engine::Get().Step(1);
        EXPECT_TRUE(anim->growing || called == 1);
        int64_t start = vm::Time::fixedStepCount;
        int steps = StepsUntil([&] { return called > 0; });
        ASSERT_NE(steps, -1);
        // The timer runs 0.3 s: at most 15 steps of 0.02 s after the first.
        EXPECT_LE(vm::Time::fixedStepCount - start, 15);
        EXPECT_FALSE(anim->growing);
        if (c.reachesTop)
            EXPECT_NEAR(pic->localPosition.y, 3, 0.05);
        else
            EXPECT_LT(pic->localPosition.y, 1);
        EXPECT_GT(pic->localScale.x, 1);
        Engine::Get().Step(30);
        EXPECT_EQ(called, 1);
    }
}

TEST_F(CardAnimationTest, SecondLiftRequestReplacesTheCallbackOfTheRunningOne) {
    int first = 0, second = 0;
    anim->ScoringGrow([&] { ++first; });
    Engine::Get().Step(2);
    anim->ScoringGrow([&] { ++second; });
    StepsUntil([&] { return !anim->LiftPending(); });
    Engine::Get().Step(5);
    // A replaced callback is dropped without being called, unlike one whose lift is cancelled.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(CardAnimationTest, DropReturnsThePictureToRestAndAtRestCallsBackThatFrame) {
    int called = 0;
    anim->ScoringShrink([&] { ++called; });
    EXPECT_EQ(called, 0);  // not inside the request
    Engine::Get().Step(1);
    EXPECT_EQ(called, 1);

    // Poses the picture as if lifted, so the drop has a real distance to cover without running a
    // lift first.
    pic->localPosition = {0, 3, 0};
    pic->localScale = {1.3f, 1.3f, 1};
    anim->ScoringShrink([&] { ++called; });
    StepsUntil([&] { return called == 2; });
    EXPECT_EQ(pic->localPosition, Vec3{});
    Engine::Get().Step(10);
    EXPECT_EQ(called, 2);
}

// Whatever cuts a lift or drop short, the scorer waiting on it resumes, exactly once.
TEST_F(CardAnimationTest, CancellingOrHidingMidLiftOrDropCompletesTheWaiterOnce) {
    enum class Cut { Cancel, Hide, HideBeforeItStarts, Drag };
    for (bool lift : {true, false}) {
        for (Cut cut : {Cut::Cancel, Cut::Hide, Cut::HideBeforeItStarts, Cut::Drag}) {
            // The cut is traced as its number: "drop 2" is a drop hidden before it starts.
            SCOPED_TRACE(std::string(lift ? "lift " : "drop ") + std::to_string(static_cast<int>(cut)));
            card->SetActive(true);
            pic->localPosition = lift ? Vec3{} : Vec3{0, 3, 0};
            pic->localScale = lift ? Vec3{1, 1, 1} : Vec3{1.3f, 1.3f, 1};
            anim->spd = 1;  // slow, so the cut lands in the middle
            int called = 0;
            if (lift)
                anim->ScoringGrow([&] { ++called; });
            else
                anim->ScoringShrink([&] { ++called; });
            // HideBeforeItStarts skips these frames because the request only begins once a frame
            // runs.
            if (cut != Cut::HideBeforeItStarts) {
                Engine::Get().Step(3);
                ASSERT_EQ(called, 0);
            }
            switch (cut) {
                case Cut::Cancel:
                    anim->CancelAnimation();
                    EXPECT_EQ(called, 1);
                    break;
                case Cut::Drag:
                    pic->StartDrag();
                    EXPECT_EQ(called, 1);
                    break;
                case Cut::Hide:
                case Cut::HideBeforeItStarts:
                    // Hiding is given frames to take effect, so the count is checked after the
                    // switch, while cancel and drag must call back at once.
                    card->SetActive(false);
                    Engine::Get().Step(2);
                    break;
            }
            Engine::Get().Step(30);
            // A second cancel after the waiter was served must not call it again.
            anim->CancelAnimation();
            EXPECT_EQ(called, 1);
            EXPECT_FALSE(anim->growing);
            EXPECT_FALSE(anim->AnyRunning());
            EXPECT_EQ(pic->localPosition, Vec3{});  // left at rest
            // A new lift runs normally afterwards (the running flag did not stick).
            card->SetActive(true);
            anim->spd = 10;
            int again = 0;
            anim->ScoringGrow([&] { ++again; });
            StepsUntil([&] { return again > 0; });
            EXPECT_EQ(again, 1);
            anim->CancelAnimation();
        }
    }
}

TEST_F(CardAnimationTest, CancelFinishesGlidesAndScalingAndKeepsMovesStartedByTheirCallbacks) {
    int glide = 0, self = 0, scaled = 0, img = 0;
    anim->MoveTo(Vec3{400, 0, 0}, [&] {
        ++glide;
        // The slot is kept, so without this guard arriving at -50 would ask for -50 again, and a
        // glide to where the card stands calls back inside the request, without end.
        if (glide == 1) anim->MoveTo(Vec3{-50, 0, 0}, true);  // a row laying itself out again
    }, true);
    // Changes the target to 500 but leaves the plain callback in its slot, so the cancel owes both
    // calls.
    anim->MoveTo(Vec3{500, 0, 0}, [&](CardAnimation*) { ++self; }, true);
    anim->ScaleTo({2, 2, 1}, [&] { ++scaled; });
    anim->MoveImgTo(Vec3{0, 40, 0}, [&] { ++img; }, true);
    anim->CancelAnimation();
    EXPECT_EQ(glide, 1);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(img, 1);
    // Cancelled scaling and picture glides jump to their goals.
    EXPECT_EQ(pic->localScale, (Vec3{2, 2, 1}));
    EXPECT_EQ(pic->localPosition, (Vec3{0, 40, 0}));
    EXPECT_TRUE(anim->moving);  // the glide begun from the callback goes on
    StepsUntil([&] { return !anim->moving; });
    EXPECT_EQ(card->localPosition, (Vec3{-50, 0, 0}));
    anim->CancelAnimation();  // nothing running: nobody is called
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(img, 1);
}
