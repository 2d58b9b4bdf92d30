#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "menus/GamePanel.h"
#include "menus/InternetGameUICount.h"
#include "menus/InternetGameMAster.h"

namespace vm {
class Button;
class Node;
}  // namespace vm

// The three switchable game lists of the online screen (0 my games, 1 open games, 2 invitations)
// with their tabs and badges.
class GamePanelMaster : public IGameLists {
public:
    GamePanelMaster(vm::Node* parent, vm::Vec3 listPos, vm::Vec2 listSize, float tabsY);

    vm::Node* root = nullptr;
    std::vector<std::unique_ptr<GamePanel>> gamePanels;
    std::vector<vm::Button*> panelButtons;
    float restingY = 0;
    int currentPanel = 0;
    InternetGameUICount counter;
    // The player pressed a tab (not the first choice as the screen opens).
    std::function<void(int)> onTabPressed;

    void Start();
    void PanelClicked(int pos);
    void SetConfirm(const GameSlot::Confirm& c);

    void ShowPanels(bool on) override;
    void SetRows(int panel, const std::vector<GameRow>& rows) override;
    void AddCount(int amount, int pos) override { counter.AddCount(amount, pos); }
    void Reveal(int panel, const std::string& gameID) override;
};
