#pragma once
#include <functional>
#include <string>

#include "online/Backend.h"
#include "online/PendingTurns.h"
#include "persistence/SaveGame.h"

// Sends one kept turn to the server ("gameTurn") and says how it went: accepted, refused for good
// (the server answered and will not take it), or not arrived (no answer, a server fault, a lost
// session): only then is it worth sending again.
class TurnUpload {
public:
    enum class Outcome { Accepted, Refused, NotArrived };
    struct Result {
        Outcome outcome = Outcome::NotArrived;
        std::string message;  // refused: the server's words for the player; otherwise diagnostics only
    };
    using Done = std::function<void(const Result&)>;

    // The kept form of a saved game to upload for the signed-in account.
    static PendingTurn Make(const SaveGame& g, bool final);
    static vm::Json Body(const PendingTurn& t);

    // Posts the turn; `done` runs once. A refusal is checked against the game's latest turns first:
    // when the server already holds this very save (an earlier try whose answer was lost), it
    // counts as accepted, so a resend never shows a false refusal.
    static void Send(const PendingTurn& t, BackendRequests& requests, Done done);

    // How one answer of "gameTurn" reads.
    static Outcome Classify(const Backend::Result& r);
};
