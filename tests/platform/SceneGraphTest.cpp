#include <gtest/gtest.h>

#include "platform/Behaviour.h"
#include "platform/Button.h"
#include "platform/DrawList.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Slider.h"
#include "platform/TextField.h"
#include "platform/Toggle.h"

using namespace vm;

namespace {
// Input and engine are reset on both sides of a test, so neither a held button nor a pending delay
// carries over into the next one.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Input::Reset();
    }
    void TearDown() override {
        // The scene is unloaded while the engine is still as the test left it; only then is the
        // engine reset.
        SceneManager::Unload();
        Engine::Get().Reset();
        Input::Reset();
    }
    // Press and release are given separate frames: set together before one step, the second call
    // would replace the first and no press would be seen.
    void Click(Vec2 at) {
        Input::SetMouse(at, true);
        Engine::Get().Step(1);
        Input::SetMouse(at, false);
        Engine::Get().Step(1);
    }
};
}  // namespace

TEST_F(SceneTest, WorldPlacementFollowsParentPositionScaleAndRotation) {
    Node root;
    auto* a = root.AddChild<Node>("a");
    a->localPosition = {100, 50, 0};
    a->localScale = {2, 2, 1};
    auto* b = a->AddChild<Node>("b");
    b->localPosition = {10, 0, 0};
    // The parent's scale stretches the child's offset: 100 + 10 * 2 = 120, while y stays at 50.
    EXPECT_FLOAT_EQ(b->position().x, 120);
    EXPECT_FLOAT_EQ(b->position().y, 50);
    // The scaled offset (20, 0) turns to (0, 20), so b lands on (100, 70): a positive angle turns
    // x towards y.
    a->rotation = 90;
    EXPECT_NEAR(b->position().x, 100, 1e-4);
    EXPECT_NEAR(b->position().y, 70, 1e-4);
    // Reparenting with keepWorld stays put on screen.
    auto* c = root.AddChild<Node>("c");
    c->localPosition = {500, 500, 0};
    Vec3 before = b->position();
    // b is at (100, 70) and c at (500, 500), so keeping the place on screen means a new local
    // offset of (-400, -430).
    b->SetParent(c, true);
    EXPECT_NEAR(b->position().x, before.x, 1e-3);
    EXPECT_NEAR(b->position().y, before.y, 1e-3);
    EXPECT_EQ(b->parent(), c);
    EXPECT_EQ(a->childCount(), 0);
}

// Positions are centres: front spans 70 to 170 on both axes, child 75 to 125 and back 0 to 200, so
// the point (110, 110) lies in the three of them.
TEST_F(SceneTest, HitTestListsPointerTargetsFrontToBackAndSkipsInactive) {
    Node root;
    auto make = [&](Node* parent, const char* name, Vec2 at, Vec2 size) {
        auto* n = parent->AddChild<Image>(name);
        n->localPosition = at;
        n->size = size;
        return n;
    };
    auto* back = make(&root, "back", {100, 100}, {200, 200});
    auto* front = make(&root, "front", {120, 120}, {100, 100});
    auto* child = make(back, "child", {0, 0}, {50, 50});  // drawn after back, before front
    auto* hidden = make(&root, "hidden", {100, 100}, {300, 300});
    // It is the last image added and covers the point, so it would come first in the hits if
    // inactive nodes counted.
    hidden->SetActive(false);
    auto* label = root.AddChild<Node>("notTarget");
    // Large enough to cover the point, yet a plain Node is no pointer target, so it must not
    // appear among the hits.
    label->size = {500, 500};

    auto hits = HitTest(root, {110, 110});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].node, front);
    EXPECT_EQ(hits[1].node, child);
    EXPECT_EQ(hits[2].node, back);
    EXPECT_GT(hits[0].depth, hits[1].depth);
    // Moving a sibling changes the order.
    front->SetAsFirstSibling();
    // front is now drawn before back and its child, which makes it the rearmost hit although its
    // place on screen is unchanged.
    hits = HitTest(root, {110, 110});
    EXPECT_EQ(hits[0].node, child);
    EXPECT_EQ(hits.back().node, front);
}

