#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Vec.h"
#include "ui_kit/BaseOverlay.h"

namespace vm {
class Node;
class Image;
class Label;
class Button;
class ScrollView;
}  // namespace vm

class BaseCard;
class HandHolder;

// A titled, scrolling grid of cards over everything else: the card viewer's "All Cards", a deck, a
// discard pile, a seat's deck at the end of the game. The cards are borrowed: closing puts each
// back where it was with its wild state, unlocks the rows it locked, then tells the caller (who
// re-lays its piles and rows, or destroys copies made for the view). Touches on the shown cards
// do nothing.
class MassCardDisplayer : public BaseOverlay {
public:
    static inline thread_local MassCardDisplayer* instance = nullptr;

    explicit MassCardDisplayer(vm::Node* parent);
    ~MassCardDisplayer() override;

    vm::ScrollView* scroll = nullptr;
    vm::Button* closeButton = nullptr;
    vm::Image* inkImage = nullptr;
    vm::Label* inkText = nullptr;
    vm::Image* removerImage = nullptr;
    vm::Label* removerText = nullptr;

    int perRow = 9;
    float cardScale = 1.2f;  // times the resting scale
    vm::Vec2 tile{180, 250};

    // Shows `cards` (sorted by letter unless `dontOrder`); `ink` and `remover` are shown when 0 or
    // more. `onClose` runs once, when the view closes.
    void DisplayCards(const std::vector<BaseCard*>& cards, std::function<void()> onClose, const std::string& title,
                      int ink = -1, int remover = -1, bool dontOrder = false);
    // Closes the view and gives every card back.
    void Clear();
    const std::vector<BaseCard*>& cards() const { return cards_; }

private:
    struct Kept {
        BaseCard* card;
        vm::Node* parent;
        int sibling;
        vm::Vec3 position;
        vm::Vec3 scale;
        float rotation;
        bool active;
        bool faceUp;
        bool outlined;
        ICardMaster* master;
        HandHolder* holder;
        bool wild;
        std::string wildLetter;
        bool wildLocked;
    };
    struct RowLock {
        HandHolder* row;
        bool disableDrag;
    };
    void ShowCounter(vm::Image* image, vm::Label* text, int n);
    std::vector<Kept> kept_;
    std::vector<RowLock> rows_;
    std::vector<BaseCard*> cards_;
    std::function<void()> onClose_;
    bool shareHidden_ = false;
};
