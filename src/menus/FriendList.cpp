/*
 * Keeps a scrolled column of FriendUI rows and destroys a row's node along with its entry. Adding,
 * removing and clearing end in Place, which lays the rows out afresh and scrolls back to the top.
 */
#include "menus/FriendList.h"

#include "platform/Button.h"
#include "platform/ScrollView.h"

FriendList::FriendList(vm::ScrollView* p) : parent(p) {}

void FriendList::Clear() {
    for (auto& f : list) vm::Node::Destroy(f->row);
    list.clear();
    Place();
}

void FriendList::Add(const std::string& name, int icon, FriendCall callBack) {
    auto row = std::make_unique<FriendUI>(parent->content, parent->size.x - 20, name, icon,
                                          avatarPicture ? avatarPicture(icon) : std::string(), std::move(callBack));
    row->onDelete = onDelete;
    // SetChoosing only reaches rows already listed, so a row added later has to take on the
    // current mode here.
    row->removeButton->SetActive(!choosing);
    list.push_back(std::move(row));
    Place();
}

void FriendList::Remove(const std::string& name) {
    std::erase_if(list, [&](const std::unique_ptr<FriendUI>& f) {
        if (f->friendName != name) return false;
        vm::Node::Destroy(f->row);
        return true;
    });
    Place();
}

void FriendList::SetChoosing(bool c) {
    choosing = c;
    for (auto& f : list) f->removeButton->SetActive(!c);
    if (onChoosing) onChoosing(c);
}

void FriendList::Place() {
    const float h = 100;
    // Row centres lie 100 apart going down: row 0 at -50, row 1 at -150, row 2 at -250.
    for (size_t i = 0; i < list.size(); ++i) list[i]->row->localPosition = {0, -h / 2 - h * static_cast<float>(i), 0};
    parent->contentHeight = h * static_cast<float>(list.size());
    parent->SetScroll(0);
}
