#pragma once
#include "online/Backend.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vm {
class Node;
class TextField;
}  // namespace vm

// A chosen friend: display name and avatar index.
using FriendCall = std::function<void(const std::string& name, int icon)>;

// The rows of the friends panel, as the friend list shows them.
class IFriendRows {
public:
    virtual ~IFriendRows() = default;
    virtual void Clear() = 0;
    virtual void Add(const std::string& name, int icon, FriendCall callBack) = 0;
    virtual void Remove(const std::string& name) = 0;
    // Whether the panel lists friends to choose one (no remove buttons, no add or block) or to
    // look after them.
    virtual void SetChoosing(bool choosing) { (void)choosing; }
};

// The account's friend list on the server: listing, adding, removing and blocking; the same panel
// chooses a friend for an invitation seat.
class FriendMaster {
public:
    static inline FriendMaster* instnace = nullptr;

    vm::Node* parent = nullptr;  // the friends panel
    vm::Node* addFriend = nullptr;
    vm::Node* blockUser = nullptr;
    vm::TextField* addFriendInput = nullptr;
    vm::TextField* blockInput = nullptr;
    IFriendRows* friendList = nullptr;
    FriendCall tempAction;  // while the panel is a friend chooser

    struct Hooks {
        std::function<void(std::function<void()>)> setBackAction;
        std::function<void()> mainMenu;  // the online screen's way back to the menu
        std::function<void(const std::string&)> message;  // the panel's line for the player
    } hooks;

    FriendMaster();
    ~FriendMaster();
    FriendMaster(const FriendMaster&) = delete;
    FriendMaster& operator=(const FriendMaster&) = delete;

    void Show();
    void Hide();
    void ShowAddFriend();
    void HideAddFriend();
    void ShowBlock();
    void HideBlock();
    void AddFriend();
    void BlockUser();
    void GetFriends();
    void DeleteFriend(const std::string& name);
    // A row's remove button: the row goes at once, the list is fetched again when the server answers.
    void DeleteFriendRow(const std::string& name);
    void SelectFriend(FriendCall call);

    // For the end of a game: the friends' display names (not called when the request fails), and
    // a friend request whose answer nobody waits for.
    static uint64_t FriendNames(std::function<void(const std::vector<std::string>&)> done);
    static void AddFriendNamed(const std::string& name);

    bool Busy() const;
    int listed = 0;  // friend lists received (tests wait on it)

private:
    void Back(void (FriendMaster::*to)());
    void Say(const std::string& text);
    BackendRequests requests_;
};
