#pragma once

class BaseCard;

// A screen element the touch interpreter can pick up and drag: a card's picture.
class IDraggable {
public:
    virtual ~IDraggable() = default;
    // The card this element shows.
    virtual BaseCard* GetCardMaster() = 0;
    virtual bool CanDrag() = 0;
    // The drag begins: the card stops whatever it was animating.
    virtual void StartDrag() = 0;
};
