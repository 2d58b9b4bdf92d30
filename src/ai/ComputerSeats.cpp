#include "ai/ComputerSeats.h"

#include "ai/AILogger.h"
#include "ai/AITurnOverlay.h"
#include "ai/PlayerAI.h"
#include "game/GameMaster.h"
#include "platform/Scene.h"
#include "scoring/ScoringMaster.h"

AILogger* WireComputerSeats(vm::Scene& scene, GameMaster* gm, TurnMaster* tm, vm::Node* tableRoot, bool testMode) {
    scene.Make<AITurnOverlay>(tableRoot);
    if (ScoringMaster* sm = ScoringMaster::instnace())
        sm->hooks.computerInkCount = [](PlayerBase* p) -> int* {
            auto* ai = dynamic_cast<PlayerAI*>(p);
            return ai ? &ai->inkCount : nullptr;
        };
    AILogger* logger = scene.Make<AILogger>(gm, tm);
    logger->run = testMode;
    if (gm) {
        gm->aiTesting = testMode;
        if (testMode) gm->GameCreated.Add([logger] { logger->Start(); }, logger, "Start");
    }
    return logger;
}
