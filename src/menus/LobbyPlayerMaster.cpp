/*
 * Holds who sits in the five lobby seats and draws them. Pressing a seat or its icon records which
 * slot is meant and opens a choice overlay; the overlay's answer comes back as a bare number, is
 * applied to the recorded slot, and the whole row is redrawn. The seat array is the only source
 * for what the buttons show, so code that changes it must call UpdateTextAndButtons afterwards.
 * Starting a game saves the rules and seats, hands the seats to the game and then loads the main
 * scene.
 */
#include "menus/LobbyPlayerMaster.h"

#include <algorithm>

#include "game/Game_Rules.h"
#include "game/Game_Single.h"
#include "menus/GameSound.h"
#include "ui_kit/LoadingOverlay.h"
#include "menus/LobbySlotOverlay.h"
#include "ui_kit/MenuStyle.h"
#include "menus/PlayerIcons.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Scene.h"

using namespace MenuStyle;

LobbyPlayerMaster::LobbyPlayerMaster(vm::Node* parent, std::vector<std::string> pictures)
    : iconPictures(std::move(pictures)) {
    instance = this;
    for (int i = 0; i < kSlots; ++i) {
        const size_t s = static_cast<size_t>(i);
        // The columns are 360 apart: 240, 600, 960, 1320 and 1680.
        float x = 240.0f + 360.0f * static_cast<float>(i);
        auto* seat = MakeButton(parent, "SeatButton" + std::to_string(i), "", {x, 680, 0}, {230, 230});
        seat->outline = 0;
        // The slot number is captured by value, so each button keeps its own, but `this` is
        // captured too and must live as long as the buttons can be pressed.
        seat->onClick.Add([this, i] { PlayerButtonPressed(i); });
        seatButtons[s] = seat;
        seatTexts[s] = MakeLabel(parent, "SeatText" + std::to_string(i), "", {x, 520, 0}, {330, 60}, 44, parchment);
        auto* icon = MakeButton(parent, "IconButton" + std::to_string(i), "", {x, 410, 0}, {110, 110});
        icon->outline = 0;
        icon->onClick.Add([this, i] { IconButtonPressed(i); });
        iconButtons[s] = icon;
        iconTexts[s] = MakeLabel(parent, "IconText" + std::to_string(i), "", {x, 330, 0}, {330, 44}, 30, parchmentDark);
    }
    // This fills only the data; the buttons stay blank until UpdateTextAndButtons is called.
    CreateDefaults();
}

LobbyPlayerMaster::~LobbyPlayerMaster() {
    if (instance == this) instance = nullptr;
}

void LobbyPlayerMaster::CreateDefaults() {
    lobbyPlayers = {};
    lobbyPlayers[0] = LobbyPlayer{"Player 1", 9, false, vm::AIDiff::Easy};
    lobbyPlayers[1] = LobbyPlayer{"Player 2", 10, false, vm::AIDiff::Easy};
}

const char* LobbyPlayerMaster::DiffName(vm::AIDiff d) {
    switch (d) {
        case vm::AIDiff::Med: return "Medium";
        case vm::AIDiff::Hard: return "Hard";
        default: return "Easy";
    }
}

void LobbyPlayerMaster::PlayerButtonPressed(int pos) {
    if (pos < 0 || pos >= kSlots) return;
    GameSound::Button();
    // The overlay reports just the kind chosen, so the slot is remembered here for
    // SlotSelectCallBack.
    slotPos = pos;
    if (LobbySlotOverlay::instance)
        LobbySlotOverlay::instance->Setup([this](int choice) { SlotSelectCallBack(choice); }, pos);
}

void LobbyPlayerMaster::SlotSelectCallBack(int choice) {
    if (slotPos < 0 || slotPos >= kSlots) return;
    auto& slot = lobbyPlayers[static_cast<size_t>(slotPos)];
    // The numbers follow the overlay's button order: Player, Empty, Computer. For slot 2, choice 0
    // seats "Player 3" with icon 2 and choice 2 seats "AI 3" with icon 11. Either one replaces the
    // whole seat, so an earlier icon or difficulty is lost.
    switch (choice) {
        case 0:
            slot = LobbyPlayer{"Player " + std::to_string(slotPos + 1), slotPos, false, vm::AIDiff::Easy};
            break;
        case 1:
            // The overlay never offers it for the first two slots; a stray call keeps them filled.
            if (slotPos >= 2) slot.reset();
            break;
        case 2:
            slot = LobbyPlayer{"AI " + std::to_string(slotPos + 1), slotPos + 9, true, vm::AIDiff::Easy};
            break;
        default:
            return;
    }
    UpdateTextAndButtons();
}

void LobbyPlayerMaster::IconButtonPressed(int pos) {
    if (pos < 0 || pos >= kSlots || !lobbyPlayers[static_cast<size_t>(pos)]) return;
    GameSound::Button();
    currentCallBack = pos;
    // The same button serves two purposes: for a computer it picks the difficulty, for a person
    // the icon.
    if (lobbyPlayers[static_cast<size_t>(pos)]->ai) {
        if (LobbyAIDiffOVerlay::instance)
            LobbyAIDiffOVerlay::instance->Setup([this](int d) { AIDiffCallback(d); });
    } else if (LobbyIconOverlay::instance) {
        LobbyIconOverlay::instance->Setup([this](int icon) { IconSelectCallBack(icon); });
    }
}

