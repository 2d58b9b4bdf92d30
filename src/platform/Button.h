#pragma once
#include "platform/CallbackList.h"
#include "platform/Image.h"
#include "platform/Label.h"

namespace vm {

// A clickable picture with an optional caption. A disabled button shows greyed and ignores clicks.
class Button : public Image {
public:
    explicit Button(std::string name = {}, std::string caption = {});
    bool interactable = true;
    CallbackList<> onClick;
    Label* label = nullptr;  // the caption child
    Color disabledTint{150, 150, 150, 255};

    void SetText(const std::string& text);
    std::string Text() const;
    // What a click does; tests call it to press the button as the player would.
    void Click();

    bool Interactable() const override { return interactable && raycastTarget; }
    void OnPointerClick(Vec2) override { Click(); }
    void Draw(RenderContext& rc) const override;
};

}  // namespace vm
