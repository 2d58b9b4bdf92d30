// Pictures of the menu, lobby (with its options and overlays), card viewer and table menu, compared
// with their reference pictures (and saved in build/tests/menus/screenshots), with a few pixels checked.
#include <SDL.h>
#include <SDL_image.h>

#include "MenusFixture.h"
#include "support/Screenshot.h"
#include "menus/LobbyOptionsMaster.h"
#include "menus/LobbyPlayerMaster.h"
#include "menus/LobbySlotOverlay.h"
#include "menus/MenuInGame.h"
#include "menus/MenuMaster.h"
#include "menus/ExtraMaster.h"
#include "cards/BaseCard.h"
#include "cards/BasicCardImage.h"
#include "platform/Input.h"
#include "table_ui/IconHelp.h"
#include "table_ui/MassCardDisplayer.h"
#include "table_ui/ZoomOverlay.h"
#include "platform/Label.h"
#include "platform/Renderer.h"
#include "platform/Toggle.h"
#include "platform/Window.h"

namespace fs = std::filesystem;

namespace {

class MenusScreenshotTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        window = std::make_unique<vm::Window>("Vellumark menus", 1280, 720);
        renderer = std::make_unique<vm::Renderer>(*window);
    }
    void TearDown() override {
        vm::SceneManager::Unload();
        vm::Window::followShape = false;
        vm::Screen::width = 1920;
        vm::Screen::height = 1080;
        renderer.reset();
        window.reset();
        MenusTest::TearDown();
    }
    // Saves the frame, compares it with its reference and returns the colour at a design point.
    vm::Color Shot(const std::string& name, vm::Vec2 probe) {
        Frames(1);
        reference_image::ShootAndCompare(*renderer, name);
        const fs::path file = reference_image::ScreenshotFile(name);
        SDL_Surface* shot = IMG_Load(file.c_str());
        if (!shot) return {};
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
        int x = static_cast<int>(probe.x), y = vm::Screen::height - 1 - static_cast<int>(probe.y);
        const uint8_t* px = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        vm::Color c{px[0], px[1], px[2], 255};
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(shot);
        return c;
    }
    static vm::Vec2 Inside(vm::Button* b) {
        vm::Vec3 p = b->position();
        return {p.x - b->size.x / 2 + 12, p.y};
    }
    std::unique_ptr<vm::Window> window;
    std::unique_ptr<vm::Renderer> renderer;
};

TEST_F(MenusScreenshotTest, MenuIntroAndButtons) {
    Open("Menu");
    Frames(45);
    Shot("menu_intro", {0, 0});
    Btn("SkipButton")->Click();
    vm::Color c = Shot("menu", Inside(Btn("NewGameButton")));
    EXPECT_EQ(c, Btn("NewGameButton")->color);
    Btn("OnlineButton")->Click();
    if (MenuMaster::instance->comingSoon->activeSelf()) Shot("menu_coming_soon", {0, 0});
    MenuMaster::instance->HideComingSoon();
    Btn("SoundButton")->Click();
    Shot("menu_sound", {0, 0});
}

// Turns the live window to w x h pixels, as a rotated phone or a dragged window edge does.
void Turn(vm::Window& window, int w, int h) {
    SDL_SetWindowSize(window.sdl(), w, h);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = w;
    e.window.data2 = h;
    window.HandleEvent(e);
}

// Every active button lies whole inside the design area and is at least `minTarget` units high;
// every active text is at least `minText` units.
void ExpectFits(vm::Node* n, float minTarget, float minText) {
    if (!n->activeInHierarchy()) return;
    if (auto* b = dynamic_cast<vm::Button*>(n)) {
        const vm::Vec3 p = b->position();
        EXPECT_GE(p.x - b->size.x / 2, 0) << b->name;
        EXPECT_LE(p.x + b->size.x / 2, vm::Screen::width) << b->name;
        EXPECT_GE(p.y - b->size.y / 2, 0) << b->name;
        EXPECT_LE(p.y + b->size.y / 2, vm::Screen::height) << b->name;
        EXPECT_GE(b->size.y, minTarget) << b->name;
    }
    if (auto* l = dynamic_cast<vm::Label*>(n); l && !l->text.empty()) {
        EXPECT_GE(l->fontSize, minText) << l->name;
    }
    for (int i = 0; i < n->childCount(); ++i) ExpectFits(n->GetChild(i), minTarget, minText);
}

