// What is on the screen, for the browser build's tests: the page asks for it as JSON and then
// touches the screen like a person would, where the things it wants are shown. It reads the scene;
// it changes nothing.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "cards/BaseCard.h"
#include "cards/HandMaster.h"
#include "cards/PlayerAreaMaster.h"
#include "game/GameMaster.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "game/TurnMaster.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/Json.h"
#include "platform/Scene.h"
#include "platform/Slider.h"
#include "platform/TextField.h"
#include "platform/Window.h"
#include "ui_kit/BaseOverlay.h"

namespace {
// The node's position goes through the letterbox for the current window size, so the page gets
// window coordinates it can touch directly: a two-element array, x then y, rounded to whole
// numbers. The z part is dropped.
vm::Json At(const vm::Node& n) {
    const vm::Vec3 p = n.position();
    const vm::Vec2 w = vm::Letterbox::For(vm::Screen::windowWidth, vm::Screen::windowHeight).DesignToWindow({p.x, p.y});
    return vm::Json::array({std::round(w.x), std::round(w.y)});
}

// Depth first, with a node recorded before its children, so each list comes out in tree order. The
// casts form one chain, so a node adds at most one entry, under the first type that matches.
void Walk(const vm::Node& n, vm::Json& buttons, vm::Json& cards, vm::Json& sliders, const PlayerBase* seat) {
    // Returning here skips the whole subtree, not just this node.
    if (!n.activeInHierarchy()) return;
    if (const auto* sl = dynamic_cast<const vm::Slider*>(&n)) {
        // A slider without a handle repeats its own position under "handle", so the page finds
        // that key on every slider.
        sliders.push_back({{"name", sl->name}, {"value", sl->value()}, {"min", sl->minValue}, {"max", sl->maxValue},
                           {"at", At(*sl)}, {"handle", sl->handle ? At(*sl->handle) : At(*sl)}});
    } else if (const auto* f = dynamic_cast<const vm::TextField*>(&n)) {
        // Text fields share the list with buttons; the extra "field" key, holding the placeholder,
        // tells them apart.
        buttons.push_back({{"name", f->name}, {"text", f->text()}, {"field", f->placeholder}, {"enabled", true}, {"at", At(*f)}});
    } else if (const auto* b = dynamic_cast<const vm::Button*>(&n)) {
        buttons.push_back({{"name", b->name}, {"text", b->Text()}, {"enabled", b->interactable}, {"at", At(*b)}});
    } else if (const auto* c = dynamic_cast<const BaseCard*>(&n)) {
        // "table" is what remains when neither list holds the card. The hand is tested first, so
        // it wins if a card is in both lists. Only the hand of the seat whose turn it is counts;
        // with no seat that test is skipped.
        std::string where = "table";
        const auto* area = PlayerAreaMaster::instance;
        if (seat && seat->handMaster &&
            std::find(seat->handMaster->hand.begin(), seat->handMaster->hand.end(), c) != seat->handMaster->hand.end())
            where = "hand";
        else if (area && std::find(area->heldList.begin(), area->heldList.end(), c) != area->heldList.end())
            where = "area";
        cards.push_back({{"letter", c->WordLetter()}, {"where", where}, {"at", At(*c)}});
    }
    for (const auto& child : n.children()) Walk(*child, buttons, cards, sliders, seat);
}
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* vm_probe() {
    // Static, so that the returned pointer outlives the call. The next call overwrites the text,
    // so the page has to copy it before probing again.
    static std::string text;
    vm::Json out = vm::Json::object();
    vm::Scene* scene = vm::SceneManager::Active();
    out["scene"] = scene ? scene->name : "";
    out["window"] = vm::Json::array({vm::Screen::windowWidth, vm::Screen::windowHeight});
    const PlayerBase* seat = TurnMaster::instance ? TurnMaster::instance->GetPlayerTurn() : nullptr;
    vm::Json buttons = vm::Json::array(), cards = vm::Json::array(), sliders = vm::Json::array();
    if (scene) Walk(*scene->root(), buttons, cards, sliders, seat);
    out["sliders"] = std::move(sliders);
    out["buttons"] = std::move(buttons);
    out["cards"] = std::move(cards);
    // The "table" key exists only while there is a GameMaster, so a test can take its absence to
    // mean that no table is up.
    if (GameMaster::instance) {
        const GameMaster& gm = *GameMaster::instance;
        vm::Json seats = vm::Json::array();
        for (const PlayerBase* p : gm.allPlayers)
            seats.push_back({{"name", p->playerName},
                             {"ai", p->ai},
                             {"prestige", p->playerStats ? p->playerStats->victoryPoints : 0}});
        // The phase goes out as the enum's number. 0 is also sent when there is no seat; "seat" is
        // then empty.
        out["table"] = {{"gameOver", gm.gameOver},
                        {"turnCount", gm.turnCount},
                        {"seat", seat ? seat->playerName : ""},
                        {"phase", seat ? static_cast<int>(seat->currentPhase) : 0},
                        {"overlay", BaseOverlay::AnyShowing()},
                        {"seats", std::move(seats)}};
    }
    // -1 keeps the JSON on one line. The replace handler swaps invalid UTF-8, say in a typed name,
    // for a replacement character, where the default handler would throw.
    text = out.dump(-1, ' ', false, vm::Json::error_handler_t::replace);
    return text.c_str();
}
