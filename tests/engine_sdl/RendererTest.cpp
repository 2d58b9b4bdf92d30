#include "platform/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/TextMetrics.h"
#include "platform/Window.h"

namespace fs = std::filesystem;
using namespace vm;

namespace {

Color pixel(SDL_Surface* s, int x, int y) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    Color c{p[0], p[1], p[2], p[3]};
    SDL_FreeSurface(rgba);
    return c;
}

// Design coordinates (y up) to picture rows (y down).
Color at(SDL_Surface* s, float x, float y) {
    return pixel(s, static_cast<int>(x), Screen::height - 1 - static_cast<int>(y));
}

void expectNear(Color got, Color want, int tolerance = 3) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests run in parallel processes: each writes its pictures into its own folder.
        assets = fs::absolute("renderer-assets-" + std::to_string(::getpid()) + "-" +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(assets);
        // A 4x4 orange PNG and a green SVG square, made here so the test owns its pictures.
        SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(png, nullptr, SDL_MapRGBA(png->format, 250, 140, 20, 255));
        ASSERT_EQ(IMG_SavePNG(png, (assets / "orange.png").c_str()), 0);
        SDL_FreeSurface(png);
        std::ofstream(assets / "green.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#10a040"/></svg>)";
        setenv("VELLUMARK_ASSETS_DIR", assets.c_str(), 1);

        Engine::Get().Reset();
        window = std::make_unique<Window>("Vellumark test", 960, 540);
        renderer = std::make_unique<Renderer>(*window);
    }
    void TearDown() override {
        SceneManager::Unload();
        renderer.reset();
        window.reset();
        unsetenv("VELLUMARK_ASSETS_DIR");
        std::error_code ec;
        fs::remove_all(assets, ec);
    }

    SDL_Surface* Shoot(const std::string& name) {
        fs::path file = fs::absolute("screenshots") / name;
        std::string error;
        EXPECT_TRUE(renderer->Screenshot(file, &error)) << error;
        SDL_Surface* s = IMG_Load(file.c_str());
        EXPECT_NE(s, nullptr) << IMG_GetError();
        return s;
    }

    fs::path assets;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
};

Image* quad(Node* parent, const char* name, Vec2 at, Vec2 size, Color c) {
    auto* i = parent->AddChild<Image>(name);
    i->localPosition = {at.x, at.y, 0};
    i->size = size;
    i->color = c;
    return i;
}

TEST_F(RendererTest, ScreenshotShowsTheSceneAtDesignResolution) {
    SceneManager::Register("Probe", [](Scene& s) {
        Node* root = s.root();
        quad(root, "Blue", {200, 900}, {200, 100}, Color::Blue());
        // A long thin bar turned 90 degrees: it reaches far above and below its unturned extent.
        quad(root, "Turned", {600, 700}, {400, 40}, Color::Red())->rotation = 90;
        auto* png = root->AddChild<Image>("Png", "orange.png");
        png->localPosition = {1000, 900, 0};
        png->size = {120, 120};
        auto* svg = root->AddChild<Image>("Svg", "green.svg");
        svg->localPosition = {1300, 900, 0};
        svg->size = {120, 120};
        auto* label = root->AddChild<Label>("Words", "Vellumark", 80);
        label->localPosition = {960, 500, 0};
        label->size = {800, 120};
        label->color = Color::White();
        auto* button = root->AddChild<Button>("Button", "Play");
        button->localPosition = {960, 250, 0};
        button->size = {400, 120};
        button->color = {10, 200, 200, 255};
        // The scroll view clips its content: the yellow child sticks out below it.
        auto* view = root->AddChild<ScrollView>("View");
        view->localPosition = {1600, 400, 0};
        view->size = {200, 200};
        view->color = Color::Black();
        view->contentHeight = 400;
        quad(view->content, "Inside", {0, -150}, {100, 300}, Color::Yellow());
    });
    ASSERT_TRUE(SceneManager::LoadScene("Probe"));
    Engine::Get().Step(2);

    SDL_Surface* shot = Shoot("render-probe.png");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 1920);
    EXPECT_EQ(shot->h, 1080);
    expectNear(at(shot, 5, 5), renderer->background);
    expectNear(at(shot, 200, 900), Color::Blue());
    expectNear(at(shot, 600, 850), Color::Red());          // only covered when turned
    expectNear(at(shot, 750, 700), renderer->background);  // only covered if it were not
    expectNear(at(shot, 1000, 900), {250, 140, 20, 255});
    expectNear(at(shot, 1300, 900), {16, 160, 64, 255}, 6);
    expectNear(at(shot, 960 - 190, 250), {10, 200, 200, 255});  // inside the button, beside its caption
    expectNear(at(shot, 1600, 450), Color::Yellow());           // content inside the view
    expectNear(at(shot, 1600, 260), renderer->background);      // content below it is clipped

    int lit = 0;  // the label's white glyphs
    for (int x = 560; x < 1360; x += 2) {
        Color c = at(shot, static_cast<float>(x), 500);
        if (c.r > 200 && c.g > 200 && c.b > 200) ++lit;
    }
    if (renderer->fontPath().empty())
        GTEST_SKIP() << "no font on this machine";
    EXPECT_GT(lit, 20);
    SDL_FreeSurface(shot);
}

