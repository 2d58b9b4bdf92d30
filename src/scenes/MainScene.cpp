#include "scenes/MainScene.h"

#include "ai/AILogger.h"
#include "ai/ComputerSeats.h"
#include "game/GameMaster.h"
#include "game/LoadMaster.h"
#include "game/LogMaster.h"
#include "game/SaveMaster.h"
#include "game/TableBuilder.h"
#include "game/TurnMaster.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "scenes/LayoutData.h"
#include "scenes/SceneCommon.h"
#include "ui_kit/AndroidBackButtonMaster.h"
#include "ui_kit/LoadingOverlay.h"
#include "menus/FriendMaster.h"
#include "menus/InternetGameMAster.h"
#include "online/InternetSendMaster.h"
#include "menus/LoginMaster.h"
#include "menus/TurnUploadPanel.h"
#include "table_ui/EndGameOverlay.h"
#include "table_ui/ScoreTrack.h"
#include "menus/GameSound.h"
#include "menus/MenuInGame.h"
#include "ui_kit/MenuStyle.h"
#include "menus/SoundOptions.h"
#include "platform/Button.h"
#include "scenes/ReplayScene.h"
#include "scenes/TablePlayScene.h"
#include "scenes/TutorialScene.h"
#include "game/Game_Single.h"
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

    // The scene's picture tables, before anything that shows a picture.
    const IconMaster& icons = IconMaster::instance ? *IconMaster::instance : *scene.Make<IconMaster>();
    TableLayout tl;
    SeatLayout& sl = tl.seats;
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
    tl.supplyPos = Vec(supply, "pos", tl.supplyPos);
    tl.logFontSize = static_cast<int>(Num(log, "fontSize", static_cast<float>(tl.logFontSize)));

    MainTable t;
    t.rules = BuildRulesSpine(scene, tl);
    t.table = t.rules->table;
    t.logMaster = t.rules->logMaster;
    t.cardPool = t.rules->cardPool;
    t.turnMaster = t.rules->turnMaster;
    t.gameMaster = t.rules->gameMaster;
    t.saveMaster = t.rules->saveMaster;
    t.loadMaster = t.rules->loadMaster;

    // Online games hand every turn to the server instead of the file.
    SaveMaster* saver = t.saveMaster;
    auto* send = scene.Make<InternetSendMaster>();
    send->hooks.showLoading = [] { LoadingOverlay::ShowIfPresent(); };
    send->hooks.hideLoading = [] {
        if (LoadingOverlay::instnace) LoadingOverlay::instnace->Hide();
    };
    send->hooks.loadScene = [](const std::string& name) {
        if (vm::SceneManager::Has(name)) vm::SceneManager::LoadSceneAsync(name);
    };
    send->hooks.diagnostics = [](const std::string& m) { vm::Log::Info("InternetSendMaster: " + m); };
    send->hooks.reloadGame = [send](const std::string& id) {
        InternetGameMAster::openOnArrival = id;
        if (send->hooks.loadScene) send->hooks.loadScene("Internet");
    };
    saver->hooks.sendSave = [send](const SaveGame& g) { send->SendSave(g); };
    t.turnMaster->hooks.uploadOnline = [saver, send](bool final) { send->SendSaveDontChange(saver->GetSave(), final); };

    const vm::Vec3 blockSize = Vec(log, "blockSize", {400, 600});
    t.rules->logTextPre->size = {blockSize.x, blockSize.y};
    t.rules->logView->localPosition = Vec(log, "pos", {1700, 600});
    t.rules->logView->size = {blockSize.x, blockSize.y};
    // Light lines on a dark panel: the table under it is dark too.
    t.rules->logTextPre->color = Col(log, "textColor", {230, 220, 196, 255});
    t.rules->logView->color = Col(log, "panelColor", {22, 36, 29, 220});

    t.turnMaster->endTurnDelay = Num(turn, "endTurnDelay", 1.0f);
    // Top left, clear of the score bar; light on the dark table.
    t.turnMaster->roundText->localPosition = Vec(turn, "roundTextPos", {330, 1048});
    t.turnMaster->roundText->color = Col(turn, "roundTextColor", {244, 234, 208, 255});
    t.turnMaster->turnStartPanel->localPosition = Vec(turn, "turnStartPos", {920, 540});
    t.gameMaster->hooks.loadRefused = [](const std::string&) {
        // Back to the menu rather than a table nobody can play; the menu tells the player.
        if (vm::SceneManager::Has("Menu")) vm::SceneManager::LoadSceneAsync("Menu");
    };

    // Overlays draw above the table.
    t.confirmOverlay = scene.Make<ConfirmOverlay>(t.table);
    t.confirmOverlay->panel->localPosition = Vec(confirm, "pos", {960, 540});
    return t;
}

