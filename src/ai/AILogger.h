#pragma once
#include <string>
#include <vector>

#include "cards/CardThemes.h"

class GameMaster;
class TurnMaster;

// Development aid for tuning the computer seats: at the end of a computer-only game it appends one
// line per game to "/AILogger.txt" in the data folder and starts the next game. Only in the
// computer-test mode (VELLUMARK_AI_TEST=1); a normal run never writes the file.
class AILogger {
public:
    static inline thread_local AILogger* instnace = nullptr;

    struct AIPlayerInfo {
        int ID = 0;
        int prestiegeCount = 0;           // prestige number at the start of the game
        std::vector<CardThemes> themes;   // non-Basic genres of the seat's cards at the end
        int endVictory = 0;
        std::string GetString() const;
    };
    struct AIGameInfo {
        std::vector<AIPlayerInfo> players;
        int turnCount = 0;
        // "15,Adventure,Horror,62,10,Mystery,,48,9\n"
        std::string GetString() const;
    };

    AILogger(GameMaster* gm, TurnMaster* tm);
    ~AILogger();
    AILogger(const AILogger&) = delete;
    AILogger& operator=(const AILogger&) = delete;

    bool run = false;
    // Set with `run`: after writing its line the logger loads "Main" again.
    bool restartScene = true;
    std::vector<AIPlayerInfo> list;

    // Whether this process runs in the developers' computer-test mode.
    static bool TestModeFromEnvironment();

    void Start();
    void GameOver();
    void SaveInfo(const AIGameInfo& g);
    // The line of the game as it stands now.
    AIGameInfo Collect() const;

private:
    GameMaster* gm_;
    TurnMaster* tm_;
};