void LobbyPlayerMaster::IconSelectCallBack(int icon) {
    if (currentCallBack < 0 || currentCallBack >= kSlots) return;
    auto& seat = lobbyPlayers[static_cast<size_t>(currentCallBack)];
    if (seat) seat->icon = icon;
    UpdateTextAndButtons();
}

void LobbyPlayerMaster::AIDiffCallback(int pos) {
    // The range check on `pos` comes before the cast, so only the three choices offered can become
    // a difficulty.
    if (currentCallBack < 0 || currentCallBack >= kSlots || pos < 0 || pos > 2) return;
    auto& seat = lobbyPlayers[static_cast<size_t>(currentCallBack)];
    if (seat) seat->diff = static_cast<vm::AIDiff>(pos);
    UpdateTextAndButtons();
}

int LobbyPlayerMaster::SeatCount() const {
    int n = 0;
    for (const auto& s : lobbyPlayers) n += s ? 1 : 0;
    return n;
}

// Every slot is redrawn in full, because a seat may have changed between empty, person and
// computer since the last call and would otherwise keep parts of its old look.
void LobbyPlayerMaster::UpdateTextAndButtons() {
    for (int i = 0; i < kSlots; ++i) {
        const size_t s = static_cast<size_t>(i);
        const auto& seat = lobbyPlayers[s];
        vm::Button* b = seatButtons[s];
        if (!seat) {
            // An empty slot: a faint token with a plus, no name, no icon button.
            b->picture = blankSprite;
            b->color = {118, 92, 80, 255};
            // A symbol child from an earlier occupant would otherwise remain over the plus.
            for (const auto& c : b->children())
                if (c->name == "IconSymbol") c->SetActive(false);
            b->SetText("+");
            b->label->fontSize = 120;
            b->label->color = {186, 160, 140, 255};
            seatTexts[s]->text = "";
            iconButtons[s]->SetActive(false);
            iconTexts[s]->text = "Empty seat";
            continue;
        }
        b->SetText("");
        PlayerIcons::Apply(b, seat->icon, iconPictures);
        seatTexts[s]->text = seat->playerName.value_or("");
        vm::Button* icon = iconButtons[s];
        icon->SetActive(true);
        if (seat->ai) {
            // The clamp keeps the index inside the three pictures even if a loaded seat holds a
            // difficulty outside the range.
            icon->picture = aiDiff[static_cast<size_t>(std::clamp(static_cast<int>(seat->diff), 0, 2))];
            icon->color = vm::Color::White();
            for (const auto& c : icon->children())
                if (c->name == "IconSymbol") c->SetActive(false);
            iconTexts[s]->text = std::string("Computer: ") + DiffName(seat->diff);
        } else {
            PlayerIcons::Apply(icon, seat->icon, iconPictures);
            iconTexts[s]->text = "Change icon";
        }
    }
    // The same limit of two is checked again in StartGame, which can also be reached through
    // LobbyMaster.
    if (startButton) startButton->interactable = SeatCount() >= 2;
}

std::vector<std::optional<LobbyPlayerMaster::LobbyPlayer>> LobbyPlayerMaster::GetSave() const {
    // Empty seats are kept as empty entries, so a seat's position in the list is still its slot
    // number.
    return {lobbyPlayers.begin(), lobbyPlayers.end()};
}

void LobbyPlayerMaster::Load(const SaveLobby& s) {
    // A save without seats keeps the current ones. Otherwise the row is rebuilt: three saved
    // entries leave slots 3 and 4 empty, and entries past the fifth are ignored. Nothing is
    // redrawn here; the caller does that.
    if (s.slots.empty()) return;
    lobbyPlayers = {};
    for (size_t i = 0; i < s.slots.size() && i < lobbyPlayers.size(); ++i) lobbyPlayers[i] = s.slots[i];
    // A hand-edited file cannot leave the first two slots empty.
    for (int i = 0; i < 2; ++i)
        if (!lobbyPlayers[static_cast<size_t>(i)])
            lobbyPlayers[static_cast<size_t>(i)] = LobbyPlayer{"Player " + std::to_string(i + 1), 9 + i, false, vm::AIDiff::Easy};
}

void LobbyPlayerMaster::StartGame() {
    if (SeatCount() < 2) return;
    GameSound::Button();
    SaveLobby save;
    save.adverts = Game_Rules::AdvertsDisabled;
    save.literary = Game_Rules::LiteraryDisabled;
    save.prestiege = Game_Rules::Victory_Count;
    save.hardcore = Game_Rules::HardcoreEnabled;
    save.highscore = Game_Rules::High_Score;
    save.rounds = Game_Rules::Round_Limit;
    save.slots = GetSave();
    SaveLobby::Save(save);
    LoadingOverlay::ShowIfPresent();
    // The seats must be handed over before the main scene is requested.
    Game_Single::lobbyPlayer = GetSave();
    vm::SceneManager::LoadSceneAsync("Main");
}
