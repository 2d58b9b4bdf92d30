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
    table->size = {w - 140, 560};
    table->localPosition = {w / 2, 530, 0};
    table->color = {58, 40, 34, 255};
    table->outline = 3;
    table->outlineColor = {150, 116, 84, 255};

    // The player icon table is the table's, so the lobby shows the pictures the seats will have.
    std::vector<std::string> icons = IconMaster::Current().playerIcons;

    auto* lobby = scene.Make<LobbyMaster>();
    auto* players = scene.Make<LobbyPlayerMaster>(root, icons);
    auto* options = scene.Make<LobbyOptionsMaster>(root);

    auto* back = MakeButton(root, "BackButton", "Back", {200, 135, 0}, {240, 100});
    back->onClick.Add([lobby] { lobby->Back(); });
    auto* optionsButton = MakeButton(root, "OptionsButton", "Options", {1080, 135, 0}, {300, 100});
    optionsButton->onClick.Add([options] { options->Show(); });
    players->startButton = MakeButton(root, "StartButton", "Start", {w - 260, 135, 0}, {360, 130}, 60);
    players->startButton->onClick.Add([lobby] { lobby->StartGame(); });

    // Overlays above everything else, the options panel among them.
    options->optionsPanel->SetAsLastSibling();
    scene.Make<LobbySlotOverlay>(root);
    scene.Make<LobbyAIDiffOVerlay>(root);
    scene.Make<LobbyIconOverlay>(root, icons);
    scene.Make<LoadingOverlay>(root);

    lobby->SetBackAction();
    options->Load();
}
