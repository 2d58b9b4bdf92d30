#include "scenes/ReplayScene.h"

#include "game/TableContext.h"
#include "platform/Scene.h"
#include "replay/ReplayMaster.h"
#include "scenes/MainScene.h"

void BuildReplayDisplays(vm::Scene& scene, const MainTable&) {
    ReplayMaster* recorder = scene.Make<ReplayMaster>();
    recorder->Attach();
}
