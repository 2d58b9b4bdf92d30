/*
 * Builds one row of the friends panel and turns its presses into calls: the row passes name and
 * icon to callBack, the remove button passes the name to onDelete. The click handlers hold a plain
 * pointer to this object, and it does not destroy its node, so its owner has to remove both
 * together.
 */
#include "menus/FriendUI.h"

#include "ui_kit/MenuStyle.h"
#include "online/Backend.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"

FriendUI::FriendUI(vm::Node* parent, float width, const std::string& name, int iconIndex,
                   const std::string& pictureName, FriendCall call)
    : friendName(name), icon(iconIndex), callBack(std::move(call)) {
    row = parent->AddChild<vm::Button>("FriendUI");
    row->size = {width, 90};
    row->color = MenuStyle::parchment;
    row->outline = 2;
    row->outlineColor = MenuStyle::ink;
    row->raycastTarget = true;
    row->onClick.Add([this] { Clicked(); });
    picture = row->AddChild<vm::Image>("Picture", pictureName);
    picture->size = {72, 72};
    picture->localPosition = {-width / 2 + 55, 0, 0};
    picture->raycastTarget = false;  // a tap on the picture is a tap on the row
    // The centre is half the label's width, 230, past its left edge at 110, which clears the
    // picture that ends at 91.
    text = MenuStyle::MakeLabel(row, "Name", Backend::Shown(name, Backend::nameChars), {-width / 2 + 110 + 230, 0, 0},
                                {460, 80}, 36);
    text->align = vm::TextAlign::Left;
    removeButton = MenuStyle::MakeButton(row, "RemoveButton", "Remove", {width / 2 - 95, 0, 0}, {170, 64}, 28);
    removeButton->onClick.Add([this] { DeleteFriend(); });
}

void FriendUI::Clicked() {
    if (callBack) callBack(friendName, icon);
}

void FriendUI::DeleteFriend() {
    // The row may be gone once this returns: copy what the call needs.
    auto del = onDelete;
    std::string name = friendName;
    if (del) del(name);
}
