/*
 * Builds the card viewer screen: title, card count, two buttons, and the parts that lay out and
 * enlarge the cards. The catalogue feeds the pool and ExtraMaster, which shows the cards through
 * the displayer; touches reach the zoom view through TouchMaster. The scene opens with all cards
 * already on view, and the button brings them back later.
 */
#include "scenes/ExtraScene.h"

#include "cards/CardCatalogue.h"
#include "cards/CardPool.h"
#include "menus/ExtraMaster.h"
#include "menus/GameSound.h"
#include "ui_kit/MenuStyle.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "scenes/SceneCommon.h"
#include "table_ui/MassCardDisplayer.h"
#include "table_ui/TouchMaster.h"
#include "table_ui/ZoomOverlay.h"
#include "ui_kit/BaseOverlay.h"
#include "platform/PartName.h"

using namespace MenuStyle;

void BuildExtraScene(vm::Scene& scene) {
    SceneCommon::Start(scene);
    vm::Node* root = scene.root();
    SceneCommon::Backdrop(root);
    const float w = static_cast<float>(vm::Screen::width), h = static_cast<float>(vm::Screen::height);

    MakeLabel(root, "ExtraTitle", "The Cards", {w / 2, h - 200, 0}, {1200, 120}, 96, parchment)->face = vm::TextFace::Serif;
    const CardCatalogue& catalogue = CardCatalogue::Main();
    MakeLabel(root, "ExtraCount", std::to_string(catalogue.TemplateCount()) + " cards in the game", {w / 2, h - 310, 0},
              {1200, 60}, 40, parchmentDark);

    vm::Node* cardsRoot = root->AddChild<vm::Node>("ExtraCards");
    // The pool's place is 400 below the bottom edge, out of sight.
    auto* pool = scene.Make<CardPool>(catalogue, cardsRoot, vm::Vec3{w / 2, -400, 0});
    scene.Make<vm::PartName<CardPool>>(pool);
    auto* displayer = scene.Make<MassCardDisplayer>(root);
    auto* extra = scene.Make<ExtraMaster>(catalogue.InCatalogueOrder(), pool, displayer);

    auto* view = MakeButton(root, "ViewAllCardsButton", "View All Cards", {w / 2, 560, 0}, {560, 130}, 52);
    view->onClick.Add([extra] {
        GameSound::Button();
        extra->ViewAllCards();
    });
    auto* menu = MakeButton(root, "MainMenuButton", "Main Menu", {w / 2, 390, 0}, {560, 110}, 48);
    menu->onClick.Add([extra] { extra->MainMenu(); });

    // The displayer was made before the buttons, so its panel is moved behind them in sibling
    // order to be drawn over them. The zoom view is made later still.
    displayer->panel->SetAsLastSibling();
    // A card is read as on the table: held down, or right-clicked, it opens in the zoom view.
    auto* touch = scene.Make<TouchMaster>(root);
    auto* zoom = scene.Make<ZoomOverlay>(root);
    zoom->ConnectTouch(touch);
    // Set before ViewAllCards below, so it already holds when the first cards are shown.
    extra->zoomable = true;
    auto* hint = MakeLabel(displayer->background, "ZoomHint", "Hold a card, or right-click it, to read it",
                           {-560, -455, 0}, {620, 40}, 26, parchment);
    hint->wrap = false;
    extra->Start();
    extra->ViewAllCards();
}
