#include "platform/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Engine.h"

namespace vm {
namespace {
Vec2 rotate(Vec2 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

Node::Node(std::string n) : name(std::move(n)) {}
Node::~Node() {
    // Children are destroyed first, so the hook hears of them before it hears of their parent.
    children_.clear();
    // Derived parts are already gone here, so the hook may use the pointer's value and Node's own
    // members, nothing more.
    if (destroyedHook) destroyedHook(this);
}

// The child must not be null. An index that is negative or beyond the end appends.
Node* Node::Adopt(std::unique_ptr<Node> child, int index) {
    Node* raw = child.get();
    raw->parent_ = this;
    if (index < 0 || index > childCount())
        children_.push_back(std::move(child));
    else
        children_.insert(children_.begin() + index, std::move(child));
    return raw;
}

std::unique_ptr<Node> Node::Detach() {
    if (!parent_) return nullptr;
    auto& sib = parent_->children_;
    // From the back: a node leaving a pile is most often the one that came last.
    auto rit = std::find_if(sib.rbegin(), sib.rend(), [&](const auto& c) { return c.get() == this; });
    // A reverse iterator's base() lies one past the element it refers to, hence the step back.
    auto it = std::prev(rit.base());
    std::unique_ptr<Node> self = std::move(*it);
    sib.erase(it);
    parent_ = nullptr;
    return self;
}

// With the same parent and an index this reorders, and the index counts the siblings left after
// detaching. A node without a parent is not attached, as Detach has no ownership to pass on; such
// a node goes in through Adopt.
void Node::SetParent(Node* newParent, bool keepWorld, int index) {
    if (newParent == parent_ && index < 0) return;
    // The world placement is wanted only to keep it; cards change piles all game long.
    Vec3 world, scale;
    float rot = 0;
    if (keepWorld) {
        world = position();
        scale = lossyScale();
        rot = worldRotation();
    }
    auto self = Detach();
    if (!self || !newParent) {
        self.release();  // a root node without a parent is owned by whoever holds it
        return;
    }
    newParent->Adopt(std::move(self), index);
    if (keepWorld) {
        SetPosition(world);
        Vec3 ps = newParent->lossyScale();
        // Divides out the new parent's scale: world scale 2 under a parent scaled 4 gives 0.5. An
        // axis with parent scale 0 keeps the world value instead of dividing by zero.
        localScale = {ps.x ? scale.x / ps.x : scale.x, ps.y ? scale.y / ps.y : scale.y, ps.z ? scale.z / ps.z : scale.z};
        rotation = rot - newParent->worldRotation();
    }
}

// Looks at descendants only, not at this node, and finishes one child's whole branch before the
// next sibling.
Node* Node::Find(const std::string& n) const {
    for (const auto& c : children_) {
        if (c->name == n) return c.get();
        if (Node* f = c->Find(n)) return f;
    }
    return nullptr;
}

int Node::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!parent_) return;
    Node* p = parent_;
    auto self = Detach();
    // Clamped after Detach, when the list is one shorter: for the last place among three,
    // SetAsLastSibling passes 3, which becomes 2, the end of the remaining two.
    index = std::clamp(index, 0, p->childCount());
    p->Adopt(std::move(self), index);
}

void Node::SetAsLastSibling() { SetSiblingIndex(parent_ ? parent_->childCount() : 0); }
void Node::SetAsFirstSibling() { SetSiblingIndex(0); }

bool Node::activeInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_) return false;
    return true;
}

void Node::SetActive(bool v) { active_ = v; }

Vec3 Node::lossyScale() const {
    Vec3 s = localScale;
    for (const Node* p = parent_; p; p = p->parent_) s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
    return s;
}

float Node::worldRotation() const {
    float r = rotation;
    for (const Node* p = parent_; p; p = p->parent_) r += p->rotation;
    return r;
}

Vec2 Node::LocalToWorld(Vec2 local) const {
    // local is in this node's space: scale, rotate, then offset by this node's world position.
    Vec3 s = lossyScale();
    Vec2 v = rotate({local.x * s.x, local.y * s.y}, worldRotation());
    Vec3 p = position();
    return {p.x + v.x, p.y + v.y};
}

