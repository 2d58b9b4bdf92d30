/*
 * Builds the panel on which a player sets up an online game, and turns its controls into one
 * CreateGameInfo. The constructor makes five seats and the rule controls and leaves the panel
 * inactive; Show brings it up, and Hide points the back action at the main menu again. A change in
 * a seat comes back through its slotsChanged hook, which decides whether the create button can be
 * pressed. CreateGame reads the controls through Info, hands the result to the create hook and
 * closes the panel.
 */
#include "menus/InternetCreateGAme.h"

#include <cmath>

#include "ui_kit/MenuStyle.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Slider.h"
#include "platform/Toggle.h"

InternetCreateGAme::InternetCreateGAme(vm::Node* root) {
    auto* blocker = MenuStyle::MakeBlocker(root, "CreateGameBlocker");
    parent = blocker;
    auto* panel = MenuStyle::MakePanel(blocker, "CreateGamePanel", {0, 0, 0}, {1500, 900});
    MenuStyle::MakeLabel(panel, "Heading", "Create an online game", {0, 390, 0}, {1200, 80}, 56);
    MenuStyle::MakeLabel(panel, "SeatsHint", "Press a seat to make it open, an invitation, a computer or empty.", {0, 320, 0},
                         {1300, 50}, 30);
    const SlotType start[] = {SlotType::Creator, SlotType::Open, SlotType::AI, SlotType::Empty, SlotType::Empty};
    for (int i = 0; i < 5; ++i) {
        // x runs from -520 for the first seat to -520 + 260 * 4 = 520 for the fifth, so the row is
        // centred. The unique_ptr keeps a seat's address fixed while the vector grows, which its
        // click handlers need because they capture this.
        auto s = std::make_unique<InternetCreateGameSlots>(panel, vm::Vec3{-520.0f + 260.0f * static_cast<float>(i), 150, 0},
                                                           start[i]);
        s->hooks.slotsChanged = [this] { SlotsChanged(); };
        slots.push_back(std::move(s));
    }
    advert = MenuStyle::MakeToggle(panel, "NoAdvertsToggle", "No adverts", {-640, -60, 0}, true);
    literary = MenuStyle::MakeToggle(panel, "LiteraryToggle", "Literary awards", {-640, -150, 0}, false);
    hardcore = MenuStyle::MakeToggle(panel, "HardcoreToggle", "Hardcore words", {-640, -240, 0}, false);
    highscore = MenuStyle::MakeToggle(panel, "RoundLimitToggle", "Round limit", {40, -60, 0}, false);
    targetCaption = MenuStyle::MakeLabel(panel, "PrestigeCaption", "Prestige target", {200, -150, 0}, {400, 50}, 34);
    prestiege = MenuStyle::MakeSlider(panel, "PrestigeSlider", {220, -210, 0}, 480, 20, 200, 60);
    prestiegeText = MenuStyle::MakeLabel(panel, "PrestigeText", "60", {560, -210, 0}, {160, 60}, 40);
    // Both sliders sit at the same place; ToggleHighScore keeps one of them active, with its
    // label, and hides the other.
    rounds = MenuStyle::MakeSlider(panel, "RoundSlider", {220, -210, 0}, 480, 1, 40, 10);
    roundText = MenuStyle::MakeLabel(panel, "RoundText", "10", {560, -210, 0}, {160, 60}, 40);
    createGameBut = MenuStyle::MakeButton(panel, "CreateGameButton", "Create Game", {180, -360, 0}, {360, 96});
    auto* cancel = MenuStyle::MakeButton(panel, "CancelCreateButton", "Cancel", {-240, -360, 0}, {260, 96});

    prestiege->onValueChanged.Add([this](float v) { PrestiegeChange(v); });
    rounds->onValueChanged.Add([this](float v) { SliderRoundLimit(v); });
    highscore->onValueChanged.Add([this](bool b) { ToggleHighScore(b); });
    createGameBut->onClick.Add([this] { CreateGame(); });
    cancel->onClick.Add([this] { Hide(); });
    ToggleHighScore(false);
    // Runs after the button exists, because UpdateUI calls back into SlotsChanged, which sets
    // whether the button can be pressed.
    for (auto& s : slots) s->UpdateUI();
    parent->SetActive(false);
}

// The other seats are left as they are: UpdateUI clears invitedName and would drop a friend
// already chosen.
void InternetCreateGAme::Show() {
    if (hooks.setBackAction) hooks.setBackAction([this] { Hide(); });
    // The creator's seat shows the account signed in now.
    for (auto& s : slots)
        if (s->slotType == SlotType::Creator) s->UpdateUI();
    parent->SetActive(true);
    parent->SetAsLastSibling();
}

void InternetCreateGAme::Hide() {
    if (hooks.setBackAction && hooks.mainMenu) hooks.setBackAction(hooks.mainMenu);
    parent->SetActive(false);
}

// A value of 60.7 shows as 60. From 200 up the label reads Infinite, while Info still hands on the
// slider's number.
void InternetCreateGAme::PrestiegeChange(float per) {
    int v = static_cast<int>(std::floor(per));
    prestiegeText->text = v >= 200 ? "Infinite" : std::to_string(v);
}

void InternetCreateGAme::SliderRoundLimit(float value) { roundText->text = std::to_string(static_cast<int>(std::floor(value))); }

void InternetCreateGAme::ToggleHighScore(bool b) {
    // The slider shown sets what the game plays to: a number of rounds, or a prestige target.
    if (targetCaption) targetCaption->text = b ? "Rounds" : "Prestige target";
    rounds->SetActive(b);
    roundText->SetActive(b);
    prestiege->SetActive(!b);
    prestiegeText->SetActive(!b);
}

void InternetCreateGAme::SlotsChanged() {
    bool any = false;
    for (auto& s : slots)
        if (s->slotType == SlotType::Open || (s->slotType == SlotType::Invite && !s->invitedName.empty())) any = true;
    if (createGameBut) createGameBut->interactable = any;
}

InternetCreateGAme::CreateGameInfo InternetCreateGAme::Info() const {
    CreateGameInfo info;
    for (const auto& s : slots)
        if (s->slotType != SlotType::Empty) info.slots.push_back({SlotTypeName(s->slotType), s->invitedName});
    info.highscore = highscore->isOn();
    // One field carries either target, and highscore tells which: with the toggle on and the round
    // slider at 10.4 it holds 10 rounds, otherwise the floored prestige.
    info.preteige = static_cast<int>(std::floor(info.highscore ? rounds->value() : prestiege->value()));
    info.literary = literary->isOn();
    info.adverts = advert->isOn();
    info.hardcore = hardcore->isOn();
    return info;
}

void InternetCreateGAme::CreateGame() {
    if (hooks.create) hooks.create(Info());
    Hide();
}
