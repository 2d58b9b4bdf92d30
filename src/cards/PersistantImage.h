#pragma once
#include "platform/Image.h"

namespace vm {
class Label;
}

class BaseCard;

// One summary tile of the timeless classics in play: the card's letter on its genre's timeless
// background, its owner's icon in the owner's colour. Shows one classic or none.
class PersistantImage : public vm::Image {
public:
    explicit PersistantImage(std::string name = "PersistantImage");

    BaseCard* card = nullptr;
    vm::Label* letterText = nullptr;
    vm::Image* ownerIcon = nullptr;
    vm::Image* outlineImage = nullptr;

    void Show(BaseCard* c, vm::Color ownerColour, const std::string& ownerIconPicture);
    void Clear();
    void SetThemeBackground(int theme);
    void SetOutline(bool b);
    bool Outlined() const;
};
