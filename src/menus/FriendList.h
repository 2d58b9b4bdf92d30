#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "menus/FriendUI.h"
#include "menus/FriendMaster.h"

namespace vm {
class ScrollView;
}

// The friends panel's rows, in the server's order.
class FriendList : public IFriendRows {
public:
    explicit FriendList(vm::ScrollView* parent);
    std::vector<std::unique_ptr<FriendUI>> list;
    vm::ScrollView* parent = nullptr;
    std::function<std::string(int)> avatarPicture;
    std::function<void(const std::string&)> onDelete;  // a row's remove button
    std::function<void(bool)> onChoosing;  // the panel around the rows follows the mode (its title, its buttons)
    bool choosing = false;

    void Clear() override;
    void Add(const std::string& name, int icon, FriendCall callBack) override;
    void Remove(const std::string& name) override;
    void SetChoosing(bool c) override;

private:
    void Place();
};
