#pragma once
#include <string>

#include "platform/Image.h"
#include "cards/IDraggable.h"

namespace vm {
class Label;
}  // namespace vm

class BaseCard;
class CardAnimation;

// A card's picture: the child of the card object that is scaled and lifted, and the element the
// touch interpreter picks up. Face elements (letter, wild button, markers) belong under it so they
// move with it. The simple look: genre colour, letter; the full faces build on it.
class BasicCardImage : public vm::Image, public IDraggable {
public:
    explicit BasicCardImage(std::string name = "CardImage", std::string picture = {});

    BaseCard* cardMaster = nullptr;
    CardAnimation* cardAnimation = nullptr;
    bool dragging = false;  // the card is being dragged

    vm::Image* outlineImage = nullptr;  // shown while outlined
    vm::Image* cardBack = nullptr;      // shown while face down
    vm::Label* letterText = nullptr;

    BaseCard* GetCardMaster() override { return cardMaster; }
    bool CanDrag() override;
    void StartDrag() override;

    void SetCardBack(bool b);
    void SetOutline(bool b);
    bool Outlined() const;
    // Genre colour and letter of the card, from cardMaster.
    void RefreshLook();

    // Genre colour of the simple face.
    static vm::Color ThemeColor(int theme);
};
