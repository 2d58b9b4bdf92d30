/*
 * Builds one message panel, hidden at first, and switches it on and off. The newest overlay is
 * reached through instnace.
 */
#include "ai/AITurnOverlay.h"

#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"

AITurnOverlay::AITurnOverlay(vm::Node* tableRoot) {
    instnace = this;
    auto* panel = tableRoot->AddChild<vm::Image>("AITurnOverlay");
    panel->color = {236, 226, 200, 235};
    panel->outline = 3;
    panel->size = {760, 160};
    panel->localPosition = {960, 540, 0};
    // Lets pointer input pass through to what lies beneath.
    panel->raycastTarget = false;
    parent = panel;
    mainText = panel->AddChild<vm::Label>("AITurnText", "", 48);
    mainText->size = {720, 120};
    mainText->color = {52, 38, 30, 255};
    parent->SetActive(false);
}

AITurnOverlay::~AITurnOverlay() {
    // A newer overlay may have taken the place already; its entry must survive.
    if (instnace == this) instnace = nullptr;
}

void AITurnOverlay::Show(const std::string& text) {
    mainText->text = text.empty() ? "Loading..." : text;
    parent->SetActive(true);
    // Siblings are drawn in order, so last means on top.
    parent->SetAsLastSibling();
}

void AITurnOverlay::ChangeString(const std::string& text) { mainText->text = text; }

void AITurnOverlay::Hide() { parent->SetActive(false); }

bool AITurnOverlay::Showing() const { return parent->activeSelf(); }
