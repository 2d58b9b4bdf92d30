/*
 * Prepares a table for computer seats: it gives the game master a maker for them, adds the turn
 * overlay and the log to the scene, and in test mode has the log start when a game is created.
 */
#include "ai/ComputerSeats.h"

#include "ai/AILogger.h"
#include "ai/AITurnOverlay.h"
#include "ai/PlayerAI.h"
#include "game/GameMaster.h"
#include "game/TableBuilder.h"
#include "platform/Scene.h"

AILogger* WireComputerSeats(vm::Scene& scene, GameMaster* gm, TurnMaster* tm, vm::Node* tableRoot, bool testMode) {
    // A maker given before (a test's) stays.
    if (gm && !gm->hooks.makeComputerSeat)
        gm->hooks.makeComputerSeat = [gm](std::optional<vm::AIDiff> difficulty) -> std::unique_ptr<PlayerBase> {
            auto ai = std::make_unique<PlayerAI>(gm->seatRoot, gm->seatLayout, gm->basicCards);
            // Without a difficulty the seat keeps whatever its construction gave it.
            if (difficulty) ai->SetDiff(*difficulty);
            return ai;
        };
    scene.Make<AITurnOverlay>(tableRoot);
    AILogger* logger = scene.Make<AILogger>(gm, tm);
    logger->run = testMode;
    if (gm) {
        gm->aiTesting = testMode;
        if (testMode) gm->GameCreated.Add([logger] { logger->Start(); }, logger, "Start");
    }
    return logger;
}

void AddComputerSeats(vm::Scene& scene, RulesTable& table) {
    WireComputerSeats(scene, table.gameMaster, table.turnMaster, table.table, false);
}
