#pragma once

#include "platform/Node.h"

namespace vm {

// The short notice that a word was already played in a hardcore game: shows its element and
// hides it again after `showSeconds`. Showing again restarts the time.
class HardCoreTextFlash {
public:
    explicit HardCoreTextFlash(Node* element, double showSeconds = 1.5);
    ~HardCoreTextFlash();
    HardCoreTextFlash(const HardCoreTextFlash&) = delete;
    HardCoreTextFlash& operator=(const HardCoreTextFlash&) = delete;

    void Show();
    bool Showing() const;

    Node* const element;
    const double showSeconds;
};

}  // namespace vm
