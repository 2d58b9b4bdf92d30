#pragma once
#include "platform/CallbackList.h"
#include "platform/Image.h"
#include "platform/Label.h"

namespace vm {

// A one-line text input. A click focuses it; typed text and backspace edit it; Return ends editing.
class TextField : public Image {
public:
    explicit TextField(std::string name = {}, std::string placeholder = {});
    ~TextField() override;
    // Fields of this thread in focus: with none, a frame's keys need no walk over the scene.
    static inline thread_local int focusedCount = 0;
    bool interactable = true;
    bool password = false;  // shown as dots
    size_t characterLimit = 0;  // 0: no limit
    CallbackList<const std::string&> onValueChanged;
    CallbackList<const std::string&> onEndEdit;
    Label* textLabel = nullptr;
    std::string placeholder;

    const std::string& text() const { return text_; }
    void SetText(const std::string& t);
    bool focused() const { return focused_; }
    void Focus(bool on);
    // Applies this frame's typed text and keys (the scene's event pass calls it).
    void ProcessKeys();

    bool Interactable() const override { return interactable && raycastTarget; }
    void OnPointerClick(Vec2) override { Focus(true); }
    void Draw(RenderContext& rc) const override;

private:
    std::string text_;
    bool focused_ = false;
};

}  // namespace vm
