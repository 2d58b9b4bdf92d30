#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace vm {
class Image;
}

// The signed-in account's avatar: chosen on the screen, stored on the server, and kept in the
// token file only once the server has taken it.
class InternetChangeAvatar {
public:
    vm::Image* picture = nullptr;  // the account's avatar on the screen
    struct Hooks {
        std::function<void(std::function<void(int)>)> chooseAvatar;  // the avatar chooser
        std::function<std::string(int)> avatarPicture;
    } hooks;

    ~InternetChangeAvatar();
    void ChangeAvatar();
    // Sends the chosen index (the chooser's answer).
    void Chosen(int index);
    bool Busy() const;

private:
    uint64_t request_ = 0;
};
