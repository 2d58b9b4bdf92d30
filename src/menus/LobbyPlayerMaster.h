#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "persistence/SaveLobby.h"
#include "persistence/SaveLobbyPlayer.h"

namespace vm {
class Node;
class Button;
class Label;
class Image;
}  // namespace vm

// The five seats of the lobby: who sits in each (a person, a computer of some difficulty, or
// nobody), with names and icons. Slots 0 and 1 always hold a seat.
class LobbyPlayerMaster {
public:
    static inline LobbyPlayerMaster* instance = nullptr;
    static constexpr int kSlots = 5;

    using LobbyPlayer = SaveLobbyPlayer;

    // Builds the five seat columns under `parent`; `iconPictures` is the player icon table.
    LobbyPlayerMaster(vm::Node* parent, std::vector<std::string> iconPictures);
    ~LobbyPlayerMaster();
    LobbyPlayerMaster(const LobbyPlayerMaster&) = delete;
    LobbyPlayerMaster& operator=(const LobbyPlayerMaster&) = delete;

    std::array<std::optional<LobbyPlayer>, kSlots> lobbyPlayers;
    int currentCallBack = -1;  // the seat whose icon or difficulty is being chosen
    int slotPos = -1;          // the slot whose kind is being chosen

    std::array<vm::Button*, kSlots> seatButtons{};
    std::array<vm::Label*, kSlots> seatTexts{};
    std::array<vm::Button*, kSlots> iconButtons{};
    std::array<vm::Label*, kSlots> iconTexts{};
    vm::Button* startButton = nullptr;
    std::string blankSprite = "menus/token.svg";
    std::array<std::string, 3> aiDiff{"menus/diff_easy.svg", "menus/diff_med.svg", "menus/diff_hard.svg"};
    std::vector<std::string> iconPictures;

    // "Player 1" with icon 9 and "Player 2" with icon 10; the rest empty.
    void CreateDefaults();
    void PlayerButtonPressed(int pos);
    void SlotSelectCallBack(int choice);
    void IconButtonPressed(int pos);
    void IconSelectCallBack(int icon);
    void AIDiffCallback(int pos);
    void UpdateTextAndButtons();
    int SeatCount() const;
    void StartGame();
    void Load(const SaveLobby& s);
    std::vector<std::optional<LobbyPlayer>> GetSave() const;

    static const char* DiffName(vm::AIDiff d);
};
