#include "scenes/MainScene.h"

#include "ai/AILogger.h"
#include "ai/ComputerSeats.h"
#include "cards/CardCatalogue.h"
#include "cards/CardPool.h"
#include "game/GameMaster.h"
#include "game/LogMaster.h"
#include "game/TurnMaster.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "scenes/LayoutData.h"
#include "scenes/TablePlayScene.h"
#include "table_ui/ConfirmOverlay.h"
#include "table_ui/IconMaster.h"

namespace {
using namespace layout;

}  // namespace

MainTable BuildMainTable(vm::Scene& scene) {
    const vm::Json layout = Read("layout/main.json");
    const vm::Json& turn = Section(layout, "turn");
    const vm::Json& seat = Section(layout, "seat");
    const vm::Json& log = Section(layout, "log");
    const vm::Json& supply = Section(layout, "supply");
    const vm::Json& confirm = Section(layout, "confirmOverlay");

    MainTable t;
    // The scene's picture tables, before anything that shows a picture.
    const IconMaster& icons = IconMaster::instance ? *IconMaster::instance : *scene.Make<IconMaster>();
    t.table = scene.root()->AddChild<vm::Node>("Table");
    vm::Node* seats = t.table->AddChild<vm::Node>("Seats");

    vm::Node* templates = t.table->AddChild<vm::Node>("Templates");
    templates->SetActive(false);
    auto* logTextPre = templates->AddChild<vm::Label>("LogTextPre", "", static_cast<int>(Num(log, "fontSize", 20)));
    vm::Vec3 blockSize = Vec(log, "blockSize", {400, 600});
    logTextPre->size = {blockSize.x, blockSize.y};
    logTextPre->align = vm::TextAlign::Left;
    // The log scrolls in its own clipped view; the newest block shows.
    auto* logView = t.table->AddChild<vm::ScrollView>("LogPanel");
    logView->localPosition = Vec(log, "pos", {1700, 600});
    logView->size = {blockSize.x, blockSize.y};
    logView->raycastTarget = true;
    t.logMaster = scene.Make<LogMaster>(logView->content, logTextPre);
    t.logMaster->scrollView = logView;

    const CardCatalogue& catalogue = CardCatalogue::Main();
    t.cardPool = scene.Make<CardPool>(catalogue, t.table, Vec(supply, "pos", {1800, 900}));

    t.turnMaster = scene.Make<TurnMaster>(t.table);
    t.turnMaster->endTurnDelay = Num(turn, "endTurnDelay", 1.0f);
    t.turnMaster->roundText->localPosition = Vec(turn, "roundTextPos", {960, 1040});
    t.turnMaster->turnStartPanel->localPosition = Vec(turn, "turnStartPos", {960, 540});

    SeatLayout sl;
    sl.iconPos = Vec(seat, "iconPos", sl.iconPos);
    sl.statsPos = Vec(seat, "statsPos", sl.statsPos);
    sl.deckPos = Vec(seat, "deckPos", sl.deckPos);
    sl.discardPos = Vec(seat, "discardPos", sl.discardPos);
    sl.handPos = Vec(seat, "handPos", sl.handPos);
    sl.handSpacing = Num(seat, "handSpacing", sl.handSpacing);
    sl.colourPictures = Strings(seat, "colourPictures");
    sl.iconPictures = Strings(seat, "iconPictures");
    sl.advertPictures = Strings(seat, "advertPictures");
    // Seat colours and avatars are the art's unless the layout names its own.
    if (sl.colourPictures.empty()) sl.colourPictures = icons.playerColorPictures;
    if (sl.iconPictures.empty()) sl.iconPictures = icons.playerIcons;
    t.gameMaster = scene.Make<GameMaster>(seats, sl, catalogue.seatBasicCards);

    // Overlays draw above the table.
    t.confirmOverlay = scene.Make<ConfirmOverlay>(t.table);
    t.confirmOverlay->panel->localPosition = Vec(confirm, "pos", {960, 540});
    return t;
}

void BuildMainScene(vm::Scene& scene) {
    MainTable t = BuildMainTable(scene);
    BuildTablePlay(scene, t);
    WireComputerSeats(scene, t.gameMaster, t.turnMaster, t.table, AILogger::TestModeFromEnvironment());
    t.gameMaster->Start();
}
