#pragma once

// The lobby scene's top object: back to the menu, or start the game set up here.
class LobbyMaster {
public:
    static inline LobbyMaster* instance = nullptr;

    LobbyMaster();
    ~LobbyMaster();
    LobbyMaster(const LobbyMaster&) = delete;
    LobbyMaster& operator=(const LobbyMaster&) = delete;

    // Makes Back the device back action (the lobby's own, restored when its overlays close).
    void SetBackAction();
    void Back();
    void StartGame();
};
