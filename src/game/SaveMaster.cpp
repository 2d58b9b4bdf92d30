#include "game/SaveMaster.h"

#include "cards/DeckMaster.h"
#include "game/GameMaster.h"
#include "game/Game_Rules.h"
#include "game/Game_Single.h"
#include "game/LiteraryMaster.h"
#include "game/LogMaster.h"
#include "game/PlayerBase.h"
#include "game/TurnMaster.h"
#include "platform/Log.h"
#include "replay/ReplayMaster.h"

SaveMaster::SaveMaster() {}

SaveMaster::~SaveMaster() {
}

SaveGame SaveMaster::GetSave() const {
    SaveGame g;
    if (GameMaster* gm = GameMaster::instance) {
        for (const PlayerBase* p : gm->allPlayers) g.players.push_back(p->GetSave());
        g.saveGM = gm->GetSave();
        g.internet = gm->currentSave;
    }
    if (DeckMaster* dm = DeckMaster::instance) g.deck = dm->GetSave();
    g.rules = Game_Rules::GetSave();
    g.previousTurn = ReplayMaster::instance ? std::optional<ReplaySave>(ReplayMaster::instance->GetSave()) : carriedReplays;
    if (LogMaster* log = LogMaster::instance) g.logs = log->GetSave();
    if (LiteraryMaster* lit = LiteraryMaster::instance) g.literary = lit->GetSave();
    return g;
}

void SaveMaster::Save(bool endedSeatWasComputer) {
    if (Game_Single::useTutorial) return;
    GameMaster* gm = GameMaster::instance;
    if (gm && gm->IsOnline()) {
        // Computer seats that follow a human seat play here first and go up with that seat's
        // upload, so the server only ever hears from the account whose turn it was; a computer
        // turn on its own (one loaded from the server) is never uploaded.
        if (!endedSeatWasComputer) onlinePending = true;
        if (!onlinePending) return;
        PlayerBase* next = TurnMaster::instance ? TurnMaster::instance->GetPlayerTurn() : nullptr;
        if (next && next->ai) return;
        onlinePending = false;
        if (hooks.sendSave)
            hooks.sendSave(GetSave());
        else
            vm::Log::Info("SaveMaster: no online upload here; the turn stays on this device");
        return;
    }
    lastSaveFailed = !SaveGame::Save(GetSave());
    if (!lastSaveFailed) ++localSaves;
}

void SaveMaster::DeleteLocalSave() {
    if (Game_Single::useTutorial) return;
    SaveGame::Delete();
}
