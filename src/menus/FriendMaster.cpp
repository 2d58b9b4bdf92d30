/*
 * Runs the friends panel against the server: a player's action sends a backend request, and the
 * answer writes the message line or refills the rows through IFriendRows. Adding and deleting end
 * in a fresh GetFriends, so the rows follow the server's list. Opening the add or block panel
 * points the back action at closing it, and closing it points the action at Hide again. tempAction
 * separates a chooser, opened by SelectFriend, from the plain list opened by Show.
 */
#include "menus/FriendMaster.h"

#include <algorithm>

#include "online/Backend.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/TextField.h"

namespace {
void show(vm::Node* n, bool on) {
    if (n) n->SetActive(on);
}
}  // namespace

FriendMaster::FriendMaster() { instnace = this; }

FriendMaster::~FriendMaster() {
    // A FriendMaster created later has already put itself here, and the end of an older one must
    // not clear it.
    if (instnace == this) instnace = nullptr;
}

bool FriendMaster::Busy() const { return requests_.Busy(); }

void FriendMaster::Back(void (FriendMaster::*to)()) {
    if (hooks.setBackAction) hooks.setBackAction([this, to] { (this->*to)(); });
}

void FriendMaster::Say(const std::string& text) {
    if (hooks.message) hooks.message(text);
}

void FriendMaster::Show() {
    Back(&FriendMaster::Hide);
    // Has to be emptied before GetFriends, which copies it into the rows; with an empty action a
    // press on a row does nothing.
    tempAction = nullptr;
    if (friendList) friendList->SetChoosing(false);
    Say("");
    show(parent, true);
    if (parent) parent->SetAsLastSibling();
    GetFriends();
}

void FriendMaster::Hide() {
    // Both hooks are needed; without mainMenu the back action set earlier stays in place.
    if (hooks.setBackAction && hooks.mainMenu) hooks.setBackAction(hooks.mainMenu);
    tempAction = nullptr;
    show(parent, false);
    show(addFriend, false);
    show(blockUser, false);
    if (friendList) friendList->Clear();
}

void FriendMaster::ShowAddFriend() {
    show(addFriend, true);
    Back(&FriendMaster::HideAddFriend);
}

void FriendMaster::HideAddFriend() {
    show(addFriend, false);
    Back(&FriendMaster::Hide);
}

void FriendMaster::ShowBlock() {
    show(blockUser, true);
    Back(&FriendMaster::HideBlock);
}

void FriendMaster::HideBlock() {
    show(blockUser, false);
    Back(&FriendMaster::Hide);
}

void FriendMaster::GetFriends() {
    // Copied as the request leaves, so the rows get the action in force at that moment even if
    // Show, Hide or SelectFriend changes tempAction before the answer.
    FriendCall call = tempAction;
    requests_.Track(Backend::Function("listFriends", {{"limit", 100}, {"skip", 0}}, [this, call](const Backend::Result& r) {
        if (!r.ok) {
            vm::Log::Info("FriendMaster: the friend list failed: " + r.message);
            Say(r.message);
            return;
        }
        const vm::Json* first = Backend::First(r.json);
        // The order matters: the key is looked up only in an object, and the const [] needs a key
        // that exists.
        if (!first || !first->is_object() || !first->contains("contacts") || !(*first)["contacts"].is_array()) {
            vm::Log::Info("FriendMaster: the friend list holds no contacts");
            return;
        }
        // Counts usable answers only, and counts them even when no friendList is set.
        ++listed;
        if (!friendList) return;
        // The old rows stand until a usable answer is here, so a failed request does not empty the
        // panel.
        friendList->Clear();
        for (const vm::Json& c : (*first)["contacts"]) {
            auto name = c.find("displayName");
            if (name == c.end() || !name->is_string()) {
                vm::Log::Info("FriendMaster: a friend without a name is skipped");
                continue;
            }
            auto icon = c.find("avatar");
            // A missing or non-integer avatar falls back to index 0 and the friend is still
            // listed.
            int index = icon != c.end() && icon->is_number_integer() ? icon->get<int>() : 0;
            friendList->Add(name->get<std::string>(), index, call);
        }
    }));
}

