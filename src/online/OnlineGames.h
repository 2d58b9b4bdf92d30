#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/Json.h"

class SaveGame;

// The backend's game objects as the client reads them, and the body that asks for a new game: the
// online screen's lists (`InternetGameMAster`) and the headless online player share them.
struct OnlineGames {
    struct InternetPlayerSlot {
        std::string displayName;
        bool ai = false;
    };
    struct InternetGameInfo {
        std::vector<InternetPlayerSlot> allPlayers;
        std::string id;
        bool joinable = false;
        bool adverts = false;
        bool litrary = false;
        bool hardcore = false;
        bool high = false;
        int victory = 0;
        int freeSlots = 0;
        bool startable = false;
        std::string otherPlayersTurn;
        bool myTurn = false;
        // Ended, or its result is in: listed for a while with "View result".
        bool finished = false;
        // Finished, and it is this account's turn to see the result (seeing it passes it on).
        bool seeResult = false;
        std::string leftName;  // who left it, when someone did
        vm::Json json;
    };
    enum class GameState { Init = 0, Lobby = 1, Running = 2, Ended = 3 };

    // The creation body of a new game (members in their fixed order).
    struct CreateSlot {
        std::string type;
        std::string invited;
    };
    struct CreateGameInfo {
        std::vector<CreateSlot> slots;
        bool literary = false, adverts = false, hardcore = false, highscore = false;
        int preteige = 60;
    };
    static vm::Json CreateBody(const CreateGameInfo& info);

    // Reading one game object of the backend; none when it lacks what a row needs.
    static std::optional<InternetGameInfo> ReadGame(const vm::Json& g, std::string* why);
    // (The round limit a game object carries is read by TurnCheck::RoundLimit, as the server's
    // checker reads it.)
    // The line a finished game's last saved turn gives: who won with how much prestige.
    static std::string ResultLine(const SaveGame& g);
    // The line of the result the server stored for a finished game ("result" of the game object:
    // each seat's prestige and whether it won).
    static std::string ResultLine(const vm::Json& result);

    // A member of a game object at a path of names; none when a step is missing or of another type.
    static const vm::Json* At(const vm::Json& j, std::initializer_list<const char*> path);
    static std::optional<std::string> Text(const vm::Json& j, std::initializer_list<const char*> path);
    static std::optional<int> Int(const vm::Json& j, std::initializer_list<const char*> path);  // a 32-bit integer
};