TEST_F(RendererTest, MissingPictureDrawsItsTintAndWarnsOnce) {
    LogCapture log;
    SceneManager::Register("Missing", [](Scene& s) {
        auto* i = s.root()->AddChild<Image>("Gone", "nowhere.png");
        i->localPosition = {300, 300, 0};
        i->size = {100, 100};
        i->color = Color::Green();
    });
    ASSERT_TRUE(SceneManager::LoadScene("Missing"));
    Engine::Get().Step(3);
    EXPECT_EQ(log.Count("missing picture nowhere.png"), 1u);
    SDL_Surface* shot = Shoot("missing-picture.png");
    ASSERT_NE(shot, nullptr);
    expectNear(at(shot, 300, 300), Color::Green());
    SDL_FreeSurface(shot);
}

TEST_F(RendererTest, TextCacheStaysWithinItsBound) {
    if (renderer->fontPath().empty()) GTEST_SKIP() << "no font on this machine";
    renderer->maxTextEntries = 4;
    SceneManager::Register("Texts", [](Scene& s) {
        for (int i = 0; i < 10; ++i) {
            auto* l = s.root()->AddChild<Label>("L", "line " + std::to_string(i), 30);
            l->localPosition = {300, 100.0f + 80.0f * static_cast<float>(i), 0};
            l->size = {400, 60};
        }
    });
    ASSERT_TRUE(SceneManager::LoadScene("Texts"));
    Engine::Get().Step(2);
    EXPECT_EQ(renderer->textCacheSize(), 4u);
}

// A label holding a text far longer than any screen (a hostile server's name) is laid out within
// the drawable height, once: it is kept like any text, and a text that makes no picture (only
// spaces) is remembered too rather than tried again every frame.
TEST_F(RendererTest, AHugeTextIsLaidOutOnceWithinTheHeightBound) {
    if (renderer->fontPath().empty()) GTEST_SKIP() << "no font on this machine";
    const std::string huge(100000, 'W');
    SceneManager::Register("Huge", [&](Scene& s) {
        auto* l = s.root()->AddChild<Label>("Huge", huge, 30);
        l->localPosition = {960, 540, 0};
        l->size = {300, 60};
        auto* blank = s.root()->AddChild<Label>("Blank", "      ", 30);
        blank->localPosition = {960, 100, 0};
        blank->size = {300, 60};
    });
    ASSERT_TRUE(SceneManager::LoadScene("Huge"));
    Engine::Get().Step(3);
    EXPECT_EQ(renderer->textCacheSize(), 2u);
    float h = renderer->WrappedHeight(huge, 30, 300);
    EXPECT_GT(h, 1000);
    EXPECT_LE(h, TextMetrics::maxHeight);
    EXPECT_EQ(h, TextMetrics::maxHeight) << "cut at the bound";
    SDL_Surface* shot = Shoot("huge-text.png");
    ASSERT_NE(shot, nullptr);
    SDL_FreeSurface(shot);
}

