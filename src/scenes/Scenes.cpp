#include "scenes/Scenes.h"

#include "menus/MenuMaster.h"
#include "platform/Scene.h"
#include "scenes/ExtraScene.h"
#include "scenes/InternetScene.h"
#include "scenes/LobbyScene.h"
#include "scenes/MainScene.h"
#include "scenes/MenuScene.h"

namespace vm {

void RegisterScenes() {
    SceneManager::Register("Menu", MenuScene::Build);
    SceneManager::Register("Lobby", BuildLobbyScene);
    SceneManager::Register("Main", BuildMainScene);
    // The table builds the guided tutorial when the menu asks for it.
    MenuMaster::tutorialAvailable = true;
    SceneManager::Register("Extra", BuildExtraScene);
    SceneManager::Register("Internet", InternetScene::Build);
    // Laid out for landscape only so far: drawn whole, with bars, in the other shapes.
    for (const char* name : {"Main", "Extra", "Internet"}) SceneManager::LaidOutFor(name, {ScreenShape::Landscape});
    SceneManager::LaidOutFor("Lobby", {ScreenShape::Landscape, ScreenShape::Tablet});
}

}  // namespace vm
