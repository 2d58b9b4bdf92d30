#include "scenes/Scenes.h"

#include "platform/Scene.h"
#include "scenes/MenuScene.h"

namespace vm {

void RegisterScenes() { SceneManager::Register("Menu", MenuScene::Build); }

}  // namespace vm
