/*
 * Builds the options panel and the rule summary beside the seats, and ties each control to the
 * rule setting it edits. A change reaches the rules at once through the control's listener, so
 * closing the panel has nothing to commit and only redraws the summary. Loading runs the other
 * way: saved values go to the rules first, then to the controls with their listeners silenced, and
 * last to the seats. The device back action is layered: the information panel closes first, then
 * the options panel, and after that the lobby's own action is put back.
 */
#include "menus/LobbyOptionsMaster.h"

#include <algorithm>

#include "game/Game_Rules.h"
#include "ui_kit/AndroidBackButtonMaster.h"
#include "menus/GameSound.h"
#include "menus/LobbyMaster.h"
#include "menus/LobbyPlayerMaster.h"
#include "menus/MenuInGame.h"
#include "ui_kit/MenuStyle.h"
#include "persistence/SaveLobby.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Slider.h"
#include "platform/Toggle.h"
#include "words/WordSettings.h"

using namespace MenuStyle;

namespace {
constexpr const char* kInfo =
    "Prestige target: the game ends once a player reaches it and everyone has had the same number of "
    "turns. At the far right there is no target.\n\n"
    "Round limit: play a fixed number of rounds; each player's best single turn is their score.\n\n"
    "Adverts: players may buy adverts for prestige, dearer each time.\n\n"
    "Literary awards: long words claim an award worth extra prestige.\n\n"
    "Hardcore: a word may be played only once in the whole game.\n\n"
    "Family-friendly words: slurs and obscenities are refused. Computer players never use them.";
}  // namespace

LobbyOptionsMaster::LobbyOptionsMaster(vm::Node* lobbyRoot) {
    instance = this;
    // The summary sits left of the options button, each check beside its line.
    summaryText = MakeLabel(lobbyRoot, "SummaryText", "", {420, 135, 0}, {460, 180}, 34, parchment);
    summaryText->pivot = {0, 0.5f};
    summaryText->align = vm::TextAlign::Left;
    for (size_t i = 0; i < checkImages.size(); ++i) {
        auto* check = lobbyRoot->AddChild<vm::Image>("SummaryCheck" + std::to_string(i));
        check->size = {36, 36};
        // The checks step down by 40 from the top line: 195, 155 and 115 for the three images.
        check->localPosition = {740, 195 - 40.0f * static_cast<float>(i), 0};
        checkImages[i] = check;
    }

    optionsPanel = MakeBlocker(lobbyRoot, "OptionsPanel");
    auto* panel = MakePanel(optionsPanel, "Options", {0, 0, 0}, {1300, 900});
    MakeLabel(panel, "OptionsTitle", "Game options", {0, 380, 0}, {1000, 90}, 64)->face = vm::TextFace::Serif;

    MakeLabel(panel, "PrestiegeLabel", "Prestige target", {-330, 260, 0}, {520, 60}, 40)->align = vm::TextAlign::Left;
    // A target above 200 does not fit the slider, so it starts at the right end, which
    // ChangePrestiege reads as no target. A stored 350 becomes 200 here and then NoVictoryTarget.
    prestiegeSlider = MakeSlider(panel, "PrestiegeSlider", {200, 260, 0}, 460, kPrestigeMin, kPrestigeMax,
                                 static_cast<float>(std::min(Game_Rules::Victory_Count, 200)));
    prestiegeText = MakeLabel(panel, "PrestiegeText", "", {520, 260, 0}, {160, 60}, 40);
    prestiegeSlider->onValueChanged.Add([this](float p) { ChangePrestiege(p); });

    highScoreToggle = MakeToggle(panel, "RoundLimitToggle", "Round limit", {-560, 150, 0}, Game_Rules::High_Score);
    highScoreToggle->onValueChanged.Add([this](bool b) { ToggleHighScore(b); });
    roundSlider = MakeSlider(panel, "RoundSlider", {200, 150, 0}, 460, kRoundsMin, kRoundsMax,
                             static_cast<float>(Game_Rules::Round_Limit));
    roundText = MakeLabel(panel, "RoundText", std::to_string(Game_Rules::Round_Limit), {520, 150, 0}, {160, 60}, 40);
    roundSlider->onValueChanged.Add([this](float v) { SliderRoundLimit(v); });

    // The adverts and literary rules are stored as "disabled" while their toggles show "enabled",
    // so both are inverted here, in Load and in their handlers. Hardcore is stored the same way
    // round as it is shown.
    advertsToggle = MakeToggle(panel, "AdvertsToggle", "Adverts", {-560, 30, 0}, !Game_Rules::AdvertsDisabled);
    advertsToggle->onValueChanged.Add([this](bool b) { ToggleAdverts(b); });
    literaryToggle = MakeToggle(panel, "LiteraryToggle", "Literary awards", {-560, -70, 0}, !Game_Rules::LiteraryDisabled);
    literaryToggle->onValueChanged.Add([this](bool b) { ToggleLiterary(b); });
    hardcoreToggle = MakeToggle(panel, "HardcoreToggle", "Hardcore", {-560, -170, 0}, Game_Rules::HardcoreEnabled);
    hardcoreToggle->onValueChanged.Add([this](bool b) { ToggleHardcore(b); });
    familyToggle = MakeToggle(panel, "FamilyFriendlyToggle", "Family-friendly words", {60, -170, 0},
                              vm::WordSettings::FamilyFriendly());
    familyToggle->onValueChanged.Add([this](bool b) { ToggleFamilyFriendly(b); });
    infoToggle = MakeToggle(panel, "InfoToggle", "What do these mean?", {60, -70, 0}, false);
    infoToggle->onValueChanged.Add([this](bool b) { ToggleInfoParent(b); });

    auto* done = MakeButton(panel, "OptionsDone", "Done", {0, -350, 0}, {300, 100});
    done->onClick.Add([this] { Hide(); });

    infoParent = MakePanel(optionsPanel, "InfoPanel", {0, 0, 0}, {1160, 870});
    auto* info = MakeLabel(infoParent, "InfoText", kInfo, {0, 60, 0}, {1040, 720}, 32);
    info->align = vm::TextAlign::Left;
    auto* infoClose = MakeButton(infoParent, "InfoClose", "Close", {0, -355, 0}, {260, 90});
    // Closing goes through the toggle, so its listener hides the panel and drops the back action,
    // and the toggle cannot stay on while the panel is gone.
    infoClose->onClick.Add([this] { infoToggle->SetIsOn(false); });
    infoParent->SetActive(false);

    // The prestige label was made empty, so this call fills it and brings Victory_Count in line
    // with the slider. ApplyHighScore then hides the controls that do not apply; it is called
    // directly because ToggleHighScore would play the button sound while the screen is being
    // built.
    ChangePrestiege(prestiegeSlider->value());
    ApplyHighScore(Game_Rules::High_Score);
    optionsPanel->SetActive(false);
}

