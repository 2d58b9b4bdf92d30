#pragma once
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "persistence/SaveLobbyPlayer.h"
#include "platform/Vec.h"

class SaveGame;

// The hand-over record from menus, lobby and online screen to the table. Per thread, like the
// table it feeds: two tables on two threads must not hand each other their seats.
class Game_Single {
public:
    // Seed of the current game; 0 = not chosen yet.
    static inline thread_local int seed = 0;
    static inline thread_local vm::Vec3 Card_Scale{1, 1, 1};
    // The saved game the next table starts from.
    static inline thread_local std::shared_ptr<SaveGame> currentLoad;
    // The lobby's slots; an empty optional is an empty slot. None: no lobby start yet.
    static inline thread_local std::optional<std::vector<std::optional<SaveLobbyPlayer>>> lobbyPlayer;
    static inline thread_local bool useTutorial = false;
    // The online game is opened only to look at its result: no turn is played and nothing is sent.
    static inline thread_local bool resultOnly = false;

    static void LoadGame(std::shared_ptr<SaveGame> g) { currentLoad = std::move(g); }
    // Returns the pending saved game and clears it.
    static std::shared_ptr<SaveGame> GetLoadedGame() { return std::exchange(currentLoad, nullptr); }

    static void Reset();
};
