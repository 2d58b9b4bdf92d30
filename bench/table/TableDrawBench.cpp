// What drawing one frame of the table costs under the software renderer at 1920x1080: a full
// hand, a word in the play area with a wild and an inked card, and the zoom view open. Prints the
// median and the 99th percentile of the frame's drawing time (the goal is a p99 of 5 ms or less),
// then the same with the overlay closed; each for an unchanged frame and for one in which a card moves.
// A moving card is also timed end to end: drawn and presented in the window, as the game's frame is.
// Usage: bench_table_draw [FRAMES] [WIDTHxHEIGHT of the window, 1920x1080 if not given]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <utility>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "cards/BaseCard.h"
#include "cards/HandMaster.h"
#include "cards/PlayerAreaMaster.h"
#include "game/Game_Rules.h"
#include "game/Game_Single.h"
#include "game/PlayerBase.h"
#include "game/TurnMaster.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/Window.h"
#include "scenes/Scenes.h"
#include "platform/Image.h"
#include "cards/BasicCardImage.h"
#include "cards/HandHolder.h"
#include "table_ui/ZoomOverlay.h"

namespace {
struct Figures {
    double p50, p99, worst;
    double share = 0;  // mean share of the target drawn again per frame
};

// Whether the frame drawn in parts is the one a whole redraw gives.
bool SameAsWholeRedraw(vm::Renderer& r) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path();
    const fs::path partial = dir / ("vm-bench-partial-" + std::to_string(::getpid()) + ".png");
    const fs::path whole = dir / ("vm-bench-whole-" + std::to_string(::getpid()) + ".png");
    bool ok = r.Screenshot(partial);
    r.Invalidate();
    r.Draw();
    ok = ok && r.Screenshot(whole);
    auto bytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    ok = ok && bytes(partial) == bytes(whole);
    std::error_code ec;
    fs::remove(partial, ec);
    fs::remove(whole, ec);
    return ok;
}

