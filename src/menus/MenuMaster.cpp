/*
 * Answers the main menu's buttons: most check a condition, then load a scene by name through
 * LoadScene. Start has to run first, since it reads the local save into saved_, which decides
 * whether Continue works and whether New Game warns about overwriting. One small notice panel
 * serves both for features that are not available and for messages about the save.
 */
#include "menus/MenuMaster.h"

#include "game/Game_Single.h"
#include "game/LoadMaster.h"
#include "ui_kit/AndroidBackButtonMaster.h"
#include "menus/GameSound.h"
#include "ui_kit/LoadingOverlay.h"
#include "ui_kit/MenuStyle.h"
#include "menus/SoundOptions.h"
#include "persistence/SaveGame.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "table_ui/ConfirmOverlay.h"

using namespace MenuStyle;

MenuMaster::MenuMaster(vm::Node* root) {
    instance = this;
    comingSoon = MakeBlocker(root, "ComingSoon");
    auto* panel = MakePanel(comingSoon, "ComingSoonPanel", {0, 0, 0}, {900, 420});
    comingSoonText = MakeLabel(panel, "ComingSoonText", "", {0, 60, 0}, {800, 200}, 48);
    auto* ok = MakeButton(panel, "ComingSoonOk", "OK", {0, -130, 0}, {260, 90});
    ok->onClick.Add([this] {
        GameSound::Button();
        HideComingSoon();
    });
    comingSoon->SetActive(false);
}

MenuMaster::~MenuMaster() {
    if (instance == this) instance = nullptr;
}

void MenuMaster::Start() {
    // Whatever overlay is open, the back key ends up asking to quit.
    if (auto* back = AndroidBackButtonMaster::instance) {
        // Set both as the default and as the current action, so quitting is offered from the start
        // and not only once another overlay has closed.
        back->SetDefaultAction([this] { ConfirmQuit(); }, this, "ConfirmQuit");
        back->Setup([this] { ConfirmQuit(); }, this, "ConfirmQuit");
    }
    // The flag is static and outlives the scene; without this reset, a game begun after the
    // tutorial would still have it set.
    Game_Single::useTutorial = false;
    // A file that cannot be resumed is set aside by the check, and the player is told once.
    LoadMaster::LocalSave local = LoadMaster::ReadLocalSave();
    if (local.game) saved_ = std::make_shared<SaveGame>(std::move(*local.game));
    if (continueButton) continueButton->interactable = saved_ != nullptr;
    // Comes after the back key setup above, so the notice's own back action is the later one.
    if (!local.message.empty()) ShowComingSoon(local.message);
}

void MenuMaster::LoadScene(const std::string& name) {
    LoadingOverlay::ShowIfPresent();
    vm::SceneManager::LoadSceneAsync(name);
}

void MenuMaster::NewGame() {
    GameSound::Button();
    // Start makes the button interactable exactly when a save was read, so it stands for "there is
    // a game to lose". Without a confirm overlay the lobby opens unasked.
    if (continueButton && continueButton->interactable && ConfirmOverlay::instance) {
        ConfirmOverlay::instance->SetupConfirm([this] { NewGameBypass(); }, nullptr,
                                               "Starting a new game will override your previous game. Continue?");
        return;
    }
    NewGameBypass();
}

void MenuMaster::NewGameBypass() { LoadScene("Lobby"); }

void MenuMaster::Internet() {
    GameSound::Button();
    if (!vm::SceneManager::Has("Internet")) {
        ShowComingSoon("Online play is coming soon.\nFor now, set up a game on this device with New Game.");
        return;
    }
    LoadScene("Internet");
}

void MenuMaster::ContinueGame() {
    GameSound::Button();
    if (!saved_) return;
    // The save is handed over before the table scene is requested. It is shared, so saved_ keeps
    // holding it too.
    Game_Single::LoadGame(saved_);
    LoadScene("Main");
}

void MenuMaster::PlayTutorial() {
    GameSound::Button();
    if (!tutorialAvailable) {
        ShowComingSoon("The guided tutorial is coming soon.\nThe table's menu explains the rules meanwhile.");
        return;
    }
    // Set before loading, and left set until the next Start of this menu.
    Game_Single::useTutorial = true;
    LoadScene("Main");
}

void MenuMaster::Extra() {
    GameSound::Button();
    LoadScene("Extra");
}

void MenuMaster::Sound() {
    GameSound::Button();
    if (soundOptions) soundOptions->Show();
}

void MenuMaster::ConfirmQuit() {
    // No sound when asking.
    if (!ConfirmOverlay::instance) {
        Quit();
        return;
    }
    ConfirmOverlay::instance->SetupConfirm([this] { Quit(); }, nullptr, "Quit?");
}

void MenuMaster::Quit() {
    GameSound::Button();
    // Long enough for the button sound to be heard.
    vm::Engine::Get().Invoke(0.2, [] { vm::Engine::Get().Quit(); });
}

// Raises the panel above its siblings and gives it the back key, so the key and the OK button both
// end in HideComingSoon. The name given here must match the one removed there.
void MenuMaster::ShowComingSoon(const std::string& text) {
    comingSoonText->text = text;
    comingSoon->SetActive(true);
    comingSoon->SetAsLastSibling();
    AndroidBackButtonMaster::SetupBack([this] { HideComingSoon(); }, this, "HideComingSoon");
}

void MenuMaster::HideComingSoon() {
    comingSoon->SetActive(false);
    AndroidBackButtonMaster::RemoveBack(this, "HideComingSoon");
}
