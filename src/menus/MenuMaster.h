#pragma once
#include <memory>
#include <string>

namespace vm {
class Node;
class Button;
class Image;
class Label;
}  // namespace vm

class SaveGame;
class SoundOptions;

// The main menu: new game (asking before it overrides a saved game), online, continue, tutorial,
// the card viewer, sound and quit. A scene that is not in this build yet opens a "coming soon"
// panel instead of doing nothing.
class MenuMaster {
public:
    static inline MenuMaster* instance = nullptr;
    // Set by the tutorial when it is part of the build.
    static inline bool tutorialAvailable = false;

    explicit MenuMaster(vm::Node* root);
    ~MenuMaster();
    MenuMaster(const MenuMaster&) = delete;
    MenuMaster& operator=(const MenuMaster&) = delete;

    vm::Button* continueButton = nullptr;
    SoundOptions* soundOptions = nullptr;
    // The "coming soon" panel.
    vm::Image* comingSoon = nullptr;
    vm::Label* comingSoonText = nullptr;

    // The menu scene has started: back action, tutorial flag, the continue button.
    void Start();

    void NewGame();
    void NewGameBypass();
    void Internet();
    void ContinueGame();
    void PlayTutorial();
    void Extra();
    void Sound();
    void ConfirmQuit();
    void Quit();

    void ShowComingSoon(const std::string& text);
    void HideComingSoon();

private:
    void LoadScene(const std::string& name);
    std::shared_ptr<SaveGame> saved_;
};
