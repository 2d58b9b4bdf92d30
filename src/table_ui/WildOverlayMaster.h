#pragma once
#include <string>
#include <vector>

#include "ui_kit/BaseOverlay.h"

// The letter chooser of a card turned wild. It answers the card's own wild switch by itself.
class WildOverlayMaster : public BaseOverlay {
public:
    static inline thread_local WildOverlayMaster* instance = nullptr;

    explicit WildOverlayMaster(vm::Node* parent);
    ~WildOverlayMaster() override;

    void AddCardForWild(BaseCard* b);
    // Upper-cased before it reaches the card.
    void LetterPressed(const std::string& a);
    void Cancel();

    // The letters offered (layout data).
    std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    int columns = 7;

    BaseCard* card = nullptr;
    std::vector<vm::Button*> letterButtons;
    vm::Button* cancelButton = nullptr;
};
