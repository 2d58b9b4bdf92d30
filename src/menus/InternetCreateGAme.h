#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "menus/InternetCreateGameSlots.h"
#include "menus/InternetGameMAster.h"

namespace vm {
class Button;
class Label;
class Node;
class Slider;
class Toggle;
}  // namespace vm

// The create-game panel of the online screen: the seats, the rules, and the create button, which
// is usable once some seat can take a player (an open seat or an invited friend).
class InternetCreateGAme {
public:
    using CreateGameSlot = InternetGameMAster::CreateSlot;
    using CreateGameInfo = InternetGameMAster::CreateGameInfo;

    explicit InternetCreateGAme(vm::Node* root);

    std::vector<std::unique_ptr<InternetCreateGameSlots>> slots;
    vm::Toggle* advert = nullptr;  // "No adverts"
    vm::Toggle* literary = nullptr;
    vm::Toggle* highscore = nullptr;
    vm::Toggle* hardcore = nullptr;
    vm::Slider* prestiege = nullptr;
    vm::Slider* rounds = nullptr;
    vm::Label* prestiegeText = nullptr;
    vm::Label* roundText = nullptr;
    vm::Label* targetCaption = nullptr;  // over the slider: "Prestige target" or "Rounds"
    vm::Button* createGameBut = nullptr;
    vm::Node* parent = nullptr;

    struct Hooks {
        std::function<void(std::function<void()>)> setBackAction;
        std::function<void()> mainMenu;
        std::function<void(const CreateGameInfo&)> create;  // InternetGameMAster.CreateGAme
    } hooks;

    void Show();
    void Hide();
    void CreateGame();
    void PrestiegeChange(float per);
    void SliderRoundLimit(float value);
    void ToggleHighScore(bool b);
    void SlotsChanged();
    CreateGameInfo Info() const;
};