void BuildMainScene(vm::Scene& scene) {
    SceneCommon::Start(scene);
    // A game in progress lives in the table's objects: a turned window waits for the next scene.
    scene.keepsShape = true;
    MainTable t = BuildMainTable(scene);
    TablePlay* play = BuildTablePlay(scene, t);
    BuildReplayDisplays(scene, t);
    // The end of an online game offers to befriend the other people at the table.
    EndGameOverlay::onlineFriends = [](EndGameOverlay* overlay) {
        FriendMaster::FriendNames([overlay](const std::vector<std::string>& friends) {
            if (EndGameOverlay::instnace != overlay) return;
            const auto& login = LoginMaster::login;
            overlay->DoFriendButtons(friends, login && login->username ? *login->username : "");
        });
    };
    EndGameOverlay::onlineLeave = [] {
        if (auto* send = InternetSendMaster::instance) send->GameOver();
    };
    EndGameOverlay::onlineLeaveQuestion = InternetGameMAster::leaveFinished;
    ScoreTrack::addFriendRequest = [](const std::string& name) { FriendMaster::AddFriendNamed(name); };
    // The table's overlays were given fresh hooks; join them to the sound and the back key again.
    SceneCommon::Start(scene, false);

    // The table's menu, its volume panel and the button that opens it.
    auto* menu = scene.Make<MenuInGame>(t.table);
    menu->soundOptions = scene.Make<SoundOptions>(t.table);
    auto* open = MenuStyle::MakeButton(t.table, "TableMenuButton", "Menu", {1845, 1040, 0}, {130, 56}, 30);
    open->outline = 3;
    open->onClick.Add([menu] {
        GameSound::Button();
        menu->ShowMenu();
    });
    if (!t.gameMaster->hooks.backButtonMenu)
        t.gameMaster->hooks.backButtonMenu = [menu] {
            if (auto* back = AndroidBackButtonMaster::instance)
                back->SetDefaultAction([menu] { menu->ShowMenu(); }, menu, "ShowMenu");
        };
    // Questions draw above the menu; the loading panel (an online upload) above everything.
    if (t.confirmOverlay) t.confirmOverlay->panel->SetAsLastSibling();
    scene.Make<LoadingOverlay>(scene.root());
    // A person's online turn on its way to the server covers the table until the server has it.
    if (auto* send = InternetSendMaster::instance) {
        auto* upload = scene.Make<TurnUploadPanel>(scene.root());
        upload->retryIn = [send] { return send->retryIn; };
        upload->onRetry = [send] { send->Retry(); };
        upload->onBack = [send] { send->BackToGames(); };
        send->hooks.showSending = [upload] { upload->ShowSending(); };
        send->hooks.showProblem = [upload](const std::string& m, bool refused) { upload->ShowProblem(m, refused); };
        send->hooks.hideUpload = [upload] { upload->Hide(); };
    }
    if (Game_Single::useTutorial) BuildTutorial(scene, t, play);
    WireComputerSeats(scene, t.gameMaster, t.turnMaster, t.table, AILogger::TestModeFromEnvironment());
    StartRulesTable(*t.rules);
}
