#pragma once
#include <string>

// One filled seat chosen before the table opens (lobby slot or development setting).
struct LobbyPlayer {
    std::string name;
    int icon = 0;
    bool ai = false;
    int difficulty = 0;  // 0 Easy, 1 Med, 2 Hard
};
