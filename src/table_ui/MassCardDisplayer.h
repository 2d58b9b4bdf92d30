#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Vec.h"

namespace vm {
class Node;
class Image;
class Label;
class Button;
class ScrollView;
}  // namespace vm

class BaseCard;

// A titled, scrolling grid of cards over everything else: the card viewer's "All Cards", a deck or
// a discard pile. The cards are borrowed: closing puts each back where it was, then tells the
// caller (who may destroy copies made for the view).
class MassCardDisplayer {
public:
    static inline MassCardDisplayer* instance = nullptr;

    explicit MassCardDisplayer(vm::Node* parent);
    ~MassCardDisplayer();
    MassCardDisplayer(const MassCardDisplayer&) = delete;
    MassCardDisplayer& operator=(const MassCardDisplayer&) = delete;

    vm::Image* blocker = nullptr;
    vm::Image* panel = nullptr;
    vm::Label* titleText = nullptr;
    vm::ScrollView* scroll = nullptr;
    vm::Button* closeButton = nullptr;

    int perRow = 9;
    float cardWidth = 150;  // cards are scaled to this width
    vm::Vec2 spacing{180, 250};

    void Show(const std::vector<BaseCard*>& cards, const std::string& title, std::function<void()> closed = {});
    void Close();
    bool Showing() const;
    const std::vector<BaseCard*>& cards() const { return cards_; }

private:
    struct Held {
        BaseCard* card;
        vm::Node* parent;
        int sibling;
        vm::Vec3 position;
        vm::Vec3 scale;
        float rotation;
    };
    std::vector<Held> held_;
    std::vector<BaseCard*> cards_;
    std::function<void()> closed_;
};