// Undoes LocalToWorld in reverse order: offset, rotation, then scale. An axis scaled to 0 cannot
// be undone and gives 0.
Vec2 Node::WorldToLocal(Vec2 world) const {
    Vec3 p = position();
    Vec2 v = rotate({world.x - p.x, world.y - p.y}, -worldRotation());
    Vec3 s = lossyScale();
    return {s.x ? v.x / s.x : 0, s.y ? v.y / s.y : 0};
}

Vec3 Node::position() const {
    if (!parent_) return localPosition;
    // The parent's place once (asking it twice made each level double the work), then the same
    // sums as LocalToWorld.
    const Vec3 p = parent_->position();
    const Vec3 s = parent_->lossyScale();
    const Vec2 v = rotate({localPosition.x * s.x, localPosition.y * s.y}, parent_->worldRotation());
    // Height z is added without scaling, which SetPosition relies on when it subtracts only the
    // parent's z.
    return {p.x + v.x, p.y + v.y, p.z + localPosition.z};
}

void Node::SetPosition(Vec3 world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    Vec2 l = parent_->WorldToLocal(world.xy());
    localPosition = {l.x, l.y, world.z - parent_->position().z};
}

Quad Node::WorldQuad() const {
    Vec3 s = lossyScale();
    // The step from the pivot to the rectangle's centre: pivot.x 0 with width 100 gives 50, a
    // centred pivot gives 0.
    Vec2 offset{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y};
    return {LocalToWorld(offset), {std::abs(size.x * s.x), std::abs(size.y * s.y)}, worldRotation()};
}

// Compares in local space, so rotation and scale need no special care. Edges count as inside:
// width 100 with a centred pivot covers -50 to 50.
bool Node::ContainsPoint(Vec2 world) const {
    Vec2 l = WorldToLocal(world);
    float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
    return l.x >= x0 && l.x <= x0 + size.x && l.y >= y0 && l.y <= y0 + size.y;
}

bool Node::ShownAt(Vec2 world) const {
    if (!ContainsPoint(world)) return false;
    for (const Node* p = parent_; p; p = p->parent_)
        if (p->ClipsChildren() && !p->ContainsPoint(world)) return false;
    return true;
}

void Node::Destroy(Node* node) {
    if (!node) return;
    auto owned = node->Detach();
    // A root has no parent to take it from and is left alone.
    if (!owned) return;
    // Freed at the end of the frame, so callers higher up the stack may still read it.
    auto holder = std::make_shared<std::unique_ptr<Node>>(std::move(owned));
    Engine::Get().AtEndOfFrame([holder] { holder->reset(); });
}

void Node::DrawTree(RenderContext& rc) const {
    // DrawBranch can append to this list while the loop below runs, so that loop goes by index and
    // reads size() afresh.
    std::vector<const Node*> onTop;
    DrawBranch(rc, onTop);
    // In the order met; one lifted inside another is met while drawing it and comes after it.
    for (size_t i = 0; i < onTop.size(); ++i) onTop[i]->DrawBranch(rc, onTop);
}

void Node::DrawBranch(RenderContext& rc, std::vector<const Node*>& onTop) const {
    if (!active_) return;
    Draw(rc);
    if (DrawsChildren()) return;
    for (const auto& c : children_) {
        if (c->active_ && c->DrawnOnTop())
            onTop.push_back(c.get());
        else
            c->DrawBranch(rc, onTop);
    }
}

namespace {
void collect(const Node& n, Vec2 p, int& depth, std::vector<HitResult>& out) {
    if (!n.activeSelf()) return;
    int mine = depth++;
    const bool inside = (n.raycastTarget || n.ClipsChildren()) && n.ContainsPoint(p);
    if (n.raycastTarget && inside) out.push_back({const_cast<Node*>(&n), mine});
    // What a clipping view hides outside its rectangle takes no presses there either.
    if (n.ClipsChildren() && !inside) return;
    for (const auto& c : n.children()) collect(*c, p, depth, out);
}
}  // namespace

std::vector<HitResult> HitTest(const Node& root, Vec2 point) {
    std::vector<HitResult> out;
    int depth = 0;
    collect(root, point, depth, out);
    // No two depths are equal, so a plain sort already gives one fixed order.
    std::sort(out.begin(), out.end(), [](const HitResult& a, const HitResult& b) { return a.depth > b.depth; });
    return out;
}

}  // namespace vm