// Titles are set in the serif: the same text in the other face is another picture, and a label that
// only changes its face is drawn again.
TEST_F(RendererTest, ALabelsFaceIsItsOwnTextAndRedrawsWhenChanged) {
    if (renderer->fontPath().empty() || Renderer::FindFont(TextFace::Serif).empty())
        GTEST_SKIP() << "no sans and serif fonts on this machine";
    Label* title = nullptr;
    SceneManager::Register("Faces", [&title](Scene& s) {
        title = s.root()->AddChild<Label>("Title", "Vellumark", 80);
        title->localPosition = {960, 540, 0};
        title->size = {900, 140};
    });
    ASSERT_TRUE(SceneManager::LoadScene("Faces"));
    Engine::Get().Step(2);
    SDL_Surface* sans = Shoot("face-sans.png");
    title->face = TextFace::Serif;
    Engine::Get().Step(2);
    EXPECT_EQ(renderer->textCacheSize(), 2u);
    SDL_Surface* serif = Shoot("face-serif.png");
    ASSERT_NE(sans, nullptr);
    ASSERT_NE(serif, nullptr);
    int differing = 0;
    for (int x = 560; x < 1360; x += 2)
        for (int y = 500; y < 580; y += 4)
            if (at(sans, static_cast<float>(x), static_cast<float>(y)).r !=
                at(serif, static_cast<float>(x), static_cast<float>(y)).r)
                ++differing;
    EXPECT_GT(differing, 50);
    SDL_FreeSurface(sans);
    SDL_FreeSurface(serif);
}

TEST_F(RendererTest, DeviceResetRemakesTheTextures) {
    SceneManager::Register("Reset", [](Scene& s) {
        auto* png = s.root()->AddChild<Image>("Png", "orange.png");
        png->localPosition = {400, 400, 0};
        png->size = {100, 100};
        auto* l = s.root()->AddChild<Label>("L", "again", 40);
        l->localPosition = {800, 400, 0};
        l->size = {300, 80};
    });
    ASSERT_TRUE(SceneManager::LoadScene("Reset"));
    Engine::Get().Step(1);
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&reset);
    Engine::Get().Step(1);
    if (!renderer->fontPath().empty()) {
        EXPECT_EQ(renderer->textCacheSize(), 1u);
    }
    SDL_Surface* shot = Shoot("device-reset.png");
    ASSERT_NE(shot, nullptr);
    expectNear(at(shot, 400, 400), {250, 140, 20, 255});
    SDL_FreeSurface(shot);
}

TEST(LetterboxTest, MapsWindowPixelsToDesignUnitsThroughTheBars) {
    struct Case {
        int w, h;
        Vec2 window, design;
    } cases[] = {
        {1920, 1080, {0, 0}, {0, 1080}},         // same size: top left is the design's top left
        {960, 540, {480, 270}, {960, 540}},      // half size, no bars
        {1600, 1200, {0, 150}, {0, 1080}},       // bars above and below (150 px each)
        {1600, 1200, {1600, 1050}, {1920, 0}},
        {2000, 1080, {40, 1080}, {0, 0}},        // bars left and right (40 px each)
        {2000, 1080, {1000, 540}, {960, 540}},
    };
    for (const auto& c : cases) {
        Letterbox lb = Letterbox::For(c.w, c.h);
        Vec2 d = lb.WindowToDesign(c.window);
        EXPECT_NEAR(d.x, c.design.x, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(d.y, c.design.y, 0.01) << c.w << "x" << c.h;
        Vec2 back = lb.DesignToWindow(d);
        EXPECT_NEAR(back.x, c.window.x, 0.01);
        EXPECT_NEAR(back.y, c.window.y, 0.01);
    }
}

}  // namespace

namespace {

TEST_F(RendererTest, AnUnchangedFrameIsNeitherDrawnNorPresentedAgain) {
    Image* box = nullptr;
    SceneManager::Register("Still", [&box](Scene& s) { box = quad(s.root(), "Box", {300, 300}, {100, 100}, Color::Red()); });
    ASSERT_TRUE(SceneManager::LoadScene("Still"));
    Engine::Get().Step(1);
    const uint64_t drawn = renderer->framesDrawn();
    Engine::Get().Step(10);
    EXPECT_EQ(renderer->framesDrawn(), drawn);
    EXPECT_EQ(renderer->framesSkipped(), 10u);

    // A moved box is drawn, and the picture shows it where it went.
    box->localPosition = {700, 300, 0};
    Engine::Get().Step(1);
    EXPECT_EQ(renderer->framesDrawn(), drawn + 1);
    SDL_Surface* shot = Shoot("render-still.png");
    ASSERT_NE(shot, nullptr);
    expectNear(at(shot, 700, 300), Color::Red());
    expectNear(at(shot, 300, 300), renderer->background);
    SDL_FreeSurface(shot);

    // The window asking to be painted again (exposed, resized) draws the same picture once more.
    renderer->Invalidate();
    Engine::Get().Step(2);
    EXPECT_EQ(renderer->framesDrawn(), drawn + 2);
}

}  // namespace

