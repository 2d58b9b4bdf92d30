#pragma once
#include "platform/Behaviour.h"

class CardPool;

// Keeps every shown card's face in line with its card: builds a face the first time the card is on
// screen and follows its wild letter, ink and markers. A frame in which no card changed touches no
// picture.
class CardFaces : public vm::Behaviour {
public:
    explicit CardFaces(CardPool* pool) : pool_(pool) {}
    void LateUpdate() override { SyncAll(); }
    void SyncAll();

private:
    CardPool* pool_;
};
