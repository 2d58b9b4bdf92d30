#pragma once

class BaseCard;

// The object that currently handles touches on a card (hand, play area, offer row, an overlay...).
// A card names it in BaseCard::cardMas; moving a card between owners is changing that pointer.
class ICardMaster {
public:
    virtual ~ICardMaster() = default;
    // A press and release on the card without dragging it.
    virtual void Clicked(BaseCard* b) = 0;
    // A drag that counts as a click: pulled past the row's threshold (see DragMaster).
    virtual void DragClick(BaseCard* b) = 0;
};