void FriendMaster::AddFriend() {
    // Read before the field is emptied and HideAddFriend closes the panel; without an input field
    // an empty name is sent.
    std::string name = addFriendInput ? addFriendInput->text() : "";
    if (addFriendInput) addFriendInput->SetText("");
    HideAddFriend();
    Say("");
    requests_.Track(Backend::Function("addFriend", {{"displayName", name}}, [this](const Backend::Result& r) {
        // The server's answer is the player's: "No player is called Zed.", "That is you.".
        if (!r.ok) {
            vm::Log::Info("FriendMaster: adding a friend failed: " + r.message);
            Say(r.message);
        }
        // Runs after a refusal too. GetFriends leaves the message alone when it succeeds, so the
        // reason stays readable beside the fresh list.
        GetFriends();
    }));
}

void FriendMaster::BlockUser() {
    std::string name = blockInput ? blockInput->text() : "";
    if (blockInput) blockInput->SetText("");
    HideBlock();
    Say("");
    requests_.Track(Backend::Function("blockFriend", {{"displayName", name}}, [this](const Backend::Result& r) {
        if (!r.ok) vm::Log::Info("FriendMaster: blocking failed: " + r.message);
        Say(r.ok ? "" : r.message);
    }));
}

void FriendMaster::DeleteFriend(const std::string& name) {
    requests_.Track(Backend::Function("deleteFriend", {{"displayName", name}}, [this](const Backend::Result& r) {
        if (!r.ok) {
            vm::Log::Info("FriendMaster: removing a friend failed: " + r.message);
            Say(r.message);
        }
        GetFriends();
    }));
}

void FriendMaster::DeleteFriendRow(const std::string& name) {
    // Remove destroys the row before name is used again, so name must not refer into that row;
    // FriendUI::DeleteFriend passes a copy. If the server refuses, the list fetched afterwards can
    // bring the row back.
    if (friendList) friendList->Remove(name);
    DeleteFriend(name);
}

void FriendMaster::SelectFriend(FriendCall call) {
    // The action and the choosing mode are both set before GetFriends, because the rows it adds
    // take their callback and their remove button's state from them.
    tempAction = std::move(call);
    if (friendList) friendList->SetChoosing(true);
    Say("");
    GetFriends();
    show(parent, true);
    if (parent) parent->SetAsLastSibling();
    show(addFriend, false);
    show(blockUser, false);
    Back(&FriendMaster::Hide);
}

uint64_t FriendMaster::FriendNames(std::function<void(const std::vector<std::string>&)> done) {
    // Captures done alone, so the answer needs no living FriendMaster. The returned request id is
    // the caller's to follow or cancel.
    return Backend::Function("listFriends", {{"limit", 100}, {"skip", 0}}, [done](const Backend::Result& r) {
        const vm::Json* first = r.ok ? Backend::First(r.json) : nullptr;
        if (!first || !first->is_object() || !first->contains("contacts") || !(*first)["contacts"].is_array()) {
            vm::Log::Info("FriendMaster: no friend list for the end of the game: " + r.message);
            return;
        }
        std::vector<std::string> names;
        for (const vm::Json& c : (*first)["contacts"]) {
            auto name = c.find("displayName");
            if (name != c.end() && name->is_string()) names.push_back(name->get<std::string>());
        }
        if (done) done(names);
    });
}

void FriendMaster::AddFriendNamed(const std::string& name) {
    // The name is copied into the handler because the caller's string may be gone when the answer
    // comes.
    Backend::Function("addFriend", {{"displayName", name}}, [name](const Backend::Result& r) {
        if (!r.ok) vm::Log::Info("FriendMaster: " + name + " was not added: " + r.message);
    });
}
