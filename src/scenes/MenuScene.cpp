#include "scenes/MenuScene.h"

#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Scene.h"

namespace vm {
namespace {
constexpr Color parchment{236, 226, 198, 255};
constexpr Color ink{52, 38, 30, 255};

Button* menuButton(Node* root, const char* name, const char* caption, float y) {
    auto* b = root->AddChild<Button>(name, caption);
    b->size = {520, 130};
    b->localPosition = {Screen::width / 2.0f, y, 0};
    b->color = parchment;
    b->outline = 4;
    b->outlineColor = ink;
    b->label->fontSize = 56;
    b->label->color = ink;
    return b;
}
}  // namespace

void MenuScene::Build(Scene& scene) {
    Node* root = scene.root();
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);

    auto* background = root->AddChild<Image>("Background");
    background->size = {w, h};
    background->localPosition = {w / 2, h / 2, 0};
    background->color = {70, 48, 40, 255};
    background->raycastTarget = false;

    auto* title = root->AddChild<Label>("Title", "Vellumark", 150);
    title->size = {1400, 220};
    title->localPosition = {w / 2, h * 0.74f, 0};
    title->color = parchment;
    title->wrap = false;

    Button* play = menuButton(root, "PlayButton", "Play", h * 0.46f);
    play->onClick.Add([] {
        Audio::PlayEffect(clickSound);
        // The table arrives with a later scene; until then Play has nowhere to go.
        if (SceneManager::Has("Main"))
            SceneManager::LoadSceneAsync("Main");
        else
            Log::Info("Play: no scene \"Main\" yet");
    });

    Button* quit = menuButton(root, "QuitButton", "Quit", h * 0.30f);
    quit->onClick.Add([] {
        Audio::PlayEffect(clickSound);
        // Long enough for the click to be heard.
        Engine::Get().Invoke(0.2, [] { Engine::Get().Quit(); });
    });
}

}  // namespace vm
