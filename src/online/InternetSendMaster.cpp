#include "online/InternetSendMaster.h"

#include <algorithm>

#include "game/GameMaster.h"
#include "online/Backend.h"
#include "platform/Log.h"

InternetSendMaster::InternetSendMaster() { instance = this; }

// Leaving the table ends any upload still waiting (the request set cancels them); the turn stays
// in the file of pending turns.
InternetSendMaster::~InternetSendMaster() {
    // A newer object may have registered itself already; its pointer must stay.
    if (instance == this) instance = nullptr;
}

bool InternetSendMaster::Busy() const { return requests_.Busy(); }
bool InternetSendMaster::Waiting() const { return !queue_.empty(); }

float InternetSendMaster::RetryWait(int failures) {
    if (failures <= 0) return 0;
    float wait = 2;
    for (int i = 1; i < failures && wait < 30; ++i) wait *= 2;
    return std::min(wait, 30.0f);
}

void InternetSendMaster::SendSave(const SaveGame& g) { SendSaveCo(g, false, false); }

void InternetSendMaster::SendSaveDontChange(const SaveGame& g, bool final) { SendSaveCo(g, final, true); }

void InternetSendMaster::SendSaveCo(const SaveGame& g, bool final, bool dontChange) {
    Upload u{TurnUpload::Make(g, final), dontChange};
    std::string error;
    // Kept before it is sent: a crash or a closed window mid-upload loses nothing.
    if (!PendingTurns::Keep(u.turn, &error))
        vm::Log::Info("InternetSendMaster: the turn could not be kept on this device: " + error);
    queue_.push_back(std::move(u));
    if (!inFlight_) SendFront();
}

void InternetSendMaster::SendFront() {
    if (queue_.empty()) return;
    inFlight_ = true;
    retryIn = 0;
    ++tries;
    if (hooks.showSending) hooks.showSending();
    TurnUpload::Send(queue_.front().turn, requests_, [this](const TurnUpload::Result& r) { Done(r); });
}

void InternetSendMaster::Done(const TurnUpload::Result& r) {
    inFlight_ = false;
    if (queue_.empty()) return;
    Upload u = queue_.front();
    if (r.outcome == TurnUpload::Outcome::NotArrived) {
        // Transport words are for the diagnostics only; the player reads the plain message.
        ++failures;
        retryIn = RetryWait(failures);
        retryAt_ = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                          std::chrono::duration<float>(retryIn));
        if (hooks.diagnostics) hooks.diagnostics(r.message);
        if (hooks.showProblem) hooks.showProblem(notArrived, false);
        return;
    }
    failures = 0;
    queue_.pop_front();
    std::string error;
    if (!PendingTurns::Remove(u.turn, &error))
        vm::Log::Info("InternetSendMaster: the sent turn could not be taken off the device: " + error);
    if (r.outcome == TurnUpload::Outcome::Refused) {
        // Whatever else waited was played on top of the refused turn.
        for (const Upload& later : queue_) PendingTurns::Remove(later.turn);
        queue_.clear();
        leaveWhenSent_ = false;
        refusedGame_ = u.turn.gameId;
        if (hooks.showProblem) hooks.showProblem(r.message, true);
        return;
    }
    if (!queue_.empty()) return SendFront();
    if (leaveWhenSent_) return Leave();
    if (!u.dontChange) {
        if (hooks.loadScene) hooks.loadScene("Internet");
        return;
    }
    if (hooks.hideUpload) hooks.hideUpload();
}

void InternetSendMaster::Retry() {
    if (!refusedGame_.empty()) {
        std::string id = refusedGame_;
        if (hooks.reloadGame) hooks.reloadGame(id);
        return;
    }
    if (!inFlight_ && !queue_.empty()) SendFront();
}

void InternetSendMaster::BackToGames() {
    requests_.CancelAll();
    inFlight_ = false;
    retryIn = 0;
    if (hooks.loadScene) hooks.loadScene("Internet");
}

void InternetSendMaster::Update() {
    if (retryIn <= 0 || inFlight_ || queue_.empty()) return;
    // Counted on the wall clock: the server's recovery takes real seconds whatever the frame rate.
    retryIn = std::chrono::duration<float>(retryAt_ - std::chrono::steady_clock::now()).count();
    if (retryIn <= 0) SendFront();
}

void InternetSendMaster::GameOver() {
    if (!queue_.empty()) {
        leaveWhenSent_ = true;
        return;
    }
    Leave();
}

void InternetSendMaster::Leave() {
    leaveWhenSent_ = false;
    GameMaster* gm = GameMaster::instance;
    if (!gm || !gm->currentSave || !gm->currentSave->gameID) return;
    requests_.Track(Backend::Function("leaveGame", {{"gameId", *gm->currentSave->gameID}}, [this](const Backend::Result& r) {
        // A leave that did not reach the server is no loss: the list offers it again.
        if (!r.ok) vm::Log::Info("InternetSendMaster: leaving the game failed: " + r.message);
        if (hooks.loadScene) hooks.loadScene("Internet");
    }));
}
