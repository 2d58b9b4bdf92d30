#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "online/Backend.h"
#include "online/PendingTurns.h"
#include "online/TurnUpload.h"
#include "persistence/SaveGame.h"
#include "platform/Behaviour.h"

// Uploads the turns of an online game from the table: the whole saved game as the game's next
// turn. Each turn is kept in the device's file of pending turns before it is sent and leaves it
// only once the server has it (or refused it for good). While a turn is on its way the table
// waits; when it does not arrive, the player is told so and it is sent again after a growing wait
// while the table stays open. One per table.
class InternetSendMaster : public vm::Behaviour {
public:
    static inline thread_local InternetSendMaster* instance = nullptr;

    // Said to the player when a turn has not arrived.
    static constexpr const char* notArrived =
        "Your turn has not reached the server yet. It is kept on this device and sent again when the server answers.";
    static constexpr const char* sending = "Sending your turn...";

    struct Hooks {
        std::function<void()> showLoading, hideLoading;
        std::function<void(const std::string&)> loadScene;
        std::function<void(const std::string&)> diagnostics;  // the diagnostics screen
        // The upload panel: the turn is on its way; it did not arrive (`refused` false) or the
        // server refused it with `message`; all is done.
        std::function<void()> showSending;
        std::function<void(const std::string& message, bool refused)> showProblem;
        std::function<void()> hideUpload;
        // A refused turn: the game is opened again from the server's latest turn.
        std::function<void(const std::string& gameId)> reloadGame;
    } hooks;

    InternetSendMaster();
    ~InternetSendMaster() override;

    // A normal turn: kept, sent, and back to the online screen once the server has it.
    void SendSave(const SaveGame& g);
    // Stays at the table; `final` marks the last upload of a finished game.
    void SendSaveDontChange(const SaveGame& g, bool final);
    void SendSaveCo(const SaveGame& g, bool final, bool dontChange);
    // Leaves the table's finished game on the server (the end-of-game display's "Leave Game"),
    // then goes back to the online screen. A turn of this table still on its way goes first: the
    // game is left only once the server has its result, never instead of it.
    void GameOver();

    // The problem panel's buttons: send again now; leave the table (the turn stays kept and the
    // online screen sends it first).
    void Retry();
    void BackToGames();

    void Update() override;

    int tries = 0;        // uploads posted at this table
    int failures = 0;     // tries in a row that did not arrive
    float retryIn = 0;    // seconds to the next automatic try; 0 = none planned
    // The wait before the next automatic try after `failures` tries that did not arrive.
    static float RetryWait(int failures);
    bool Busy() const;     // a request is in flight (tests wait on it)
    bool Waiting() const;  // a turn of this table has not been taken yet
    bool Refused() const { return !refusedGame_.empty(); }

private:
    struct Upload {
        PendingTurn turn;
        bool dontChange = false;
    };
    void SendFront();
    void Done(const TurnUpload::Result& r);
    void Leave();
    bool leaveWhenSent_ = false;

    std::deque<Upload> queue_;
    bool inFlight_ = false;
    std::string refusedGame_;
    std::chrono::steady_clock::time_point retryAt_{};  // the game whose turn the server refused; Retry reloads it
    BackendRequests requests_;
};
