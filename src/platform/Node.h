#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/PooledAllocation.h"
#include "platform/RenderContext.h"
#include "platform/Vec.h"

namespace vm {

// A scene-graph element. Children are owned and ordered: later siblings draw on top. Positions are
// local to the parent, in design units (origin lower left, y up); the node's rectangle of `size`
// sits around its position according to `pivot`.
class Node : public PooledAllocation {
public:
    using ChildList = std::vector<std::unique_ptr<Node>, PoolAllocator<std::unique_ptr<Node>>>;

    explicit Node(std::string name = {});
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::string name;
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    float rotation = 0;  // degrees
    Vec2 size{0, 0};
    Vec2 pivot{0.5f, 0.5f};
    Color color = Color::White();
    bool raycastTarget = false;  // takes part in the pointer hit test

    template <class T, class... A>
    T* AddChild(A&&... args) {
        auto child = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = child.get();
        Adopt(std::move(child), -1);
        return raw;
    }
    Node* Adopt(std::unique_ptr<Node> child, int index = -1);
    // Moves this node under a new parent (kept in place on screen when keepWorld is set).
    void SetParent(Node* newParent, bool keepWorld = false, int index = -1);
    std::unique_ptr<Node> Detach();
    Node* parent() const { return parent_; }
    const ChildList& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Node* GetChild(int i) const { return children_.at(static_cast<size_t>(i)).get(); }
    // Room for n children at once, for a node that knows how many it is about to get.
    void ReserveChildren(size_t n) { children_.reserve(n); }
    Node* Find(const std::string& childName) const;  // depth-first by name

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);

    // World (design-screen) placement.
    Vec3 position() const;
    void SetPosition(Vec3 world);
    Vec3 lossyScale() const;
    float worldRotation() const;
    Vec2 WorldToLocal(Vec2 world) const;
    Vec2 LocalToWorld(Vec2 local) const;
    Quad WorldQuad() const;
    bool ContainsPoint(Vec2 world) const;
    // Within the node and within every ancestor that clips its children: where a press on it lands.
    bool ShownAt(Vec2 world) const;

    // Removes the node at the end of the frame (it leaves the tree and the hit test at once).
    static void Destroy(Node* node);

    virtual void Draw(RenderContext&) const {}
    // Interactive elements answer pointer events routed to them by the event system.
    virtual bool Interactable() const { return raycastTarget; }
    virtual void OnPointerDown(Vec2) {}
    virtual void OnPointerUp(Vec2) {}
    virtual void OnPointerClick(Vec2) {}
    virtual void OnDrag(Vec2) {}

    void DrawTree(RenderContext& rc) const;
    // A branch drawn over the whole tree rather than in its place (a card being dragged across
    // other rows and piles).
    virtual bool DrawnOnTop() const { return false; }
    // Told of every node's destruction, so holders of plain pointers (the pointer dispatcher) let go.
    static inline thread_local void (*destroyedHook)(Node*) = nullptr;
    // Containers that clip draw their own children.
    virtual bool DrawsChildren() const { return false; }
    // Children outside this node's rectangle are not seen, so the hit test does not find them there.
    virtual bool ClipsChildren() const { return false; }

private:
    void DrawBranch(RenderContext& rc, std::vector<const Node*>& onTop) const;

    Node* parent_ = nullptr;
    ChildList children_;
    bool active_ = true;
};

struct HitResult {
    Node* node;
    int depth;  // drawing depth: higher draws later, nearer the player
};

// Pointer-hit elements under a point, front to back.
std::vector<HitResult> HitTest(const Node& root, Vec2 point);

}  // namespace vm