// Rows a scroll view hides, above or below it, take no presses there: the press goes to what is
// drawn at that point instead, and a row still takes one where it shows.
TEST_F(SceneTest, AScrollViewsHiddenRowsTakeNoPresses) {
    int below = 0;
    std::vector<int> rowClicks(8, 0);
    SceneManager::Register("list", [&](Scene& s) {
        auto* under = s.root()->AddChild<Button>("Under", "Menu");
        under->localPosition = {500, 100};
        under->size = {200, 80};
        under->onClick.Add([&] { ++below; });
        auto* view = s.root()->AddChild<ScrollView>("View");
        view->localPosition = {500, 500};
        view->size = {400, 400};  // shows 300..700
        view->raycastTarget = true;
        for (int i = 0; i < 8; ++i) {  // rows of 100 from the top: the fifth and later are hidden below
            auto* row = view->content->AddChild<Button>("Row" + std::to_string(i), "row");
            row->size = {380, 100};
            row->localPosition = {0, -50.0f - 100.0f * static_cast<float>(i)};
            row->onClick.Add([&, i] { ++rowClicks[static_cast<size_t>(i)]; });
        }
        view->contentHeight = 800;
        view->SetScroll(0);
    });
    ASSERT_TRUE(SceneManager::LoadScene("list"));
    auto* view = static_cast<ScrollView*>(SceneManager::Active()->root()->Find("View"));
    Click({500, 100});  // the seventh row would lie here
    EXPECT_EQ(below, 1);
    EXPECT_EQ(rowClicks, std::vector<int>(8, 0));
    Click({500, 350});
    EXPECT_EQ(rowClicks[3], 1);
    // Scrolled: the first rows go above the view, out of reach; the seventh is now shown.
    view->SetScroll(300);
    EXPECT_TRUE(HitTest(*SceneManager::Active()->root(), {500, 750}).empty());
    Click({500, 350});
    EXPECT_EQ(rowClicks[6], 1);
    // Pressed where a row shows and let go on its part the view hides: no click.
    view->SetScroll(250);  // the seventh row spans 250..350, shown down to 300
    Input::SetMouse({500, 330}, true);
    Engine::Get().Step(1);
    Input::SetMouse({500, 270}, false);
    Engine::Get().Step(1);
    EXPECT_EQ(rowClicks[6], 1);
}

namespace {
// The flag is read through the override while drawing, so changing it affects the next DrawTree
// without moving the node in the tree.
struct Lifted : Image {
    using Image::Image;
    bool lifted = false;
    bool DrawnOnTop() const override { return lifted; }
};

// Returns picture names in the order their commands were issued, which is back to front; commands
// of other kinds are left out.
std::vector<std::string> DrawnPictures(const Node& root) {
    DrawList list;
    root.DrawTree(list);
    std::vector<std::string> out;
    for (const auto& c : list.commands)
        if (c.kind == DrawList::Kind::Picture) out.push_back(c.text);
    return out;
}
}  // namespace

// A card dragged out of its row is drawn, with its face, over the rows and piles after it, and
// goes back to its place among them when let go.
TEST_F(SceneTest, ABranchDrawnOnTopComesAfterTheWholeTree) {
    Node root;
    auto* row = root.AddChild<Node>("row");
    auto* card = row->AddChild<Lifted>("card", "card");
    card->AddChild<Image>("face", "face");
    row->AddChild<Image>("next", "next");
    root.AddChild<Image>("pile", "pile");
    const std::vector<std::string> inPlace{"card", "face", "next", "pile"};
    EXPECT_EQ(DrawnPictures(root), inPlace);

    card->lifted = true;
    // The lifted card takes its face along, and the two keep their order to each other.
    EXPECT_EQ(DrawnPictures(root), (std::vector<std::string>{"next", "pile", "card", "face"}));
    // Being inactive wins over being on top: the branch is not drawn at all while lifted is still
    // true.
    card->SetActive(false);
    EXPECT_EQ(DrawnPictures(root), (std::vector<std::string>{"next", "pile"}));
    card->SetActive(true);
    card->lifted = false;
    EXPECT_EQ(DrawnPictures(root), inPlace);
}

