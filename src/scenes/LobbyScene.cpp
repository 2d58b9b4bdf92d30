/*
 * Builds the lobby in two passes: every node is first made at its landscape default, then found
 * again by name and moved or resized from the layout file. Since each current value is passed as
 * the fallback, a key absent from the file leaves its node as it was. The buttons do no work
 * themselves; their handlers forward to the lobby and options masters. Overlays are made after the
 * placed nodes, and the back action and the options load come last.
 */
#include "scenes/LobbyScene.h"

#include "ui_kit/LoadingOverlay.h"
#include "menus/LobbyMaster.h"
#include "menus/LobbyOptionsMaster.h"
#include "menus/LobbyPlayerMaster.h"
#include "menus/LobbySlotOverlay.h"
#include "ui_kit/MenuStyle.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "table_ui/IconMaster.h"
#include "scenes/LayoutData.h"
#include "scenes/SceneCommon.h"

using namespace MenuStyle;

void BuildLobbyScene(vm::Scene& scene) {
    SceneCommon::Start(scene);
    vm::Node* root = scene.root();
    SceneCommon::Backdrop(root);
    const float w = static_cast<float>(vm::Screen::width), h = static_cast<float>(vm::Screen::height);

    MakeLabel(root, "LobbyTitle", "New Game", {w / 2, h - 110, 0}, {1200, 110}, 84, parchment)->face = vm::TextFace::Serif;
    MakeLabel(root, "LobbyHint", "Tap a seat to choose who sits there", {w / 2, h - 190, 0}, {1200, 50}, 34,
              parchmentDark);
    // Where the seats sit.
    auto* table = root->AddChild<vm::Image>("SeatsBack");
    // The position is the panel's centre, so at height 560 around y 530 it covers y 250 to 810,
    // above the button row at y 135.
    table->size = {w - 140, 560};
    table->localPosition = {w / 2, 530, 0};
    table->color = {58, 40, 34, 255};
    table->outline = 3;
    table->outlineColor = {150, 116, 84, 255};

    // The player icon table is the table's, so the lobby shows the pictures the seats will have.
    std::vector<std::string> icons = IconMaster::Current().playerIcons;

    // The masters come before the buttons because the click handlers below capture these pointers
    // by value.
    auto* lobby = scene.Make<LobbyMaster>();
    auto* players = scene.Make<LobbyPlayerMaster>(root, icons);
    auto* options = scene.Make<LobbyOptionsMaster>(root);

    auto* back = MakeButton(root, "BackButton", "Back", {200, 135, 0}, {240, 100});
    back->onClick.Add([lobby] { lobby->Back(); });
    auto* optionsButton = MakeButton(root, "OptionsButton", "Options", {1080, 135, 0}, {300, 100});
    optionsButton->onClick.Add([options] { options->Show(); });
    // Kept in the player master as well, so the master can reach the button after this builder has
    // returned.
    players->startButton = MakeButton(root, "StartButton", "Start", {w - 260, 135, 0}, {360, 130}, 60);
    players->startButton->onClick.Add([lobby] { lobby->StartGame(); });

    // Places for the window's shape (the landscape ones are the defaults above).
    const vm::Json layout = layout::Read("layout/lobby.json");
    // Section hands back a reference, so the parsed layout has to stay alive as a local while its
    // sections are read.
    const vm::Json& seats = layout::Section(layout, "seats");
    const float firstX = layout::Num(seats, "firstX", 240), step = layout::Num(seats, "step", 360);
    // Only x changes; each part keeps its own height. With the defaults the five seats land at x
    // 240, 600, 960, 1320 and 1680. A part that is not found is skipped.
    for (int i = 0; i < 5; ++i)
        for (const char* part : {"SeatButton", "SeatText", "IconButton", "IconText"})
            if (vm::Node* n = root->Find(part + std::to_string(i))) n->localPosition.x = firstX + step * static_cast<float>(i);
    const vm::Json& back_ = layout::Section(layout, "seatsBack");
    table->localPosition = layout::Vec(back_, "pos", table->localPosition);
    table->size = layout::Size(back_, "size", table->size);
    const vm::Json& controls = layout::Section(layout, "controls");
    for (const char* name : {"BackButton", "SummaryText", "OptionsButton", "StartButton"})
        if (vm::Node* n = root->Find(name)) {
            const vm::Json& place = layout::Section(controls, name);
            n->localPosition = layout::Vec(place, "pos", n->localPosition);
            n->size = layout::Size(place, "size", n->size);
        }
    // The loop stops at the first number with no node, so the checks must be numbered from 0
    // without gaps.
    for (int i = 0; vm::Node* check = root->Find("SummaryCheck" + std::to_string(i)); ++i)
        check->localPosition.x = layout::Num(layout, "checksX", check->localPosition.x);

    // Overlays above everything else, the options panel among them.
    options->optionsPanel->SetAsLastSibling();
    scene.Make<LobbySlotOverlay>(root);
    scene.Make<LobbyAIDiffOVerlay>(root);
    scene.Make<LobbyIconOverlay>(root, icons);
    scene.Make<LoadingOverlay>(root);

    lobby->SetBackAction();
    options->Load();
}
