#pragma once
#include "platform/Image.h"

namespace vm {

// A clipped viewport over a taller `content` child, scrolled vertically by dragging or by SetScroll.
class ScrollView : public Image {
public:
    explicit ScrollView(std::string name = {});
    Node* content = nullptr;
    float contentHeight = 0;

    float scroll() const { return scroll_; }
    float maxScroll() const;
    void SetScroll(float offset);  // 0 shows the top of the content

    void OnPointerDown(Vec2 p) override { dragFrom_ = p.y; }
    void OnDrag(Vec2 p) override;
    // The mouse wheel: a notch away from the user shows what is above.
    void Wheel(float notches) { SetScroll(scroll_ - notches * wheelStep); }
    float wheelStep = 80;
    void Draw(RenderContext& rc) const override;
    bool DrawsChildren() const override { return true; }
    bool ClipsChildren() const override { return true; }

private:
    void Place();
    float scroll_ = 0;
    float dragFrom_ = 0;
};

}  // namespace vm