TEST_F(SceneTest, ControlsAnswerInjectedClicks) {
    int clicks = 0;
    bool toggled = false;
    // The builder runs inside LoadScene, not here, and its handlers refer to locals of this test.
    SceneManager::Register("ui", [&](Scene& s) {
        auto* b = s.root()->AddChild<Button>("ok", "OK");
        b->localPosition = {200, 200};
        b->size = {100, 50};
        b->onClick.Add([&] { ++clicks; });
        auto* t = s.root()->AddChild<Toggle>("t", "T");
        t->localPosition = {400, 200};
        t->size = {50, 50};
        t->onValueChanged.Add([&](bool on) { toggled = on; });
        auto* sl = s.root()->AddChild<Slider>("s", 0, 10, 0);
        sl->localPosition = {600, 200};
        sl->size = {200, 20};
        auto* f = s.root()->AddChild<TextField>("f");
        f->localPosition = {900, 200};
        f->size = {200, 40};
    });
    ASSERT_TRUE(SceneManager::LoadScene("ui"));
    Node* root = SceneManager::Active()->root();
    auto* button = static_cast<Button*>(root->Find("ok"));

    Click({200, 200});
    EXPECT_EQ(clicks, 1);
    // Pressed on the button, released elsewhere: no click.
    Input::SetMouse({200, 200}, true);
    Engine::Get().Step(1);
    Input::SetMouse({800, 900}, false);
    Engine::Get().Step(1);
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    Click({200, 200});
    EXPECT_EQ(clicks, 1);

    Click({400, 200});
    EXPECT_TRUE(toggled);
    // The slider is centred on 600 and 200 wide, so it spans 500 to 700: (650 - 500) / 200 = 0.75,
    // which is 7.5 on the range 0 to 10.
    Click({650, 200});  // three quarters along
    EXPECT_NEAR(static_cast<Slider*>(root->Find("s"))->value(), 7.5f, 0.01f);

    auto* field = static_cast<TextField*>(root->Find("f"));
    std::string ended;
    field->onEndEdit.Add([&](const std::string& t) { ended = t; });
    Click({900, 200});
    EXPECT_TRUE(field->focused());
    // Two quick Backspaces in one frame take two characters, a name's "é" as one.
    Input::TypeText("wordsé");
    Input::PressKey(KeyCode::Backspace);
    Input::PressKey(KeyCode::Backspace);
    Engine::Get().Step(1);
    Input::ReleaseKey(KeyCode::Backspace);
    // Return ends the edit: the handler receives the final text and the field gives up focus.
    Input::PressKey(KeyCode::Return);
    Engine::Get().Step(1);
    EXPECT_EQ(field->text(), "word");
    EXPECT_EQ(ended, "word");
    EXPECT_FALSE(field->focused());
}

TEST_F(SceneTest, LeavingASceneDestroysItsObjectsAndCancelsItsWork) {
    // Counts living objects through a reference, so destruction by the scene shows up in the
    // test's own variable.
    struct Tracked : Behaviour {
        int& alive;
        explicit Tracked(int& a) : alive(a) { ++alive; }
        ~Tracked() override { --alive; }
    };
    int alive = 0, routineSteps = 0, delayed = 0, persistent = 0;
    SceneManager::Register("one", [&](Scene& s) {
        s.Make<Tracked>(alive);
        s.Make<Tracked>(alive);
        // The counter is passed as a parameter because a coroutine keeps its parameters in its
        // frame; a capture would live in the temporary lambda, which is gone before the first
        // resume.
        Engine::Get().StartRoutine([](int& n) -> Routine {
            for (;;) {
                co_await NextFrame{};
                ++n;
            }
        }(routineSteps));
        Engine::Get().Invoke(1.0, [&] { ++delayed; });
    });
    SceneManager::Register("two", [](Scene&) {});
    ASSERT_TRUE(SceneManager::LoadScene("one"));
    Engine::Get().Step(3);
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(routineSteps, 3);

    SceneManager::LoadSceneAsync("two");
    EXPECT_EQ(SceneManager::Active()->name, "one");  // the change waits for the end of the frame
    Engine::Get().Step(1);
    EXPECT_EQ(SceneManager::Active()->name, "two");
    EXPECT_EQ(alive, 0);
    // Read after the change, so it doesn't matter whether the routine still ran in the frame that
    // left the scene.
    int stepsAtLeave = routineSteps;
    Engine::Get().Invoke(0.5, [&] { ++persistent; });  // belongs to scene "two"
    Engine::Get().Step(120);
    EXPECT_EQ(routineSteps, stepsAtLeave);
    EXPECT_EQ(delayed, 0);
    EXPECT_EQ(persistent, 1);
    EXPECT_FALSE(SceneManager::LoadScene("missing"));
}

TEST_F(SceneTest, TouchFollowsTheSamePathAsTheMouse) {
    int clicks = 0;
    SceneManager::Register("touch", [&](Scene& s) {
        auto* b = s.root()->AddChild<Button>("b", "B");
        b->localPosition = {300, 300};
        b->size = {100, 100};
        b->onClick.Add([&] { ++clicks; });
    });
    SceneManager::LoadScene("touch");
    // Touches are set by id, here 7, but read back by index, so this one is GetTouch(0).
    Input::SetTouch(7, {300, 300}, true);
    Engine::Get().Step(1);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The finger slides 10 to the right but stays on the button, which spans 250 to 350, so its
    // release still counts as a click.
    Input::SetTouch(7, {310, 300}, true);
    Engine::Get().Step(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    Input::SetTouch(7, {310, 300}, false);
    Engine::Get().Step(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // A new press right after the release is a new touch, not lost with the old one.
    Input::SetTouch(7, {300, 300}, true);
    Engine::Get().Step(1);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::SetTouch(7, {300, 300}, false);
    Engine::Get().Step(1);
    // The first step reports the touch as Ended; it takes this second one for the touch to leave
    // the list.
    Engine::Get().Step(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(clicks, 2);
}