TEST_F(MenusScreenshotTest, MenuFollowsTheWindowsShape) {
    vm::Window::followShape = true;
    struct Shape {
        int w, h;
        const char* shot;
        int designW, designH;
    };
    // 360x640 draws a 720x1280 area at half size: 15 px of text are 30 units, 44 px of target 88.
    const Shape shapes[] = {{360, 640, "menu_upright", 720, 1280},
                            {768, 1024, "menu_tablet_upright", 960, 1280},
                            {1024, 768, "menu_tablet", 1440, 1080},
                            {1280, 720, "menu", 1920, 1080}};
    Open("Menu");
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.shot);
        const uint64_t before = vm::SceneManager::Active()->token();
        Turn(*window, s.w, s.h);
        Frames(2);
        ASSERT_EQ(vm::Screen::width, s.designW);
        ASSERT_EQ(vm::Screen::height, s.designH);
        // The menu was built again for the new shape.
        EXPECT_NE(vm::SceneManager::Active()->token(), before);
        Btn("SkipButton")->Click();
        Frames(2);
        const float scale = std::min(static_cast<float>(s.w) / s.designW, static_cast<float>(s.h) / s.designH);
        // The phone's least sizes: 44 px to touch, 15 px of text.
        ExpectFits(vm::SceneManager::Active()->root(), s.w == 360 ? 44 / scale : 0, s.w == 360 ? 15 / scale : 0);
        // The landscape picture is the one the menu always had.
        Shot(s.shot, {0, 0});
    }
    // A screen laid out for fewer shapes keeps the landscape area, whole, in the others (the lobby
    // on an upright phone); the next screen that has the window's shape takes it again.
    Turn(*window, 360, 640);
    Frames(2);
    Open("Lobby");
    EXPECT_EQ(vm::Screen::width, 1920);
    const uint64_t lobby = vm::SceneManager::Active()->token();
    Turn(*window, 768, 1024);
    Frames(2);
    EXPECT_EQ(vm::SceneManager::Active()->token(), lobby);
    EXPECT_EQ(vm::Screen::width, 1920);
    // Turned to a landscape tablet, the lobby is built again in the tablet's area.
    Turn(*window, 1024, 768);
    Frames(2);
    EXPECT_NE(vm::SceneManager::Active()->token(), lobby);
    ASSERT_EQ(vm::Screen::width, 1440);
    ExpectFits(vm::SceneManager::Active()->root(), 0, 0);
    Shot("lobby_tablet", {0, 0});
    LobbyOptionsMaster::instance->Show();
    Frames(1);
    ExpectFits(vm::SceneManager::Active()->root(), 0, 0);
    Shot("lobby_options_tablet", {0, 0});
    Turn(*window, 768, 1024);
    Frames(2);
    Open("Menu");
    EXPECT_EQ(vm::Screen::width, 960);
    EXPECT_EQ(vm::Screen::height, 1280);
}

TEST_F(MenusScreenshotTest, LobbyWithItsPanels) {
    Open("Lobby");
    LobbyPlayerMaster::instance->seatButtons[2]->Click();
    LobbySlotOverlay::instance->buttons[2]->Click();
    LobbyPlayerMaster::instance->seatButtons[3]->Click();
    Shot("lobby_slot", {0, 0});
    LobbySlotOverlay::instance->buttons[0]->Click();
    vm::Color c = Shot("lobby", Inside(Btn("StartButton")));
    EXPECT_EQ(c, Btn("StartButton")->color);
    LobbyPlayerMaster::instance->iconButtons[2]->Click();
    Shot("lobby_difficulty", {0, 0});
    LobbyAIDiffOVerlay::instance->Cancel();
    LobbyPlayerMaster::instance->iconButtons[0]->Click();
    Shot("lobby_icons", {0, 0});
    LobbyIconOverlay::instance->Cancel();
    LobbyOptionsMaster::instance->Show();
    Shot("lobby_options", {0, 0});
    LobbyOptionsMaster::instance->infoToggle->Click();
    Shot("lobby_info", {0, 0});
}

TEST_F(MenusScreenshotTest, CardViewerAndTableMenu) {
    Open("Extra");
    Shot("extra", {0, 0});
    // A right-click on a card opens it in the zoom view, with its rules, as on the table.
    ASSERT_FALSE(ExtraMaster::instnace->cards.empty());
    BaseCard* card = ExtraMaster::instnace->cards[3];
    vm::Input::ClickSecondary(card->cardImage->position().xy());
    Frames(40);
    ASSERT_TRUE(ZoomOverlay::instance->Showing());
    EXPECT_EQ(ZoomOverlay::instance->card, card);
    EXPECT_FALSE(ZoomOverlay::instance->iconHelp->Lines().empty());
    Shot("extra_zoom", {0, 0});
    ZoomOverlay::instance->Cancel();
    Frames(30);
    EXPECT_TRUE(MassCardDisplayer::instance->Showing());
    Open("Main");
    Frames(90);  // the offer row dealt
    MenuInGame::instance->ShowMenu();
    Shot("table_menu", {0, 0});
}

}  // namespace
