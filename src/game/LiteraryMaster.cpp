#include "game/LiteraryMaster.h"

#include <algorithm>

#include "game/GameMaster.h"
#include "game/Game_Rules.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "game/TablePresentation.h"
#include "game/TurnMaster.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"

namespace {
constexpr int Levels = static_cast<int>(std::tuple_size_v<decltype(Game_Rules::Literary_Length)>);

int ClampLevel(int p) { return std::clamp(p, 0, Levels - 1); }
}  // namespace

LiteraryMaster::LiteraryMaster(vm::Node* parent) {
    instance = this;
    root = parent->AddChild<vm::Node>("Literary");
    root->localPosition = {1840, 1000, 0};
    playerColor = root->AddChild<vm::Image>("PlayerColor");
    playerColor->size = {110, 110};
    openButton = root->AddChild<vm::Button>("LiteraryButton", "Award");
    openButton->size = {100, 100};
    openButton->raycastTarget = true;
    openButton->color = vm::Color{200, 170, 120, 255};
    openButton->onClick.Add([this] { ToggleOverlay(!overlay->activeSelf()); }, this, "ToggleOverlay");
    mainImage = openButton->AddChild<vm::Image>("Award");
    mainImage->size = {80, 80};
    mainImage->color = vm::Color{230, 190, 60, 255};
    levelText = mainImage->AddChild<vm::Label>("Level", "", 36);
    levelText->size = {80, 80};
    levelText->color = vm::Color::Black();
    playerImage = root->AddChild<vm::Image>("PlayerImage");
    playerImage->size = {44, 44};
    playerImage->localPosition = {-40, -40, 0};
    overlay = root->AddChild<vm::Image>("LiteraryOverlay");
    auto* panel = static_cast<vm::Image*>(overlay);
    panel->size = {560, 260};
    panel->localPosition = {-320, -180, 0};
    panel->color = vm::Color{245, 236, 215, 255};
    panel->outline = 3;
    panel->raycastTarget = true;
    litText = overlay->AddChild<vm::Label>("LitText", "", 24);
    litText->size = {520, 230};
    litText->color = vm::Color::Black();
    auto* close = overlay->AddChild<vm::Button>("Close", "X");
    close->size = {44, 44};
    close->localPosition = {250, 100, 0};
    close->raycastTarget = true;
    close->onClick.Add([this] { ToggleOverlay(false); }, this, "Close");
    overlay->SetActive(false);
    if (TurnMaster::instance)
        TurnMaster::instance->PlayerTurnStartEvent.Add([this](PlayerBase*) { UpdateText(); }, this, "UpdateText");
    UpdateText();
}

LiteraryMaster::~LiteraryMaster() {
    if (TurnMaster::instance) TurnMaster::instance->PlayerTurnStartEvent.RemoveTarget(this);
    if (instance == this) instance = nullptr;
}

PlayerBase* LiteraryMaster::Holder() const {
    if (id < 0 || !GameMaster::instance) return nullptr;
    for (PlayerBase* p : GameMaster::instance->allPlayers)
        if (p && p->ID == id) return p;
    return nullptr;
}

void LiteraryMaster::WorldSpelt(int length, PlayerBase* player) {
    if (!player) return;
    const int threshold = id < 0 ? 6 : Game_Rules::Literary_Length[static_cast<size_t>(pos < 0 ? 0 : ClampLevel(pos))];
    if (length <= threshold) return;
    id = player->ID;
    int level = 0;
    for (int i = 0; i < Levels; ++i)
        if (length >= Game_Rules::Literary_Length[static_cast<size_t>(i)]) level = i;
    pos = level;
    UpdateText();
}

void LiteraryMaster::GameEnd() {
    if (Game_Rules::LiteraryDisabled) return;
    PlayerBase* holder = Holder();
    if (!holder || !holder->playerStats) return;
    holder->playerStats->AddVitoryPoints(Game_Rules::Literary_Victory[static_cast<size_t>(ClampLevel(pos))]);
}

std::string LiteraryMaster::DisplayText() const {
    const int level = ClampLevel(pos);
    const std::string prestige = std::to_string(Game_Rules::Literary_Victory[static_cast<size_t>(level)]);
    const PlayerBase* current = TurnMaster::instance ? TurnMaster::instance->GetPlayerTurn() : nullptr;
    std::string text;
    if (id >= 0 && current && current->ID == id) {
        text = "You have this award. You are gaining " + prestige + " Prestige at the end of the game.";
    } else if (id < 0) {
        text = "Unclamied.";
    } else {
        const PlayerBase* holder = Holder();
        text = (holder ? holder->GetPlayerString() : std::string()) + " has this award. They are gaining " + prestige +
               " Prestige at the end of the game";
    }
    const int next = id < 0 ? 0 : level + 1;
    if (next < Levels)
        text += " Play a word with " + std::to_string(Game_Rules::Literary_Length[static_cast<size_t>(next)]) +
                " or more letters to gain this award and " +
                std::to_string(Game_Rules::Literary_Victory[static_cast<size_t>(next)]) + " Prestige.";
    else
        text += " Max level reached.";
    return text;
}

void LiteraryMaster::UpdateText() {
    if (Game_Rules::LiteraryDisabled) {
        root->SetActive(false);
        return;
    }
    root->SetActive(true);
    const bool claimed = id >= 0;
    mainImage->SetActive(claimed);
    playerColor->SetActive(claimed);
    playerImage->SetActive(claimed);
    if (claimed) {
        mainImage->picture = spr[static_cast<size_t>(ClampLevel(pos))];
        levelText->text = std::to_string(ClampLevel(pos) + 1);
        if (const PlayerBase* holder = Holder()) {
            playerImage->picture = holder->icon;
            const auto& colours = holder->layout.colourPictures;
            if (holder->ID >= 0 && static_cast<size_t>(holder->ID) < colours.size())
                playerColor->picture = colours[static_cast<size_t>(holder->ID)];
        }
    }
    litText->text = DisplayText();
}

void LiteraryMaster::ToggleOverlay(bool b) {
    if (b) litText->text = DisplayText();
    overlay->SetActive(b);
    // The back key closes the explanation before it reaches the table's menu.
    if (b && TableBackKey::setBackAction)
        TableBackKey::setBackAction([this] { ToggleOverlay(false); }, this, "ToggleOverlay");
    else if (!b && TableBackKey::removeBackAction)
        TableBackKey::removeBackAction(this, "ToggleOverlay");
}

void LiteraryMaster::Load(const SaveLiterary& s) {
    id = s.playerID;
    pos = s.pos;
    UpdateText();
}
