#pragma once
#include <array>
#include <string>

namespace vm {
class Node;
class Image;
class Label;
class Slider;
class Toggle;
class Button;
}  // namespace vm

// The lobby's game options, acting at once on the rule settings: prestige target (or none), round
// limit, adverts, literary awards, hardcore; the device's "Family-friendly words"; plus the
// information panel and the summary beside the seats.
class LobbyOptionsMaster {
public:
    static inline LobbyOptionsMaster* instance = nullptr;
    static constexpr float kPrestigeMin = 10, kPrestigeMax = 200;
    static constexpr float kRoundsMin = 1, kRoundsMax = 30;

    // `lobbyRoot`: the lobby screen (summary and its checks go there); the options panel opens over it.
    explicit LobbyOptionsMaster(vm::Node* lobbyRoot);
    ~LobbyOptionsMaster();
    LobbyOptionsMaster(const LobbyOptionsMaster&) = delete;
    LobbyOptionsMaster& operator=(const LobbyOptionsMaster&) = delete;

    vm::Slider* prestiegeSlider = nullptr;
    vm::Label* prestiegeText = nullptr;
    vm::Slider* roundSlider = nullptr;
    vm::Label* roundText = nullptr;
    vm::Toggle* advertsToggle = nullptr;
    vm::Toggle* literaryToggle = nullptr;
    vm::Toggle* hardcoreToggle = nullptr;
    vm::Toggle* highScoreToggle = nullptr;
    vm::Toggle* familyToggle = nullptr;  // a setting of the device, not of the game
    vm::Toggle* infoToggle = nullptr;
    vm::Image* optionsPanel = nullptr;  // the blocker holding the panel
    vm::Image* infoParent = nullptr;
    vm::Label* summaryText = nullptr;
    std::array<vm::Image*, 3> checkImages{};
    std::array<std::string, 2> checkSprites{"menus/check_on.svg", "menus/check_off.svg"};

    void Show();
    void Hide();
    bool Showing() const;
    // Applies the lobby save file, if there is one, to the rules, the controls and the seats.
    void Load();
    void UpdateText();
    void ToggleAdverts(bool b);
    void ToggleLiterary(bool b);
    void ToggleHardcore(bool b);
    void ToggleHighScore(bool b);
    void ToggleFamilyFriendly(bool b);
    void ChangePrestiege(float p);
    void SliderRoundLimit(float value);
    void ToggleInfoParent(bool b);

private:
    void ApplyHighScore(bool b);
    void CloseInfo();
};
