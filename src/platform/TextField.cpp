/*
 * Edits one line of text from a frame's keys and typed text and shows it through a child label.
 * Edits pass through SetText, which applies the limit and reports changes; focus passes through
 * Focus, which keeps focusedCount right and reports the end of editing. Draw fills the label from
 * the current state, so the setters leave it alone.
 */
#include "platform/TextField.h"

#include "platform/Input.h"

namespace vm {

TextField::TextField(std::string n, std::string ph) : Image(std::move(n)), placeholder(std::move(ph)) {
    color = Color::White();
    outline = 2;
    textLabel = AddChild<Label>("Text", "", 32);
    textLabel->raycastTarget = false;
    textLabel->align = TextAlign::Left;
    textLabel->wrap = false;
}

void TextField::SetText(const std::string& t) {
    std::string v = characterLimit && t.size() > characterLimit ? t.substr(0, characterLimit) : t;
    // Compared after the cut, so typing into a full field raises no event.
    if (v == text_) return;
    text_ = v;
    onValueChanged.Invoke(text_);
}

TextField::~TextField() {
    // A field destroyed in focus gives back its count without raising onEndEdit.
    if (focused_) --focusedCount;
}

void TextField::Focus(bool on) {
    if (on == focused_) return;
    focused_ = on;
    focusedCount += on ? 1 : -1;
    if (!on) onEndEdit.Invoke(text_);
}

void TextField::ProcessKeys() {
    if (!focused_ || !interactable) return;
    // Works on a copy, so typing and erasing in one frame give at most one onValueChanged. Typed
    // text goes in first, then each Backspace takes from the end.
    std::string t = text_;
    if (!Input::inputString().empty()) t += Input::inputString();
    for (KeyCode k : Input::keyPresses()) {
        if (k != KeyCode::Backspace) continue;
        // A whole character goes, not the last byte of one.
        while (!t.empty() && (static_cast<unsigned char>(t.back()) & 0xC0) == 0x80) t.pop_back();
        if (!t.empty()) t.pop_back();
    }
    SetText(t);
    // Comes after SetText, so onEndEdit gets this frame's typing too.
    if (Input::GetKeyDown(KeyCode::Return)) Focus(false);
}

void TextField::Draw(RenderContext& rc) const {
    Image::Draw(rc);
    auto* l = const_cast<Label*>(textLabel);
    l->size = {size.x - 16, size.y};
    l->pivot = pivot;
    l->localPosition = {8, 0, 0};
    if (text_.empty()) {
        l->text = placeholder;
        l->color = Color::Grey();
    } else {
        l->text = password ? std::string(text_.size(), '*') : text_;
        l->color = Color::Black();
    }
    if (focused_) rc.OutlineQuad(WorldQuad(), Color::Blue(), 3);
}

}  // namespace vm