LobbyOptionsMaster::~LobbyOptionsMaster() {
    if (instance == this) instance = nullptr;
}

void LobbyOptionsMaster::Show() {
    AndroidBackButtonMaster::SetupBack([this] { Hide(); }, this, "Hide");
    GameSound::Button();
    optionsPanel->SetActive(true);
    // The panel must come last among its siblings to lie over whatever was added to the lobby
    // after it.
    optionsPanel->SetAsLastSibling();
}

void LobbyOptionsMaster::Hide() {
    // Both back entries are removed, since the options may be closed while the information panel
    // is still open. Only then is the lobby's own back action set again.
    AndroidBackButtonMaster::RemoveBack(this, "CloseInfo");
    AndroidBackButtonMaster::RemoveBack(this, "Hide");
    if (LobbyMaster::instance) LobbyMaster::instance->SetBackAction();
    GameSound::Button();
    CloseInfo();
    optionsPanel->SetActive(false);
    // The summary is not updated while options change, so it catches up here.
    UpdateText();
}

bool LobbyOptionsMaster::Showing() const { return optionsPanel->activeSelf(); }

// Without a save the rules and controls stay as they are, but the summary and seats are still
// redrawn. The false passed to SetValue and SetIsOn keeps the listeners from running, which would
// play sounds and write the rules a second time.
void LobbyOptionsMaster::Load() {
    auto save = SaveLobby::Load();
    if (save) {
        Game_Rules::AdvertsDisabled = save->adverts;
        Game_Rules::LiteraryDisabled = save->literary;
        Game_Rules::Victory_Count = save->prestiege;
        Game_Rules::HardcoreEnabled = save->hardcore;
        Game_Rules::High_Score = save->highscore;
        Game_Rules::Round_Limit = save->rounds;
        prestiegeSlider->SetValue(static_cast<float>(std::min(save->prestiege, 200)), false);
        prestiegeText->text = save->prestiege >= 200 ? "Infinte" : std::to_string(save->prestiege);
        advertsToggle->SetIsOn(!save->adverts, false);
        literaryToggle->SetIsOn(!save->literary, false);
        hardcoreToggle->SetIsOn(save->hardcore, false);
        highScoreToggle->SetIsOn(save->highscore, false);
        if (save->highscore) {
            // The slider first, so switching the limit on keeps the saved count.
            roundSlider->SetValue(static_cast<float>(save->rounds), false);
            roundText->text = std::to_string(save->rounds);
            ApplyHighScore(true);
        } else {
            ApplyHighScore(false);
        }
        // The seats only take over the data here; the UpdateTextAndButtons call at the end draws
        // them.
        if (LobbyPlayerMaster::instance) LobbyPlayerMaster::instance->Load(*save);
    }
    UpdateText();
    if (LobbyPlayerMaster::instance) LobbyPlayerMaster::instance->UpdateTextAndButtons();
}

