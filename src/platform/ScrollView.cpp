/*
 * Scrolls a content node inside a clipped view, with drags changing an offset that also positions
 * the content.
 */
#include "platform/ScrollView.h"

#include <algorithm>

namespace vm {

ScrollView::ScrollView(std::string n) : Image(std::move(n)) {
    color = {0, 0, 0, 40};
    content = AddChild<Node>("Content");
}

// Content 500 high in a 200 view gives 300; shorter content gives 0.
float ScrollView::maxScroll() const { return std::max(0.0f, contentHeight - size.y); }

void ScrollView::SetScroll(float offset) {
    scroll_ = std::clamp(offset, 0.0f, maxScroll());
    Place();
}

void ScrollView::Place() {
    // Content hangs from the view's top edge, moved up as it scrolls.
    content->localPosition = {0, (1 - pivot.y) * size.y + scroll_, 0};
}

void ScrollView::OnDrag(Vec2 p) {
    SetScroll(scroll_ + (p.y - dragFrom_));
    dragFrom_ = p.y;
}

void ScrollView::Draw(RenderContext& rc) const {
    // Size or pivot may have changed since the last SetScroll, so place again.
    const_cast<ScrollView*>(this)->Place();
    Image::Draw(rc);
    rc.PushClip(WorldQuad());
    for (const auto& c : children()) c->DrawTree(rc);
    rc.PopClip();
}

}  // namespace vm
