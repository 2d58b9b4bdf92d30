// What measuring a long wrapped text costs (a hostile server's display name): SDL_ttf wrapping the
// whole text, as the renderer did, against the renderer's WrappedHeight, which hands SDL_ttf the
// text in pieces and stops at the drawable height. The two run interleaved, several rounds each,
// and the figures are the fastest, median and slowest round in milliseconds.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Renderer.h"
#include "platform/Window.h"

namespace {
double Ms(const std::function<void()>& f) {
    auto t = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}
struct Range {
    std::vector<double> v;
    void Print(const char* what) {
        std::sort(v.begin(), v.end());
        std::printf("  %-26s %9.2f %9.2f %9.2f\n", what, v.front(), v[v.size() / 2], v.back());
    }
};
}  // namespace

int main() {
    vm::Window window("Vellumark text layout", 640, 360);
    vm::Renderer renderer(window);
    if (renderer.fontPath().empty()) {
        std::fprintf(stderr, "no font on this machine\n");
        return 1;
    }
    TTF_Font* font = TTF_OpenFont(renderer.fontPath().c_str(), 32);
    const int width = 480, rounds = 5;
    std::printf("wrapped at %d px, 32 pt; ms per measure: fastest, median, slowest of %d rounds\n", width, rounds);
    for (size_t n : {1000u, 4000u, 16000u, 100000u}) {
        std::string text;
        for (size_t i = 0; i < n; ++i) text += i % 9 == 8 ? ' ' : 'W';
        Range whole, pieces;
        // The whole-text wrapping of 100,000 characters takes most of a minute a round: left out.
        const bool old = n <= 16000;
        for (int r = 0; r < rounds; ++r) {
            if (old)
                whole.v.push_back(Ms([&] {
                    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, width);
                    if (s) SDL_FreeSurface(s);
                }));
            pieces.v.push_back(Ms([&] { renderer.WrappedHeight(text, 32, width); }));
        }
        std::printf("%zu characters\n", n);
        if (old) whole.Print("SDL_ttf, whole text");
        pieces.Print("renderer, in pieces");
    }
    TTF_CloseFont(font);
    return 0;
}
