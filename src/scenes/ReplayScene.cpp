/*
 * Adds the recorder, replay viewer and score displays to a table that is already built, and
 * connects them through the table's events and hooks. Objects that exist once per table are reused
 * when present.
 */
#include "scenes/ReplayScene.h"

#include "game/GameMaster.h"
#include "game/TableContext.h"
#include "game/TurnMaster.h"
#include "menus/GameSound.h"
#include "ui_kit/MenuStyle.h"
#include "platform/Button.h"
#include "platform/Json.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "replay/ReplayMaster.h"
#include "scenes/LayoutData.h"
#include "scenes/MainScene.h"
#include "table_ui/EndGameOverlay.h"
#include "table_ui/MassCardDisplayer.h"
#include "table_ui/MiniScoreTrack.h"
#include "table_ui/ReplayShower.h"
#include "table_ui/ScoreOverlay.h"
#include "platform/PartName.h"

void BuildReplayDisplays(vm::Scene& scene, const MainTable& t) {
    using namespace layout;
    const vm::Json data = Read("layout/replay.json");
    const vm::Json& mini = Section(data, "miniScoreTrack");
    const vm::Json& scores = Section(data, "scoresButton");

    // The rules table has its recorder; a table built without one gets it here.
    if (!ReplayMaster::instance) {
        // Made ahead of the check below, so even a table without a node or turn master gets a
        // recorder.
        auto* recorder = scene.Make<ReplayMaster>();
        scene.Make<vm::PartName<ReplayMaster>>(recorder);
        recorder->Attach();
    }
    if (!t.table || !t.turnMaster) return;

    scene.Make<ReplayShower>(t.table, t.turnMaster);
    // The seats' cards are shown in the table's card viewer.
    if (!MassCardDisplayer::instance) scene.Make<MassCardDisplayer>(t.table);

    MiniScoreTrack* track =
        scene.Make<MiniScoreTrack>(t.table, Vec(mini, "pos", {930, 1048}), Num(mini, "width", 500));
    ScoreOverlay* overlay = scene.Make<ScoreOverlay>(t.table);
    EndGameOverlay* end = scene.Make<EndGameOverlay>(t.table);
    // One handler serves both the mini track and the scores button, so they sound and open alike.
    auto open = [overlay] {
        GameSound::Button();
        overlay->ShowScores();
    };
    track->openButton->onClick.Add(open);
    vm::Button* button = MenuStyle::MakeButton(t.table, "ScoresButton", Str(scores, "text", "Scores"),
                                               Vec(scores, "pos", {200, 120}), Size(scores, "size", {220, 60}), 30);
    button->outline = 3;
    button->onClick.Add(open);
    // The track is filled when a game is created, since the main scene builds these displays
    // before it starts the table.
    if (t.gameMaster) t.gameMaster->GameCreated.Add([track] { track->Init(); }, track, "Init");
    // Replaces whatever this hook held before, unlike the events above, which add a listener.
    t.turnMaster->hooks.showEndOfGame = [end] { end->SetupEndGame(); };
}
