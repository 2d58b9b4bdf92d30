/*
 * Assembles the main menu under two parent nodes, one for the title and one for the buttons, so
 * that the intro can be handed each group as a whole. Clicks go to the menu master, except for the
 * credit links, which open their own page. Default places are set first, then the layout file
 * overrides them by node name, and a scaled title gets its text corrected. The masters are started
 * only after the panels they may need exist.
 */
#include "scenes/MenuScene.h"

#include "menus/GameSound.h"
#include "ui_kit/LoadingOverlay.h"
#include "menus/MenuButtonAnimations.h"
#include "menus/MenuMaster.h"
#include "ui_kit/MenuStyle.h"
#include "menus/OpenURL.h"
#include "menus/SoundOptions.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "scenes/LayoutData.h"
#include "scenes/SceneCommon.h"
#include "table_ui/ConfirmOverlay.h"

using namespace MenuStyle;

void MenuScene::Build(vm::Scene& scene) {
    SceneCommon::Start(scene);
    vm::Node* root = scene.root();
    SceneCommon::Backdrop(root);
    const float w = static_cast<float>(vm::Screen::width), h = static_cast<float>(vm::Screen::height);
    const vm::Json layout = layout::Read("layout/menu.json");
    const vm::Json& titleAt = layout::Section(layout, "title");
    const vm::Json& places = layout::Section(layout, "buttons");

    vm::Node* title = root->AddChild<vm::Node>("Title");
    // The title's height is a fraction of the window, so with the default 0.78 a window 1080 high
    // puts it at about y 842.
    title->localPosition = {w / 2, h * layout::Num(titleAt, "height", 0.78f), 0};
    const float titleScale = layout::Num(titleAt, "scale", 1);
    title->localScale = {titleScale, titleScale, 1};

    vm::Node* buttons = root->AddChild<vm::Node>("MenuButtons");
    // With the parent at half the width, button x values count from the centre line. The big
    // buttons at -280 and 280 are 520 wide, which leaves a gap of 40 between them.
    buttons->localPosition = {w / 2, 0, 0};
    auto* menu = scene.Make<MenuMaster>(root);
    const vm::Vec2 big{520, 112}, small{340, 96};
    auto* newGame = MakeButton(buttons, "NewGameButton", "New Game", {-280, 500, 0}, big, 52);
    newGame->onClick.Add([menu] { menu->NewGame(); });
    menu->continueButton = MakeButton(buttons, "ContinueButton", "Continue", {280, 500, 0}, big, 52);
    menu->continueButton->onClick.Add([menu] { menu->ContinueGame(); });
    auto* online = MakeButton(buttons, "OnlineButton", "Online", {-280, 360, 0}, big, 52);
    online->onClick.Add([menu] { menu->Internet(); });
    auto* tutorial = MakeButton(buttons, "TutorialButton", "Tutorial", {280, 360, 0}, big, 52);
    tutorial->onClick.Add([menu] { menu->PlayTutorial(); });
    auto* extra = MakeButton(buttons, "ExtraButton", "All Cards", {-360, 215, 0}, small, 44);
    extra->onClick.Add([menu] { menu->Extra(); });
    auto* sound = MakeButton(buttons, "SoundButton", "Sound", {0, 215, 0}, small, 44);
    sound->onClick.Add([menu] { menu->Sound(); });
    auto* quit = MakeButton(buttons, "QuitButton", "Quit", {360, 215, 0}, small, 44);
    quit->onClick.Add([menu] { menu->ConfirmQuit(); });

    // Credits for the word lists the dictionary is built from, and for the blocklist that keeps
    // family-friendly games clean (its licence asks for the attribution).
    auto creditLink = [&](const char* name, const char* text, const char* url, float x) {
        // Each credit gets its own link object, and the click handler copies the pointer, so it
        // does not depend on this lambda's locals.
        auto* link = scene.Make<OpenURL>();
        link->URL = url;
        auto* credit = MakeButton(buttons, name, text, {x, 90, 0}, {560, 60}, 30);
        credit->color = parchmentDark;
        credit->outline = 2;
        credit->onClick.Add([link] {
            GameSound::Button();
            link->Open();
        });
    };
    creditLink("WordListLink", "Word lists: SCOWL", "http://wordlist.aspell.net/", -300);
    creditLink("BlocklistLink", "Blocklist: LDNOOBW, CC BY 4.0",
               "https://github.com/LDNOOBW/List-of-Dirty-Naughty-Obscene-and-Otherwise-Bad-Words", 300);

    auto* skip = MakeButton(root, "SkipButton", "Skip", {w - 180, 100, 0}, {220, 80}, 40);
    // Must come before the loops below: they look up letters, a subtitle and an underline in the
    // title, none of which this builder adds itself.
    auto* intro = scene.Make<MenuButtonAnimations>(title, buttons, skip);
    // Each button where the window's shape puts it.
    for (int i = 0; i < buttons->childCount(); ++i) {
        // The node name is also the key in the layout's button section, so renaming a button here
        // detaches it from its entry. The credit links are children too and can be placed the same
        // way; the skip button hangs on the root and is not.
        vm::Node* b = buttons->GetChild(i);
        const vm::Json& place = layout::Section(places, b->name.c_str());
        b->localPosition = layout::Vec(place, "pos", b->localPosition);
        b->size = layout::Size(place, "size", b->size);
    }
    // Text is drawn at its own size, whatever the scale: the letters shrink with their tiles.
    for (int i = 0; i < title->childCount() && titleScale != 1; ++i)
        if (auto* letter = dynamic_cast<vm::Label*>(title->GetChild(i)->Find("Letter")))
            letter->fontSize = static_cast<int>(static_cast<float>(letter->fontSize) * titleScale);
    // A narrowed title keeps its line readable: the subtitle is not shrunk with the letters.
    if (auto* subtitle = dynamic_cast<vm::Label*>(title->Find("Subtitle")); subtitle && titleScale != 1) {
        // Cancels the parent's scale: a title at 0.8 gives the subtitle 1.25, and the product is
        // 1.
        subtitle->localScale = {1 / titleScale, 1 / titleScale, 1};
        subtitle->size = layout::Size(titleAt, "subtitleSize", subtitle->size);
        // Offsets here are in the title's scaled units, so the screen distance is divided by the
        // scale. At scale 0.5 and a subtitle 40 high, (20 + 20) / 0.5 gives 80 units, which is 40
        // on screen.
        if (vm::Node* line = title->Find("TitleUnderline"))
            subtitle->localPosition.y = line->localPosition.y - (20 + subtitle->size.y / 2) / titleScale;
    }

    // Panels are added after the buttons to draw above them, with the loading overlay last so that
    // it covers the others.
    menu->soundOptions = scene.Make<SoundOptions>(root);
    scene.Make<ConfirmOverlay>(root)->panel->localPosition = {w / 2, h / 2, 0};
    scene.Make<LoadingOverlay>(root);

    // Runs after the continue button and sound panel have been assigned, so both pointers are set
    // when the master starts.
    menu->Start();
    intro->Start();
}
