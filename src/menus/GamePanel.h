#pragma once
#include <memory>
#include <string>
#include <vector>

#include "menus/GameSlot.h"
#include "platform/Vec.h"

namespace vm {
class Node;
class ScrollView;
class Label;
}  // namespace vm

// One of the online screen's game lists: a scrolled column of rows.
class GamePanel {
public:
    GamePanel(vm::Node* parent, const std::string& name, vm::Vec3 pos, vm::Vec2 size, const std::string& emptyText);
    ~GamePanel();

    vm::ScrollView* view = nullptr;
    vm::Label* emptyText = nullptr;  // shown while the list has no rows
    std::vector<std::unique_ptr<GameSlot>> allGameSlots;
    GameSlot::Confirm confirm;

    GameSlot* CreateGameSlot(const std::string& main, const std::string& otherbut, const std::string& other,
                             GameSlot::Call call, const std::string& gameID, GameSlot::Call butCall, bool ad,
                             bool lit, bool hard, int pres);
    void DeleteGameSlot(const std::string& id);
    void Clear();
    void SetActive(bool on);
    // Scrolls the row of `gameID` into view.
    void ScrollTo(const std::string& gameID);

private:
    void Place();
    float rowHeight_ = 110;
};
