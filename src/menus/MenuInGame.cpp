/*
 * Builds the in-game menu once, hidden, and then only shows, refreshes and hides it. ShowMenu
 * rereads the rules from Game_Rules, scrolls to them and takes the back key; HideMenu gives the
 * key back. Both the Main Menu button and the back key go through Menu, which asks before
 * BypassMenu loads the menu scene.
 */
#include "menus/MenuInGame.h"

#include "game/Game_Rules.h"
#include "ui_kit/AndroidBackButtonMaster.h"
#include "menus/GameSound.h"
#include "ui_kit/MenuStyle.h"
#include "menus/SoundOptions.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "table_ui/ConfirmOverlay.h"

using namespace MenuStyle;

namespace {
constexpr const char* kHowToPlay =
    "How to play\n\n"
    "Spell one word a turn with the five cards in your hand. Drag or tap cards into the play area in order, "
    "then press Submit Word (or Enter). Any card can be made wild to stand for any letter, but a wild "
    "card gives up its effects.\n\n"
    "An accepted word scores the coins, prestige, ink and genre abilities printed on its cards. "
    "Spend coins on cards from the offer row; they go to your discard pile and come round in later "
    "hands. Ink draws an extra card that must be used; ink remover takes the ink away.\n\n"
    "Timeless classics stay in play and score every turn. Long words can win the literary award.\n\n"
    "The game ends when a player reaches the prestige target, once every player has had the same "
    "number of turns. With a round limit, each player's best single turn counts instead.";
}  // namespace

MenuInGame::MenuInGame(vm::Node* root) {
    instance = this;
    blocker = MakeBlocker(root, "MenuInGame");
    parent = MakePanel(blocker, "MenuPanel", {0, 0, 0}, {1100, 900});
    MakeLabel(parent, "MenuTitle", "Menu", {0, 390, 0}, {900, 90}, 64)->face = vm::TextFace::Serif;

    scroll = parent->AddChild<vm::ScrollView>("MenuScroll");
    scroll->size = {980, 520};
    scroll->localPosition = {0, 70, 0};
    scroll->color = {255, 255, 255, 90};
    scroll->raycastTarget = true;
    // How to play comes first; the rules in force sit at the end, where the menu opens.
    auto* help = MakeLabel(scroll->content, "HowToPlay", kHowToPlay, {0, -20 - 345, 0}, {900, 690}, 30);
    help->align = vm::TextAlign::Left;
    const float y = -750;
    gameRuleText = MakeLabel(scroll->content, "GameRuleText", "", {-60, y - 100, 0}, {700, 200}, 38);
    gameRuleText->align = vm::TextAlign::Left;
    for (size_t i = 0; i < checkImages.size(); ++i) {
        auto* check = scroll->content->AddChild<vm::Image>("Check" + std::to_string(i));
        check->size = {40, 40};
        // One picture beside each of the first three lines of the rule text, 48 apart: -780, -828
        // and -876. The spacing has to match the line height of the text at size 38.
        check->localPosition = {-10, y - 30 - 48.0f * static_cast<float>(i), 0};
        checkImages[i] = check;
    }
    scroll->contentHeight = 970;

    resumeButton = MakeButton(parent, "ResumeButton", "Resume", {-340, -340, 0}, {300, 100});
    resumeButton->onClick.Add([this] {
        GameSound::Button();
        HideMenu();
    });
    soundButton = MakeButton(parent, "TableSoundButton", "Sound", {0, -340, 0}, {300, 100});
    soundButton->onClick.Add([this] {
        GameSound::Button();
        // The sound panel is handed in from outside; until then the button only clicks.
        if (soundOptions) soundOptions->Show();
    });
    mainMenuButton = MakeButton(parent, "MainMenuButton", "Main Menu", {340, -340, 0}, {300, 100}, 40);
    mainMenuButton->onClick.Add([this] {
        GameSound::Button();
        Menu();
    });
    blocker->SetActive(false);
}

MenuInGame::~MenuInGame() {
    // Cleared only if it still points here, so a newer menu on this thread stays registered.
    if (instance == this) instance = nullptr;
}

std::string MenuInGame::RuleText(const char* prestigeWord) {
    // A target of 60 is written as "60", one of 200 or more as "Infinite". The first three lines
    // stop after their colon because their values are shown as pictures; only the target is text.
    std::string target = Game_Rules::Victory_Count >= 200 ? "Infinite" : std::to_string(Game_Rules::Victory_Count);
    return std::string("Hardcore: ") + "\nAdverts: " + "\nLiterary Awards: " + "\n" + prestigeWord + ": " + target;
}

std::array<int, 3> MenuInGame::RuleChecks() {
    // The hardcore flag says "enabled" and the other two say "disabled", hence the opposite order
    // of 0 and 1. With hardcore on, adverts disabled and literary awards in play the result is {0,
    // 1, 0}. The order must follow the lines of RuleText.
    return {Game_Rules::HardcoreEnabled ? 0 : 1, Game_Rules::AdvertsDisabled ? 1 : 0,
            Game_Rules::LiteraryDisabled ? 1 : 0};
}

void MenuInGame::ShowMenu() {
    blocker->SetActive(true);
    blocker->SetAsLastSibling();
    UpdateRuleText();
    scroll->SetScroll(scroll->maxScroll());
    // The back key asks to leave for the main menu rather than resuming the game. HideMenu must
    // remove it with the same owner and name.
    AndroidBackButtonMaster::SetupBack([this] { Menu(); }, this, "Menu");
}

void MenuInGame::UpdateRuleText() {
    gameRuleText->text = RuleText("Prestige Points");
    auto checks = RuleChecks();
    for (size_t i = 0; i < checkImages.size(); ++i) checkImages[i]->picture = checkSprites[static_cast<size_t>(checks[i])];
}

void MenuInGame::HideMenu() {
    AndroidBackButtonMaster::RemoveBack(this, "Menu");
    blocker->SetActive(false);
}

bool MenuInGame::Showing() const { return blocker->activeSelf(); }

void MenuInGame::Menu() {
    // Without a confirm overlay there is nothing to ask with, so the player leaves at once.
    if (!ConfirmOverlay::instance) {
        BypassMenu();
        return;
    }
    ConfirmOverlay::instance->SetupConfirm([this] { BypassMenu(); }, nullptr, "Go to Main Menu?");
}

// Neither asks nor saves; it is the step that follows a confirmed question.
void MenuInGame::BypassMenu() { vm::SceneManager::LoadSceneAsync("Menu"); }
