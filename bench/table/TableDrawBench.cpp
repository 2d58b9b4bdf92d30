// What drawing one frame of the table costs under the software renderer at 1920x1080: a full
// hand, a word in the play area with a wild and an inked card, and the zoom view open. Prints the
// median and the 99th percentile of the frame's drawing time (the goal is a p99 of 5 ms or less),
// then the same with the overlay closed; each for an unchanged frame and for one in which a card moves.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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
};

// With `jiggle`, a card moves by a unit every frame, so no frame is like the one before.
Figures Measure(vm::Renderer& r, int frames, vm::Node* jiggle = nullptr) {
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
        vm::Engine::Get().Step(1);
        if (jiggle) jiggle->localPosition.x += i % 2 ? 1.0f : -1.0f;
        auto t0 = std::chrono::steady_clock::now();
        r.Draw();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())))]; };
    return {at(0.5), at(0.99), ms.back()};
}
}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    vm::Engine::Get().Reset();
    Game_Rules::Reset();
    Game_Single::Reset();
    Game_Single::seed = 4242;
    vm::Random::InitState(4242);
    vm::RegisterScenes();
    vm::Window window("Vellumark draw bench", 1920, 1080);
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
    if (ZoomOverlay::instance) ZoomOverlay::instance->Cancel();
    vm::Engine::Get().Step(60);
    Measure(renderer, 20);
    Figures closed = Measure(renderer, frames);
    Figures closedMoving = Measure(renderer, frames, moving);
    std::printf("table frame, 1920x1080, software renderer, %d frames\n", frames);
    auto line = [](const char* what, const Figures& f) {
        std::printf("  %-46s p50 %6.2f ms  p99 %6.2f ms  worst %6.2f ms\n", what, f.p50, f.p99, f.worst);
    };
    line("zoom view open, unchanged frame:", open);
    line("zoom view open, the enlarged card moving:", openMoving);
    line("no overlay, unchanged frame:", closed);
    line("no overlay, a hand card moving:", closedMoving);
    std::printf("  goal: p99 <= 5 ms\n");
    vm::SceneManager::Unload();
    return 0;
}
