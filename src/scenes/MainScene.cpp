#include "scenes/MainScene.h"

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
#include "scenes/TablePlayScene.h"
#include "table_ui/ConfirmOverlay.h"

namespace {
vm::Json ReadLayout() {
    auto text = vm::Files::ReadAssetText("layout/main.json");
    if (!text) {
        vm::Log::Error("layout/main.json missing; using built-in layout");
        return vm::Json::object();
    }
    vm::Json j = vm::Json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        vm::Log::Error("layout/main.json is not a JSON object; using built-in layout");
        return vm::Json::object();
    }
    return j;
}

const vm::Json& Section(const vm::Json& j, const char* name) {
    static const vm::Json empty = vm::Json::object();
    auto it = j.find(name);
    return it != j.end() && it->is_object() ? *it : empty;
}

vm::Vec3 Vec(const vm::Json& s, const char* key, vm::Vec3 def) {
    auto it = s.find(key);
    if (it == s.end() || !it->is_array() || it->size() < 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        return def;
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), 0};
}

float Num(const vm::Json& s, const char* key, float def) {
    auto it = s.find(key);
    return it != s.end() && it->is_number() ? it->get<float>() : def;
}

std::vector<std::string> Strings(const vm::Json& s, const char* key) {
    std::vector<std::string> out;
    auto it = s.find(key);
    if (it == s.end() || !it->is_array()) return out;
    for (const auto& v : *it)
        if (v.is_string()) out.push_back(v.get<std::string>());
    return out;
}
}  // namespace

MainTable BuildMainTable(vm::Scene& scene) {
    const vm::Json layout = ReadLayout();
    const vm::Json& turn = Section(layout, "turn");
    const vm::Json& seat = Section(layout, "seat");
    const vm::Json& log = Section(layout, "log");
    const vm::Json& supply = Section(layout, "supply");
    const vm::Json& confirm = Section(layout, "confirmOverlay");

    MainTable t;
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
    t.gameMaster = scene.Make<GameMaster>(seats, sl, catalogue.seatBasicCards);

    // Overlays draw above the table.
    t.confirmOverlay = scene.Make<ConfirmOverlay>(t.table);
    t.confirmOverlay->panel->localPosition = Vec(confirm, "pos", {960, 540});
    return t;
}

void BuildMainScene(vm::Scene& scene) {
    MainTable t = BuildMainTable(scene);
    BuildTablePlay(scene, t);
    t.gameMaster->Start();
}
