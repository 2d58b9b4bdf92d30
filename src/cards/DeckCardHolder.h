#pragma once
#include "cards/HandHolder.h"

// The offer row: a card may be dragged (to buy it) only in the Buy phase of the seat whose turn it
// is, and only when that seat can pay for it.
class DeckCardHolder : public HandHolder {
public:
    explicit DeckCardHolder(std::string name = "DeckCardHolder");
    bool CanDrag(const BaseCard* b) const override;
};
