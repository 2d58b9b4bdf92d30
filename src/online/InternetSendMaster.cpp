/*
 * Uploads a saved game as a turn and resends it on failure. The send methods meet in SendSaveCo,
 * whose callback finishes, resends or gives up. errorCount belongs to the whole object and is not
 * restored after a success, so earlier failures leave fewer resends for later turns.
 */
#include "online/InternetSendMaster.h"

#include <algorithm>
#include <memory>

#include "game/GameMaster.h"
#include "game/LogMaster.h"
#include "online/Backend.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"

InternetSendMaster::InternetSendMaster() { instance = this; }

// Leaving the table ends any upload still waiting (the request set cancels them).
InternetSendMaster::~InternetSendMaster() {
    // A newer object may have registered itself already; its pointer must stay.
    if (instance == this) instance = nullptr;
}

bool InternetSendMaster::Busy() const { return requests_.Busy(); }

void InternetSendMaster::SendSave(const SaveGame& g) {
    if (hooks.showLoading) hooks.showLoading();
    SendSaveCo(g, false, false);
}

void InternetSendMaster::SendSaveDontChange(const SaveGame& g, bool final) { SendSaveCo(g, final, true); }

void InternetSendMaster::SendSaveCo(const SaveGame& g, bool final, bool dontChange) {
    // The callback can run after the caller's g is gone, so it holds its own copy for a resend.
    auto save = std::make_shared<const SaveGame>(g);
    vm::Json body = {{"gameId", g.internet && g.internet->gameID ? *g.internet->gameID : std::string()},
                     {"save", SaveGame::SaveToString(g)},
                     {"final", final}};
    ++tries;
    requests_.Track(Backend::Function("gameTurn", body, [this, save, final, dontChange](const Backend::Result& r) {
        if (r.ok) {
            if (!dontChange && hooks.loadScene) hooks.loadScene("Internet");
            return;
        }
        // Tested before the count drops: starting at 3, failures at 3, 2, 1 and 0 resend, and the
        // fifth finds -1 and gives up.
        if (errorCount < 0) {
            if (hooks.hideLoading) hooks.hideLoading();
            if (LogMaster::instance) LogMaster::instance->AddLog(r.message);
            vm::Log::Info("InternetSendMaster: the turn was not uploaded: " + r.message);
            if (hooks.diagnostics) hooks.diagnostics(r.message);
            return;
        }
        errorCount -= 1;
        if (final)
            SendSaveCo(*save, true, true);
        else
            SendSave(*save);
    }));
}

void InternetSendMaster::GameOver() {
    GameMaster* gm = GameMaster::instance;
    // Without a current save that carries a game id there is no game to leave.
    if (!gm || !gm->currentSave || !gm->currentSave->gameID) return;
    // Not tracked: the player usually leaves the table right after, and the call may finish then.
    Backend::Function("leaveGame", {{"gameId", *gm->currentSave->gameID}}, [](const Backend::Result& r) {
        if (!r.ok) vm::Log::Info("InternetSendMaster: leaving the game failed: " + r.message);
    });
}
