#pragma once
#include <string>

namespace vm {
class Node;
class Label;
}  // namespace vm

// The panel a computer seat shows for the one frame before it plays its turn.
class AITurnOverlay {
public:
    static inline thread_local AITurnOverlay* instnace = nullptr;

    explicit AITurnOverlay(vm::Node* parent);
    ~AITurnOverlay();
    AITurnOverlay(const AITurnOverlay&) = delete;
    AITurnOverlay& operator=(const AITurnOverlay&) = delete;

    vm::Node* parent = nullptr;  // the panel
    vm::Label* mainText = nullptr;

    // "Loading..." when `text` is empty.
    void Show(const std::string& text);
    void ChangeString(const std::string& text);
    void Hide();
    bool Showing() const;
};
