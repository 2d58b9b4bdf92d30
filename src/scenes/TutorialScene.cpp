/*
 * Creates the tutorial's text box, pointer pictures and script object from layout data, then joins
 * them to the table through callbacks stored in the script's hooks. The zoom and menu hooks look
 * up their singletons when they run, while the text box hooks keep the pointer made here. The
 * script's set-up is not run at once: it is subscribed to GameCreated, so all the hooks are in
 * place by the time it starts.
 */
#include "scenes/TutorialScene.h"

#include <vector>

#include "game/GameMaster.h"
#include "game/TableBuilder.h"
#include "game/TurnMaster.h"
#include "menus/MenuInGame.h"
#include "platform/Button.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "scenes/LayoutData.h"
#include "scenes/MainScene.h"
#include "scenes/TablePlayScene.h"
#include "table_ui/ConfirmOverlay.h"
#include "table_ui/TouchMaster.h"
#include "table_ui/TutorialUI.h"
#include "table_ui/WildOverlayMaster.h"
#include "table_ui/ZoomOverlay.h"
#include "tutorial/TutorialMaster.h"
#include "platform/PartName.h"

using namespace layout;

void BuildTutorial(vm::Scene& scene, const MainTable& t, TablePlay* tp) {
    const vm::Json j = Read("layout/tutorial.json");
    const vm::Json& arrow = Section(j, "arrow");
    const vm::Json& box = Section(j, "box");
    const vm::Json& pointer = Section(j, "pointer");

    std::vector<TutorialUI::Anchor> anchors;
    // With no "anchors" array the list stays empty and is passed on like that; no default anchor
    // is made up here.
    if (auto it = box.find("anchors"); it != box.end() && it->is_array())
        for (const auto& a : *it) {
            TutorialUI::Anchor anchor;
            anchor.pos = Vec(a, "pos", {960, 725});
            // Size falls back in two steps: the anchor's own "size", then the box's, then the
            // value the Anchor type starts with. The font size goes the same way and ends at 28,
            // so an anchor giving only "pos" takes the rest from the box.
            anchor.size = Size(a, "size", Size(box, "size", anchor.size));
            anchor.fontSize = static_cast<int>(Num(a, "fontSize", Num(box, "fontSize", 28)));
            anchors.push_back(anchor);
        }
    std::vector<TutorialUI::Pointer> places;
    if (auto it = pointer.find("places"); it != pointer.end() && it->is_array())
        for (const auto& p : *it) places.push_back({Vec(p, "pos", {960, 540}), Num(p, "rotation", 0)});
    auto* ui = scene.Make<TutorialUI>(t.table, anchors,
                                      Str(pointer, "picture", "art/tutorial/pointer.svg"), Size(pointer, "size", {90, 120}),
                                      places);
    // Evaluated on each call, so panels created or destroyed later are still judged correctly. One
    // visible panel is enough to make it true.
    ui->hideWhile = [] {
        // The next turn's own panel and its Continue come first; the next step follows it.
        return (TurnMaster::instance && TurnMaster::instance->turnStartPanel &&
                TurnMaster::instance->turnStartPanel->activeInHierarchy()) ||
               (MenuInGame::instance && MenuInGame::instance->Showing()) ||
               (WildOverlayMaster::instance && WildOverlayMaster::instance->Showing()) ||
               (ConfirmOverlay::instance && ConfirmOverlay::instance->Showing());
    };

    auto* tm = scene.Make<TutorialMaster>();
    scene.Make<vm::PartName<TutorialMaster>>(tm);
    // The member's present value serves as the fallback, so a key absent from the layout leaves
    // the script's own default standing.
    tm->arrowImage = Str(arrow, "picture", tm->arrowImage);
    tm->arrowSize = Size(arrow, "size", tm->arrowSize);
    const std::string dictAsset = Str(j, "dictionary", "words/tutorialDict.txt");
    if (auto bytes = vm::Files::ReadAsset(dictAsset))
        tm->tutorialDict = std::move(*bytes);
    else
        vm::Log::Error("Tutorial word list missing: " + dictAsset);

    // Chosen once and captured by value below; a TouchMaster that appears later is not picked up.
    TouchMaster* touch = tp ? tp->touch : TouchMaster::instance;
    auto& h = tm->hooks;
    h.touchAnywhere = [touch](std::function<void()> cb) {
        if (!touch) return;
        // A step shown by a button's click waits for a new tap, not for the release that clicked.
        const bool released = vm::Input::GetMouseButtonUp(0) ||
                              (vm::Input::touchCount() > 0 && (vm::Input::GetTouch(0).phase == vm::TouchPhase::Ended ||
                                                               vm::Input::GetTouch(0).phase == vm::TouchPhase::Canceled));
        // The release must be eaten before the callback is registered, or the same tap could
        // complete the new step at once.
        if (released) touch->EatNextClick();
        touch->TouchAnywhere(std::move(cb));
    };
    h.blockZoom = [](bool b) {
        if (ZoomOverlay::instance) ZoomOverlay::instance->blockZoom = b;
    };
    h.cancelZoom = [] {
        if (ZoomOverlay::instance && ZoomOverlay::instance->Showing()) ZoomOverlay::instance->Cancel();
    };
    h.subscribeCardZoomed = [tm](std::function<void(BaseCard*)> cb) {
        if (ZoomOverlay::instance) ZoomOverlay::instance->CardZoomed.AddOnce(std::move(cb), tm, "CardZoomed");
    };
    // The in-game menu is preferred; the scene is loaded directly only without one, and with
    // neither the call does nothing.
    h.leaveTable = [] {
        if (MenuInGame::instance)
            MenuInGame::instance->BypassMenu();
        else if (vm::SceneManager::Has("Menu"))
            vm::SceneManager::LoadSceneAsync("Menu");
    };
    // These six lambdas hold a raw pointer to the text box, so it must live as long as the hooks
    // can be called.
    h.setMainText = [ui](const std::string& s) { ui->SetMainText(s); };
    h.hideImages = [ui] { ui->HideImages(); };
    h.showNextImage = [ui] { ui->ShowNextImage(); };
    h.moveTextBox = [ui](int pos) { ui->MoveTextBox(pos); };
    h.tapHint = [ui](bool on) { ui->ShowTapHint(on); };
    h.paused = [ui] { return ui->Paused(); };

    // The script ends the turns itself: the button that would do nothing looks it.
    if (tp && tp->rules->endTurnButton) tp->rules->endTurnButton->interactable = false;

    GameMaster* gm = t.gameMaster;
    // Both the fixed game's source and the GameCreated subscription must be in place before the
    // game is created, or the script would never be set up for it.
    gm->hooks.tutorialGame = [] { return TutorialMaster::GetTutorialSave(); };
    gm->GameCreated.Add([tm] { tm->SetUp(); }, tm, "SetUp");
}
