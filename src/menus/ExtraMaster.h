#pragma once
#include <vector>

namespace vm {
class Node;
}

class BaseCard;
class CardPool;
class CardTemplate;
class MassCardDisplayer;

// The card viewer: every card of the catalogue, in catalogue order, in the card browser.
class ExtraMaster {
public:
    static inline ExtraMaster* instnace = nullptr;

    // `pool` makes the displayable copies; `displayer` shows them.
    ExtraMaster(std::vector<const CardTemplate*> allCards, CardPool* pool, MassCardDisplayer* displayer);
    ~ExtraMaster();
    ExtraMaster(const ExtraMaster&) = delete;
    ExtraMaster& operator=(const ExtraMaster&) = delete;

    std::vector<const CardTemplate*> allCards;
    std::vector<BaseCard*> cards;  // the copies on display
    bool zoomable = false;         // the copies answer the pointer, for the zoom view

    // The scene has started: the back key leads to the main menu.
    void Start();
    void ViewAllCards();
    void MainMenu();

private:
    CardPool* pool_;
    MassCardDisplayer* displayer_;
};
