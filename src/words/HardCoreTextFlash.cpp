/*
 * Shows and hides a node through the engine's delayed calls, registered under this object; without
 * an element, Show does nothing.
 */
#include "words/HardCoreTextFlash.h"

#include "platform/Engine.h"

namespace vm {

HardCoreTextFlash::HardCoreTextFlash(Node* element_, double showSeconds_) : element(element_), showSeconds(showSeconds_) {
    if (element) element->SetActive(false);
}

// The pending hide captures this, so it must not outlive the object.
HardCoreTextFlash::~HardCoreTextFlash() { Engine::Get().CancelInvokes(this); }

void HardCoreTextFlash::Show() {
    if (!element) return;
    Engine::Get().CancelInvokes(this);
    element->SetActive(true);
    Engine::Get().Invoke(showSeconds, [this] { element->SetActive(false); }, this);
}

bool HardCoreTextFlash::Showing() const { return element && element->activeSelf(); }

}  // namespace vm
