#include "platform/Scene.h"

#include <optional>
#include <set>
#include <utility>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ScrollView.h"
#include "platform/TextField.h"

namespace vm {
// Scenes belong to the thread that runs them (one table per thread); the game runs on the main thread.
namespace {
thread_local uint64_t nextToken = 0;
std::map<std::string, SceneManager::Builder>& builders() {
    static thread_local std::map<std::string, SceneManager::Builder> b;
    return b;
}
std::unique_ptr<Scene>& active() {
    static thread_local std::unique_ptr<Scene> s;
    return s;
}
thread_local const Engine* hooked = nullptr;  // the engine the pointer dispatch is subscribed to

struct PointerState {
    Node* pressed = nullptr;
    bool overControl = false;
    bool wasDown = false;
};
thread_local PointerState pointer;

void hook() {
    if (hooked == &Engine::Get()) return;
    hooked = &Engine::Get();
    Node::destroyedHook = [](Node* n) {
        if (pointer.pressed == n) pointer.pressed = nullptr;
    };
    Engine::Get().frameStarted.Add([] { SceneManager::DispatchPointer(); });
}

// The wheel scrolls the list under the pointer: the one holding the front-most element there, so
// an overlay's blocker keeps it from the lists behind.
void WheelAt(Scene& s, Vec2 at, float notches) {
    for (const auto& hit : HitTest(*s.root(), at)) {
        if (!hit.node->activeInHierarchy()) continue;
        for (Node* n = hit.node; n; n = n->parent())
            if (auto* view = dynamic_cast<ScrollView*>(n)) {
                view->Wheel(notches);
                return;
            }
        return;
    }
}
}  // namespace

Scene::Scene(std::string n) : name(std::move(n)), root_(std::make_unique<Node>("Root")), token_(++nextToken) {
    root_->size = {static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    root_->pivot = {0, 0};
}

Scene::~Scene() {
    Engine::Get().CancelToken(token_);
    while (!objects_.empty()) objects_.pop_back();
    root_.reset();
    Engine::Get().DestroyFinishedRoutines();
}

void SceneManager::Register(const std::string& name, Builder b) { builders()[name] = std::move(b); }
bool SceneManager::Has(const std::string& name) { return builders().count(name) > 0; }

void SceneManager::Unload() {
    pointer = {};
    active().reset();
    Engine::Get().currentToken = 0;
}

namespace {
// The shape the window asks for (absent until a window follows its shape), and the scenes that
// have only the landscape layout so far.
std::optional<ScreenShape>& wantedShape() {
    static thread_local std::optional<ScreenShape> s;
    return s;
}
std::map<std::string, std::set<ScreenShape>>& laidOutFor() {
    static thread_local std::map<std::string, std::set<ScreenShape>> s;
    return s;
}
ShapeArea AreaFor(const std::string& scene) {
    const ScreenShape shape = wantedShape().value_or(ScreenShape::Landscape);
    auto it = laidOutFor().find(scene);
    return DesignArea(it == laidOutFor().end() || it->second.count(shape) ? shape : ScreenShape::Landscape);
}
// The scene about to be built lays out for the window's shape.
void TakeArea(const std::string& scene) {
    if (!wantedShape()) return;
    const ShapeArea a = AreaFor(scene);
    Screen::width = a.width;
    Screen::height = a.height;
}
}  // namespace

void SceneManager::LaidOutFor(const std::string& name, std::initializer_list<ScreenShape> shapes) {
    laidOutFor()[name] = std::set<ScreenShape>(shapes);
}

void SceneManager::ChangeShape(ScreenShape shape) {
    wantedShape() = shape;
    Scene* s = Active();
    if (!s) {
        const ShapeArea a = DesignArea(shape);
        Screen::width = a.width;
        Screen::height = a.height;
        return;
    }
    const ShapeArea a = AreaFor(s->name);
    if (s->keepsShape || (a.width == Screen::width && a.height == Screen::height)) return;
    const std::string name = s->name;
    const uint64_t token = s->token();
    Engine::Get().AtEndOfFrame([name, token] {
        if (!Active() || Active()->token() != token) return;
        const ShapeArea now = AreaFor(name);
        if (now.width != Screen::width || now.height != Screen::height) LoadScene(name);
    });
}

bool SceneManager::LoadScene(const std::string& name) {
    hook();
    auto it = builders().find(name);
    if (it == builders().end()) {
        Log::Error("no scene named " + name);
        return false;
    }
    Unload();
    TakeArea(name);
    active() = std::make_unique<Scene>(name);
    Engine::Get().currentToken = active()->token();
    it->second(*active());
    return true;
}

void SceneManager::LoadSceneAsync(const std::string& name) {
    Engine::Get().AtEndOfFrame([name] { LoadScene(name); });
}

Scene* SceneManager::Active() { return active().get(); }

bool SceneManager::PointerOverControl() { return pointer.overControl; }

void SceneManager::DispatchPointer() {
    Scene* s = Active();
    if (!s) return;
    bool down = Input::GetMouseButton(0);
    Vec2 at = Input::mousePosition();
    if (Input::touchCount() > 0) {
        Touch t = Input::GetTouch(0);
        down = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        at = t.position;
    }
    bool pressedNow = down && !pointer.wasDown;
    bool releasedNow = !down && pointer.wasDown;
    pointer.wasDown = down;

    if (pressedNow) {
        pointer.pressed = nullptr;
        pointer.overControl = false;
        for (const auto& hit : HitTest(*s->root(), at)) {
            if (!hit.node->activeInHierarchy()) continue;
            pointer.overControl = hit.node->Interactable();
            if (hit.node->Interactable()) pointer.pressed = hit.node;
            break;  // the front-most pointer-hit element takes the press, even if it is only a picture
        }
        // Clicking anywhere else ends editing of text fields.
        std::function<void(Node*)> unfocus = [&](Node* n) {
            if (auto* tf = dynamic_cast<TextField*>(n); tf && tf != pointer.pressed) tf->Focus(false);
            for (const auto& c : n->children()) unfocus(c.get());
        };
        if (TextField::focusedCount > 0) unfocus(s->root());
        if (pointer.pressed) pointer.pressed->OnPointerDown(at);
    } else if (down && pointer.pressed) {
        pointer.pressed->OnDrag(at);
    } else if (releasedNow && pointer.pressed) {
        Node* n = pointer.pressed;
        pointer.pressed = nullptr;
        n->OnPointerUp(at);
        if (n->activeInHierarchy() && n->ShownAt(at)) n->OnPointerClick(at);
    }
    if (!down && !releasedNow) pointer.overControl = false;
    if (const float wheel = Input::mouseWheel(); wheel != 0) WheelAt(*s, at, wheel);

    // Only a focused field takes keys; most frames have none, and the walk costs more than a
    // computer's whole turn.
    if (TextField::focusedCount == 0) return;
    std::function<void(Node*)> keys = [&](Node* n) {
        if (auto* tf = dynamic_cast<TextField*>(n)) tf->ProcessKeys();
        for (const auto& c : n->children()) keys(c.get());
    };
    keys(s->root());
}

}  // namespace vm
