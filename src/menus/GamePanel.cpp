/*
 * Holds one scrolled list of GameSlot rows and the text shown while it has none. A change of the
 * rows ends in Place, which spaces them, sets the content height and scrolls to the top, so
 * ScrollTo belongs after the rows are filled. Slot and node are separate: the node is destroyed
 * first, then the slot is erased.
 */
#include "menus/GamePanel.h"

#include "ui_kit/MenuStyle.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"

GamePanel::GamePanel(vm::Node* parent, const std::string& name, vm::Vec3 pos, vm::Vec2 size, const std::string& empty) {
    view = parent->AddChild<vm::ScrollView>(name);
    view->localPosition = pos;
    view->size = size;
    view->color = {0, 0, 0, 0};
    view->raycastTarget = true;
    emptyText = MenuStyle::MakeLabel(parent, name + "Empty", empty, pos, {size.x, 80}, 40, MenuStyle::parchment);
}

GamePanel::~GamePanel() = default;

GameSlot* GamePanel::CreateGameSlot(const std::string& main, const std::string& otherbut, const std::string& other,
                                    GameSlot::Call call, const std::string& gameID, GameSlot::Call butCall, bool ad,
                                    bool lit, bool hard, int pres) {
    auto slot = std::make_unique<GameSlot>(view->content, view->size.x - 20);
    // Copied at creation, so a confirm set on the panel later does not reach rows that already
    // exist.
    slot->confirm = confirm;
    slot->Setup(main, otherbut, other, std::move(call), gameID, std::move(butCall), ad, lit, hard, pres);
    allGameSlots.push_back(std::move(slot));
    Place();
    // The slot lives on the heap, so this pointer survives growth of the vector; it ends when the
    // row is deleted or the list cleared.
    return allGameSlots.back().get();
}

void GamePanel::DeleteGameSlot(const std::string& id) {
    std::erase_if(allGameSlots, [&](const std::unique_ptr<GameSlot>& s) {
        if (s->pos != id) return false;
        vm::Node::Destroy(s->row);
        return true;
    });
    Place();
}

void GamePanel::Clear() {
    for (auto& s : allGameSlots) vm::Node::Destroy(s->row);
    allGameSlots.clear();
    Place();
}

void GamePanel::SetActive(bool on) {
    view->SetActive(on);
    // The text is a sibling of the view, not its child, so hiding the view does not hide it.
    emptyText->SetActive(on && allGameSlots.empty());
}

void GamePanel::ScrollTo(const std::string& gameID) {
    for (size_t i = 0; i < allGameSlots.size(); ++i) {
        if (allGameSlots[i]->pos != gameID) continue;
        // Row 5 spans 550 to 660; in a view 400 high scrolled to 0 it lies below the edge, and the
        // scroll becomes 260.
        const float top = rowHeight_ * static_cast<float>(i);
        // Only as far as needed: a row already in view stays where it is.
        if (top < view->scroll())
            view->SetScroll(top);
        else if (top + rowHeight_ > view->scroll() + view->size.y)
            view->SetScroll(top + rowHeight_ - view->size.y);
        return;
    }
}

void GamePanel::Place() {
    for (size_t i = 0; i < allGameSlots.size(); ++i)
        allGameSlots[i]->row->localPosition = {0, -rowHeight_ / 2 - rowHeight_ * static_cast<float>(i), 0};
    view->contentHeight = rowHeight_ * static_cast<float>(allGameSlots.size());
    view->SetScroll(0);
    // A hidden list can be refilled too, and its text must not appear over the list that is
    // showing.
    emptyText->SetActive(view->activeSelf() && allGameSlots.empty());
}