void LobbyOptionsMaster::UpdateText() {
    summaryText->text = MenuInGame::RuleText("Prestiege Points");
    auto checks = MenuInGame::RuleChecks();
    // Each check value is an index into checkSprites: 0 picks the "on" picture and 1 the "off"
    // picture.
    for (size_t i = 0; i < checkImages.size(); ++i) checkImages[i]->picture = checkSprites[static_cast<size_t>(checks[i])];
}

void LobbyOptionsMaster::ToggleAdverts(bool b) {
    GameSound::Button();
    Game_Rules::AdvertsDisabled = !b;
}

void LobbyOptionsMaster::ToggleLiterary(bool b) {
    GameSound::Button();
    Game_Rules::LiteraryDisabled = !b;
}

void LobbyOptionsMaster::ToggleHardcore(bool b) {
    GameSound::Button();
    Game_Rules::HardcoreEnabled = b;
}

void LobbyOptionsMaster::ToggleFamilyFriendly(bool b) {
    GameSound::Button();
    // This goes to the device's word settings and not to Game_Rules, so it is not among the values
    // StartGame writes to the lobby save.
    vm::WordSettings::SetFamilyFriendly(b);
}

void LobbyOptionsMaster::ToggleHighScore(bool b) {
    GameSound::Button();
    ApplyHighScore(b);
}

// Shared by the toggle, the constructor and Load. The round count is always read from the slider,
// so a caller that wants a particular count must set the slider first. Prestige and round controls
// are never shown together: one pair is switched off as the other is switched on. Victory_Count is
// left alone, so the chosen target survives turning the limit on and off.
void LobbyOptionsMaster::ApplyHighScore(bool b) {
    Game_Rules::High_Score = b;
    Game_Rules::Round_Limit = static_cast<int>(roundSlider->value());
    roundText->text = std::to_string(Game_Rules::Round_Limit);
    prestiegeSlider->SetActive(!b);
    prestiegeText->SetActive(!b);
    roundSlider->SetActive(b);
    roundText->SetActive(b);
}

void LobbyOptionsMaster::ChangePrestiege(float p) {
    // The slider gives fractions, so everything past 199 counts as the "no target" end: 199.4
    // means no target, while exactly 199 is still a target of 199. Lower values are cut down, so
    // 57.8 gives 57.
    if (p > 199) {
        Game_Rules::Victory_Count = Game_Rules::NoVictoryTarget;
        prestiegeText->text = "Infinite";
    } else {
        Game_Rules::Victory_Count = static_cast<int>(p);
        prestiegeText->text = std::to_string(Game_Rules::Victory_Count);
    }
}

void LobbyOptionsMaster::SliderRoundLimit(float value) {
    // The fraction is dropped, so 12.9 plays 12 rounds and the label shows the same whole number.
    Game_Rules::Round_Limit = static_cast<int>(value);
    roundText->text = std::to_string(Game_Rules::Round_Limit);
}

void LobbyOptionsMaster::ToggleInfoParent(bool b) {
    GameSound::Button();
    infoParent->SetActive(b);
    if (b) {
        infoParent->SetAsLastSibling();
        // This entry has its own name, so removing it leaves the "Hide" entry that Show registered
        // for the options panel.
        AndroidBackButtonMaster::SetupBack([this] { infoToggle->SetIsOn(false); }, this, "CloseInfo");
    } else {
        // Back to closing the options panel.
        AndroidBackButtonMaster::RemoveBack(this, "CloseInfo");
    }
}

void LobbyOptionsMaster::CloseInfo() {
    // The listener is silenced because Hide has already played the sound and removed the back
    // entry; the panel must therefore be hidden by hand on the next line.
    infoToggle->SetIsOn(false, false);
    infoParent->SetActive(false);
}
