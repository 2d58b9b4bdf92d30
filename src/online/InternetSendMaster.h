#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "online/Backend.h"
#include "persistence/SaveGame.h"

// Uploads the turns of an online game from the table: the whole saved game as the game's next
// turn. Failed uploads are resent at once while the table's shared resends last. One per table.
class InternetSendMaster {
public:
    static inline thread_local InternetSendMaster* instance = nullptr;
    int errorCount = 3;  // resends still allowed at this table

    struct Hooks {
        std::function<void()> showLoading, hideLoading;
        std::function<void(const std::string&)> loadScene;
        std::function<void(const std::string&)> diagnostics;  // the diagnostics screen
    } hooks;

    InternetSendMaster();
    ~InternetSendMaster();
    InternetSendMaster(const InternetSendMaster&) = delete;
    InternetSendMaster& operator=(const InternetSendMaster&) = delete;

    // A normal turn: the loading panel, and back to the online screen once it is stored.
    void SendSave(const SaveGame& g);
    // Stays at the table; `final` marks the last upload of a finished game.
    void SendSaveDontChange(const SaveGame& g, bool final);
    void SendSaveCo(const SaveGame& g, bool final, bool dontChange);
    // Leaves the table's game on the server (from the end-of-game display).
    void GameOver();

    int tries = 0;  // uploads posted at this table, resends included
    bool Busy() const;

private:
    BackendRequests requests_;
};
