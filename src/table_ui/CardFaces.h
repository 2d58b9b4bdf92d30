#pragma once
#include "game/TablePresentation.h"
#include "platform/Behaviour.h"

class CardPool;

// Keeps every shown card's face in line with its card: builds a face the first time the card is on
// screen and follows its wild letter, ink and markers. A frame in which no card changed touches no
// picture.
// It also answers the rules' requests about the faces' effect lines.
class CardFaces : public vm::Behaviour, public ICardFaceLines {
public:
    explicit CardFaces(CardPool* pool);
    ~CardFaces() override;
    void DressFace(BaseCard* card) override;
    void ClearHighlights(BaseCard* card) override;
    std::vector<const BaseCardEffect*> EffectsShown(BaseCard* card) override;
    void HighlightEffect(BaseCard* card, const BaseCardEffect* effect, bool on, vm::Color colour) override;
    void LateUpdate() override { SyncAll(); }
    void SyncAll();

private:
    CardPool* pool_;
};
