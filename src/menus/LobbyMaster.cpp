/*
 * Keeps the lobby's single shared object registered, routes both the default and the current
 * device back action to the menu scene, and passes a start request on to the seats if they exist.
 */
#include "menus/LobbyMaster.h"

#include "ui_kit/AndroidBackButtonMaster.h"
#include "menus/GameSound.h"
#include "menus/LobbyPlayerMaster.h"
#include "platform/Scene.h"

LobbyMaster::LobbyMaster() { instance = this; }

LobbyMaster::~LobbyMaster() {
    // The check keeps a newer object's registration intact when an older one is destroyed.
    if (instance == this) instance = nullptr;
}

void LobbyMaster::SetBackAction() {
    if (auto* back = AndroidBackButtonMaster::instance) {
        back->SetDefaultAction([this] { Back(); }, this, "Back");
        back->Setup([this] { Back(); }, this, "Back");
    }
}

void LobbyMaster::Back() {
    GameSound::Button();
    vm::SceneManager::LoadSceneAsync("Menu");
}

void LobbyMaster::StartGame() {
    if (LobbyPlayerMaster::instance) LobbyPlayerMaster::instance->StartGame();
}
