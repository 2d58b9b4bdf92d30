/*
 * Keeps the faces of the pool's cards up to date and answers requests about their effect lines.
 * SyncAll walks the cards made so far, while the other calls go to the EffectUIText of one card.
 * The object registers itself as the ICardFaceLines instance for as long as it lives.
 */
#include "table_ui/CardFaces.h"

#include "cards/BaseCard.h"
#include "cards/CardPool.h"
#include "cards/BasicCardImage.h"
#include "table_ui/EffectUIText.h"

#include <algorithm>

void CardFaces::SyncAll() {
    if (!pool_) return;
    for (BaseCard* c : pool_->AllMade()) {
        BasicCardImage* img = c->cardImage;
        if (!img) continue;
        if (!img->FaceBuilt()) {
            // An unbuilt face waits until its card is active; once built, it is synced even while
            // the card is hidden.
            if (!c->activeInHierarchy()) continue;
            img->BuildFace();
        }
        img->SyncFace();
    }
}

CardFaces::CardFaces(CardPool* pool) : pool_(pool) { ICardFaceLines::instance = this; }

CardFaces::~CardFaces() {
    if (ICardFaceLines::instance == this) ICardFaceLines::instance = nullptr;
}

void CardFaces::DressFace(BaseCard* card) { EffectUIText::DressFace(card); }

void CardFaces::ClearHighlights(BaseCard* card) {
    if (EffectUIText* lines = EffectUIText::For(card)) lines->ClearAllHighlights();
}

// Lists each effect once, in line order: lines for A, A and B give A, B. Lines without an effect
// are skipped, and a card without effect lines gives an empty list.
std::vector<const BaseCardEffect*> CardFaces::EffectsShown(BaseCard* card) {
    std::vector<const BaseCardEffect*> shown;
    if (EffectUIText* lines = EffectUIText::For(card))
        for (const CardUIEffects& e : lines->list)
            if (e.cardEffect && std::find(shown.begin(), shown.end(), e.cardEffect) == shown.end())
                shown.push_back(e.cardEffect);
    return shown;
}

void CardFaces::HighlightEffect(BaseCard* card, const BaseCardEffect* effect, bool on, vm::Color colour) {
    if (EffectUIText* lines = EffectUIText::For(card)) lines->HighlightEffect(effect, on, colour);
}
