/*
 * Creates the overlay and the logger within the scene.
 */
#include "ai/ComputerSeats.h"

#include "ai/AILogger.h"
#include "ai/AITurnOverlay.h"
#include "ai/PlayerAI.h"
#include "game/GameMaster.h"
#include "platform/Scene.h"

AILogger* WireComputerSeats(vm::Scene& scene, GameMaster* gm, TurnMaster* tm, vm::Node* tableRoot, bool testMode) {
    scene.Make<AITurnOverlay>(tableRoot);
    AILogger* logger = scene.Make<AILogger>(gm, tm);
    logger->run = testMode;
    if (gm) {
        gm->aiTesting = testMode;
        // Start reads the seats, so it waits for the game to be created. Naming the logger as
        // target lets its destructor unhook it.
        if (testMode) gm->GameCreated.Add([logger] { logger->Start(); }, logger, "Start");
    }
    return logger;
}
