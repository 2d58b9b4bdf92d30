#pragma once
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/ScreenShape.h"

namespace vm {

class Behaviour;

// One loaded scene: its node tree and the objects its builder made. Leaving the scene destroys the
// objects (last made, first destroyed), then the tree, and cancels the scene's routines, delayed
// calls and HTTP requests.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();

    const std::string name;
    Node* root() const { return root_.get(); }
    uint64_t token() const { return token_; }
    // A scene whose state lives only in its objects (a game in progress) keeps its design area
    // when the window changes shape, and takes the new one when the next scene loads.
    bool keepsShape = false;

    template <class T, class... A>
    T* Make(A&&... args) {
        auto obj = std::make_unique<Holder<T>>(std::forward<A>(args)...);
        T* raw = &obj->value;
        objects_.push_back(std::move(obj));
        return raw;
    }
    template <class T>
    T* Own(std::unique_ptr<T> p) {
        T* raw = p.get();
        objects_.push_back(std::make_unique<PtrHolder<T>>(std::move(p)));
        return raw;
    }

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class T>
    struct Holder : HolderBase {
        template <class... A>
        explicit Holder(A&&... a) : value(std::forward<A>(a)...) {}
        T value;
    };
    template <class T>
    struct PtrHolder : HolderBase {
        explicit PtrHolder(std::unique_ptr<T> p) : value(std::move(p)) {}
        std::unique_ptr<T> value;
    };
    std::unique_ptr<Node> root_;
    std::vector<std::unique_ptr<HolderBase>> objects_;
    uint64_t token_;
};

// Scenes by name: builders are registered once; loading replaces the active scene.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    static void Register(const std::string& name, Builder builder);
    static bool Has(const std::string& name);

    // Builds the scene now (the old one is torn down first).
    static bool LoadScene(const std::string& name);
    // Builds it at the start of the next frame.
    static void LoadSceneAsync(const std::string& name);
    static Scene* Active();
    static void Unload();  // tears down the active scene (tests, shutdown)
    // The window took this shape: its design area is taken at once when no scene is loaded, by
    // building the active scene again at the end of the frame, or with the next scene for one
    // that keeps its shape.
    static void ChangeShape(ScreenShape shape);
    // The shapes a scene has layouts for (all, unless said here): in any other shape it keeps the
    // landscape area, whole and letterboxed.
    static void LaidOutFor(const std::string& name, std::initializer_list<ScreenShape> shapes);

    // Dispatches this frame's pointer input to the active scene's controls (the engine calls it).
    static void DispatchPointer();
    // Controls that took the pointer-down this frame; the table's touch interpreter consults it.
    static bool PointerOverControl();
};

}  // namespace vm
