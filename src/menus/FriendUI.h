#pragma once
#include <functional>
#include <string>

#include "menus/FriendMaster.h"

namespace vm {
class Button;
class Image;
class Label;
class Node;
}  // namespace vm

// One friend in the friends panel: picture, name and a remove button. Pressing the row chooses the
// friend when the panel is a chooser.
class FriendUI {
public:
    FriendUI(vm::Node* parent, float width, const std::string& name, int icon, const std::string& pictureName,
             FriendCall call);

    std::string friendName;
    int icon = 0;
    FriendCall callBack;
    vm::Button* row = nullptr;
    vm::Label* text = nullptr;
    vm::Image* picture = nullptr;
    vm::Button* removeButton = nullptr;
    std::function<void(const std::string&)> onDelete;

    void Clicked();
    void DeleteFriend();
};