namespace {

// A window size, and whether the window is given only the changed areas at that size (its scale
// a small fraction with whole-pixel margins) or every changed frame whole.
struct WindowSize {
    int w, h;
    bool presentedInPart;
};
class RendererPartsTest : public RendererTest, public ::testing::WithParamInterface<WindowSize> {};

// Every change of a busy scene is drawn only where it changed; the picture must be the very one a
// whole redraw gives, pixel for pixel, or stale pixels would stay on screen. The same holds for
// what the window shows.
TEST_P(RendererPartsTest, AFrameDrawnWhereItChangedEqualsAWholeRedraw) {
    renderer.reset();
    window = std::make_unique<Window>("Vellumark test", GetParam().w, GetParam().h);
    renderer = std::make_unique<Renderer>(*window);
    struct Parts {
        Image *a, *b, *turned, *svg, *dim, *panel, *onTop;
        Label* label;
        ScrollView* view;
    } p{};
    SceneManager::Register("Busy", [&p](Scene& s) {
        Node* root = s.root();
        quad(root, "Table", {960, 540}, {1920, 1080}, {40, 90, 60, 255});
        p.a = quad(root, "A", {400, 500}, {240, 300}, {200, 40, 40, 180});
        p.b = quad(root, "B", {520, 560}, {240, 300}, {40, 40, 200, 255});
        p.b->outline = 4;
        p.turned = quad(root, "Turned", {900, 300}, {300, 60}, {230, 200, 40, 200});
        p.turned->rotation = 30;
        p.svg = root->AddChild<Image>("Svg", "green.svg");
        p.svg->localPosition = {1200, 700, 0};
        p.svg->size = {150, 150};
        p.label = root->AddChild<Label>("Words", "Vellumark", 60);
        p.label->localPosition = {700, 850, 0};
        p.label->size = {500, 100};
        p.label->color = Color::White();
        p.view = root->AddChild<ScrollView>("View");
        p.view->localPosition = {1600, 400, 0};
        p.view->size = {200, 200};
        p.view->contentHeight = 600;
        quad(p.view->content, "Inside", {0, -150}, {100, 300}, Color::Yellow());
        // An overlay: the whole table dimmed, a panel and a card above it.
        p.dim = quad(root, "Dim", {960, 540}, {3840, 2160}, {0, 0, 0, 150});
        p.panel = quad(root, "Panel", {960, 540}, {600, 400}, {220, 210, 190, 255});
        p.onTop = quad(root, "OnTop", {900, 540}, {120, 170}, {250, 140, 20, 230});
        for (Node* n : {p.dim, p.panel, p.onTop}) n->SetActive(false);
    });
    ASSERT_TRUE(SceneManager::LoadScene("Busy"));
    Engine::Get().Step(2);

    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"moved", [&] { p.a->localPosition.x += 37.5f; }},
        {"brought to the front", [&] { p.a->SetAsLastSibling(); }},
        {"turned", [&] { p.turned->rotation = 75; }},
        {"grown", [&] { p.svg->size = {190, 190}; }},
        {"text changed", [&] { p.label->text = "Word"; }},
        {"hidden", [&] { p.b->SetActive(false); }},
        {"scrolled", [&] { p.view->SetScroll(120); }},
        {"moved out of the clip", [&] { p.view->content->GetChild(0)->localPosition.x = 130; }},
        {"overlay opened", [&] { for (Node* n : {p.dim, p.panel, p.onTop}) n->SetActive(true); }},
        {"moved above the dimming", [&] { p.onTop->localPosition.x += 51; }},
        {"again", [&] { p.onTop->localPosition.y -= 23; }},
        {"moved under the dimming", [&] { p.svg->localPosition.y -= 80; }},
        {"overlay closed", [&] { for (Node* n : {p.dim, p.panel, p.onTop}) n->SetActive(false); }},
    };
    auto bytes = [](SDL_Surface* s) {
        std::vector<uint8_t> out;
        if (!s) return out;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        for (int y = 0; y < rgba->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
            out.insert(out.end(), row, row + rgba->w * 4);
        }
        SDL_FreeSurface(rgba);
        return out;
    };
    // Each window size runs in a process of its own, at the same time as the others.
    const std::string size = std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h);
    auto pixels = [&](const std::string& name) {
        SDL_Surface* s = Shoot(size + "-" + name);
        std::vector<uint8_t> out = bytes(s);
        if (s) SDL_FreeSurface(s);
        return out;
    };
    // What the window shows: the software renderer's window surface.
    auto shown = [&] { return bytes(SDL_GetWindowSurface(window->sdl())); };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        const uint64_t inPart = renderer->framesDrawnInPart();
        const uint64_t presentedInPart = renderer->presentsPartial();
        // Two frames: a picture grown to a new size is drawn stretched first, then made sharp.
        Engine::Get().Step(2);
        const std::vector<uint8_t> shownPartial = shown();
        std::vector<uint8_t> partial = pixels("partial.png");
        renderer->Invalidate();
        Engine::Get().Step(1);
        std::vector<uint8_t> whole = pixels("whole.png");
        // The window, given only the changed areas, shows what a whole present shows.
        const std::vector<uint8_t> shownWhole = shown();
        ASSERT_EQ(shownPartial.size(), shownWhole.size());
        int worst = 0;
        for (size_t i = 0; i < shownPartial.size(); ++i) worst = std::max(worst, std::abs(shownPartial[i] - shownWhole[i]));
        EXPECT_EQ(worst, 0);
        ASSERT_EQ(partial.size(), whole.size());
        size_t differing = 0;
        for (size_t i = 0; i < partial.size(); i += 4)
            if (std::memcmp(&partial[i], &whole[i], 4) != 0) ++differing;
        EXPECT_EQ(differing, 0u);
        // Small changes really took the partial path; so did the overlay closing, from the table
        // kept when it opened.
        if (std::string(what) != "overlay opened") {
            EXPECT_GT(renderer->framesDrawnInPart(), inPart);
        }
        if (std::string(what) != "overlay opened" && std::string(what) != "overlay closed") {
            EXPECT_EQ(renderer->presentsPartial() > presentedInPart, GetParam().presentedInPart);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, RendererPartsTest,
                         ::testing::Values(WindowSize{1920, 1080, true}, WindowSize{1280, 720, true},
                                           WindowSize{960, 540, true}, WindowSize{1366, 768, false}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace

namespace {

// A card growing asks for its pictures at a new width every frame: they are stretched from a width
// already made while it grows, and made sharp at the width where it stops.
TEST_F(RendererTest, AGrowingPictureIsMadeOnlyAtTheWidthItStopsAt) {
    Image* svg = nullptr;
    SceneManager::Register("Grow", [&svg](Scene& s) {
        svg = s.root()->AddChild<Image>("Svg", "green.svg");
        svg->localPosition = {600, 500, 0};
        svg->size = {100, 100};
    });
    ASSERT_TRUE(SceneManager::LoadScene("Grow"));
    Engine::Get().Step(1);
    const uint64_t made = renderer->picturesMade();
    for (int i = 1; i <= 12; ++i) {
        svg->localScale = {1 + 0.1f * static_cast<float>(i), 1 + 0.1f * static_cast<float>(i), 1};
        Engine::Get().Step(1);
    }
    EXPECT_EQ(renderer->picturesMade(), made);
    // It stopped: the frames after it draw the stand-in's place again until the width is made.
    Engine::Get().Step(4);
    EXPECT_EQ(renderer->picturesMade(), made + 1);
    const uint64_t drawn = renderer->framesDrawn();
    Engine::Get().Step(3);
    EXPECT_EQ(renderer->framesDrawn(), drawn);  // and then nothing is left to draw
    SDL_Surface* shot = Shoot("grown.png");
    ASSERT_NE(shot, nullptr);
    expectNear(at(shot, 600 + 105, 500), {16, 160, 64, 255}, 6);  // inside the grown square's edge
    expectNear(at(shot, 600 + 115, 500), renderer->background);
    SDL_FreeSurface(shot);
}

}  // namespace