// With `jiggle`, a card moves by a unit every frame, so no frame is like the one before.
// With `before`, something is done before each frame's step (frame number given): the pointer
// moves, an overlay opens.
Figures Measure(vm::Renderer& r, int frames, vm::Node* jiggle = nullptr,
                const std::function<void(int)>& before = nullptr, bool present = false) {
    std::vector<double> ms;
    double pixels = 0;
    // The engine's step moves things; only the drawing is timed.
    auto render = std::exchange(vm::Engine::Get().render, nullptr);
    for (int i = 0; i < frames; ++i) {
        if (before) before(i);
        vm::Engine::Get().Step(1);
        if (jiggle) jiggle->localPosition.x += i % 2 ? 1.0f : -1.0f;
        auto t0 = std::chrono::steady_clock::now();
        if (present) r.Render();
        else r.Draw();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        pixels += static_cast<double>(r.pixelsLastDrawn());
    }
    vm::Engine::Get().render = render;
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())))]; };
    const double target = static_cast<double>(vm::Screen::width) * vm::Screen::height;
    return {at(0.5), at(0.99), ms.back(), pixels / frames / target};
}
}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    // The window: the design size by default; the game opens 1280x720.
    int windowW = 1920, windowH = 1080;
    if (argc > 2 && std::sscanf(argv[2], "%dx%d", &windowW, &windowH) != 2) return 2;
    vm::Engine::Get().Reset();
    Game_Rules::Reset();
    Game_Single::Reset();
    Game_Single::seed = 4242;
    vm::Random::InitState(4242);
    vm::RegisterScenes();
    vm::Window window("Vellumark draw bench", windowW, windowH);
    vm::Renderer renderer(window);
    if (!vm::SceneManager::LoadScene("Main")) return 1;
    auto* start = dynamic_cast<vm::Button*>(vm::SceneManager::Active()->root()->Find("TurnStartButton"));
    if (start) start->Click();
    vm::Engine::Get().Step(90);
    PlayerBase* seat = TurnMaster::instance->GetPlayerTurn();
    auto hand = seat->handMaster->hand;
    // Three cards into the word: one wild, one inked.
    for (size_t i = 0; i < 3 && i < hand.size(); ++i) seat->handMaster->Clicked(hand[i]);
    auto word = PlayerAreaMaster::instance->handHolder->GetAllCards();
    if (word.size() >= 2) {
        word[0]->DisableWildChange(false);
        word[0]->SetWildLetter("Q");
        word[0]->SetWild(true);
        word[1]->InkCard();
    }
    vm::Engine::Get().Step(120);
    Measure(renderer, 20);  // pictures and text made once
    if (ZoomOverlay::instance && !seat->handMaster->hand.empty()) ZoomOverlay::instance->ZoomCard(seat->handMaster->hand.back());
    vm::Engine::Get().Step(60);
    Measure(renderer, 20);
    Figures open = Measure(renderer, frames);
    vm::Node* moving = seat->handMaster->hand.empty() ? nullptr : seat->handMaster->hand.front()->cardImage;
    // Above the dimming: the enlarged card itself moves.
    Figures openMoving = Measure(renderer, frames, seat->handMaster->hand.back()->cardImage);
    Figures openMovingShown = Measure(renderer, frames, seat->handMaster->hand.back()->cardImage, nullptr, true);
    const bool openSame = SameAsWholeRedraw(renderer);
    if (ZoomOverlay::instance) ZoomOverlay::instance->Cancel();
    vm::Engine::Get().Step(60);
    Measure(renderer, 20);
    Figures closed = Measure(renderer, frames);
    Figures closedMoving = Measure(renderer, frames, moving);
    Figures closedMovingShown = Measure(renderer, frames, moving, nullptr, true);
    const bool closedSame = SameAsWholeRedraw(renderer);
    // The pointer picks up a hand card and sweeps it to and fro along the hand: the card follows the
    // pointer and the others make room as it passes them.
    Figures dragged{};
    if (!seat->handMaster->hand.empty()) {
        const vm::Vec3 from = seat->handMaster->hand.front()->cardImage->position();
        const vm::Vec3 to = seat->handMaster->hand.back()->cardImage->position();
        const float span = std::max(1.0f, to.x - from.x);
        dragged = Measure(renderer, frames, nullptr, [&](int i) {
            const float step = 9.0f;
            const float run = std::fmod(step * static_cast<float>(i), 2 * span);
            const float x = from.x + (run < span ? run : 2 * span - run);
            vm::Input::SetMouse({x, from.y + 10}, true);
        }, true);
        vm::Input::SetMouse({to.x, from.y}, false);
        vm::Engine::Get().Step(60);
    }
    const bool draggedSame = SameAsWholeRedraw(renderer);
    // The zoom view opening and closing, again and again: the card grows to its enlarged size and
    // shrinks back.
    Figures zooming{};
    if (ZoomOverlay::instance && !seat->handMaster->hand.empty()) {
        BaseCard* card = seat->handMaster->hand.back();
        zooming = Measure(renderer, frames, nullptr, [&](int i) {
            if (i % 60 == 0) ZoomOverlay::instance->ZoomCard(card);
            if (i % 60 == 30) ZoomOverlay::instance->Cancel();
        });
        ZoomOverlay::instance->Cancel();
        vm::Engine::Get().Step(60);
    }
    // The worst case: everything drawn anew, as after a window resize or when an overlay's dimming
    // comes or goes.
    Figures whole = Measure(renderer, frames, nullptr, [&](int) { renderer.Invalidate(); });
    std::printf("table frame, 1920x1080 in a %dx%d window, software renderer, %d frames\n", windowW, windowH, frames);
    auto line = [](const char* what, const Figures& f) {
        std::printf("  %-48s p50 %6.2f ms  p99 %6.2f ms  worst %6.2f ms  drawn %5.1f%%\n", what, f.p50, f.p99,
                    f.worst, 100 * f.share);
    };
    line("zoom view open, unchanged frame:", open);
    line("zoom view open, the enlarged card moving:", openMoving);
    line("  the same, drawn and presented:", openMovingShown);
    line("no overlay, unchanged frame:", closed);
    line("no overlay, a hand card moving:", closedMoving);
    line("  the same, drawn and presented:", closedMovingShown);
    line("a hand card dragged along the hand, presented:", dragged);
    line("zoom view opening and closing:", zooming);
    line("no overlay, the whole frame drawn anew:", whole);
    std::printf("  frames drawn in parts equal a whole redraw: %s\n", openSame && closedSame && draggedSame ? "yes" : "NO");
    std::printf("  goal: p99 <= 5 ms drawn; a moving card p99 <= 0.3 ms drawn and presented\n");
    vm::SceneManager::Unload();
    return openSame && closedSame && draggedSame ? 0 : 1;
}
