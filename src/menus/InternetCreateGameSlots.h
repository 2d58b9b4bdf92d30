#pragma once
#include <array>

#include "platform/Vec.h"
#include <functional>
#include <string>

#include "menus/SlotType.h"

namespace vm {
class Button;
class Image;
class Label;
class Node;
}  // namespace vm

// One seat of the create-game panel: pressing it cycles Empty → Open → Invite → Computer → Empty; an Invite
// seat chooses its friend through the friend chooser. The creator's seat cannot change.
class InternetCreateGameSlots {
public:
    InternetCreateGameSlots(vm::Node* parent, vm::Vec3 pos, SlotType start);

    SlotType slotType;
    std::string invitedName;
    std::array<std::string, 5> sprs{"menus/slot_empty.svg", "menus/slot_open.svg", "menus/slot_invite.svg",
                                    "menus/slot_ai.svg", "menus/slot_creator.svg"};
    vm::Button* widget = nullptr;
    vm::Image* mainImage = nullptr;
    vm::Label* text = nullptr;
    vm::Button* inviteButton = nullptr;

    struct Hooks {
        std::function<void()> slotsChanged;  // the panel's SlotsChanged
        std::function<void(std::function<void(const std::string&, int)>)> selectFriend;
        std::function<void()> closeChooser;
        std::function<std::string(int)> avatarPicture;
    } hooks;

    void UpdateUI();
    void Clicked();
    void Invite();
    void InviteCallBack(const std::string& name, int icon);
};
