// The game: a window on scene "Menu". Maintainers and tests also run it for a fixed number of frames
// and keep the last one as a picture.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/Game_Single.h"
#include "game/LoadMaster.h"
#include "menus/GameSound.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/Window.h"
#include "scenes/Scenes.h"

namespace {
// The caller picks the stream: stdout when help was asked for, stderr after an unknown argument.
void usage(FILE* out) {
    std::fprintf(out,
                 "usage: vellumark [--scene NAME] [--seats LIST] [--continue] [--tutorial] [--size WxH] [--frames N]\n"
                 "                 [--screenshot FILE]\n"
                 "  --scene NAME       start on scene NAME (default Menu)\n"
                 "  --seats LIST       open the table at once with these seats in slot order, e.g. human,hard\n"
                 "                     (human, easy, med or hard; 2 to 5 seats)\n"
                 "  --continue         open the saved game at once, as the menu's Continue does\n"
                 "  --tutorial         open the guided tutorial at once, as the menu's Tutorial does\n"
                 "  --size WxH         open the window at W by H pixels (default 1280x720), e.g. 360x640\n"
                 "  --frames N         run N frames, then exit\n"
                 "  --screenshot FILE  save the last frame as a PNG (with --frames; 1 frame if not given)\n"
                 "Without a display, run headless: SDL_VIDEODRIVER=offscreen vellumark --frames 60 --screenshot menu.png\n");
}

// "human,hard" -> the lobby's slots, named as the lobby names them.
bool parseSeats(const std::string& list, std::vector<std::optional<SaveLobbyPlayer>>& out, std::string& error) {
    // Slots are numbered by the size of this list, so it has to start empty. After a failure it
    // may still hold the seats read before the bad one; use it only when the result is true.
    out.clear();
    size_t start = 0;
    // The <= lets an empty last piece be seen. In "human," the comma is at 5, so start becomes 6,
    // equal to the size, and the empty word is refused as unknown. Without a further comma, start
    // ends at size + 1 and the loop stops.
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        const std::string kind = list.substr(start, comma - start);
        const int slot = static_cast<int>(out.size());
        if (kind == "human") {
            out.push_back(SaveLobbyPlayer{"Player " + std::to_string(slot + 1), slot, false, vm::AIDiff::Easy});
        } else if (kind == "easy" || kind == "med" || kind == "hard") {
            const vm::AIDiff d = kind == "easy" ? vm::AIDiff::Easy : kind == "med" ? vm::AIDiff::Med : vm::AIDiff::Hard;
            // Names count from 1 while slots count from 0, and a computer seat's number is its
            // slot plus 9. So "human,hard" gives "Player 1" with 0, then "AI 2" with 10.
            out.push_back(SaveLobbyPlayer{"AI " + std::to_string(slot + 1), slot + 9, true, d});
        } else {
            error = "unknown seat \"" + kind + "\" (use human, easy, med or hard)";
            return false;
        }
        start = comma + 1;
    }
    // Counted only after every word has been read, so a misspelt seat is reported before a wrong
    // number of seats.
    if (out.size() < 2 || out.size() > 5) {
        error = "a table seats 2 to 5 players, not " + std::to_string(out.size());
        return false;
    }
    return true;
}

// "360x640" -> 360, 640; each side from 64 to 16384 pixels.
bool parseSize(const std::string& text, int& w, int& h) {
    const size_t x = text.find('x');
    // Both sides need at least one character: "x640" and "360x" stop here.
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    // Everything but the first x must be a digit, which also refuses signs, spaces and a second x.
    for (size_t i = 0; i < text.size(); ++i)
        if (i != x && (text[i] < '0' || text[i] > '9')) return false;
    // Five digits at most on each side: 99999 still fits an int, so std::stoi below cannot throw
    // for a number out of range.
    if (x > 5 || text.size() - x - 1 > 5) return false;
    w = std::stoi(text.substr(0, x));
    h = std::stoi(text.substr(x + 1));
    // Both sides are already written when the range is tested, so "10x10" returns false with w and
    // h changed. The caller must not go on with them.
    return w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

bool parseCount(const char* text, long& out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    // A character left at end refuses "60x". An empty string reads as 0 and fails v < 1, and a
    // number too big for long is clamped by strtol to its limit and fails the upper bound. The
    // output is written only on success.
    if (!end || *end || v < 1 || v > 100000000) return false;
    out = v;
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    std::string scene = "Menu", screenshot;
    // 0 means that no count was given and the game runs until it is quit. parseCount accepts
    // nothing below 1, so the two cannot be confused.
    long frames = 0;
    int width = 1280, height = 720;
    // Lets --scene win over the "Main" that --seats, --continue and --tutorial choose, whichever
    // order they come in.
    bool sceneGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Advances i past the value, so that the loop does not read it as an option. The next
        // argument is taken as it stands, even if it begins with dashes.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "vellumark: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--scene") {
            scene = value();
            sceneGiven = true;
        } else if (a == "--seats") {
            std::vector<std::optional<SaveLobbyPlayer>> seats;
            std::string error;
            if (!parseSeats(value(), seats, error)) {
                std::fprintf(stderr, "vellumark: --seats: %s\n", error.c_str());
                return 2;
            }
            Game_Single::lobbyPlayer = std::move(seats);
            if (!sceneGiven) scene = "Main";
        } else if (a == "--continue") {
            std::string message;
            // Done while reading the arguments, so a save that cannot be continued ends the
            // program with status 2 before a window opens.
            if (!LoadMaster::PrepareContinue(&message)) {
                std::fprintf(stderr, "vellumark: --continue: %s\n",
                             message.empty() ? "there is no saved game to continue" : message.c_str());
                return 2;
            }
            if (!sceneGiven) scene = "Main";
        } else if (a == "--tutorial") {
            Game_Single::useTutorial = true;
            if (!sceneGiven) scene = "Main";
        } else if (a == "--frames") {
            const char* v = value();
            if (!parseCount(v, frames)) {
                std::fprintf(stderr, "vellumark: --frames wants a positive whole number, not \"%s\"\n", v);
                return 2;
            }
        } else if (a == "--size") {
            const char* v = value();
            if (!parseSize(v, width, height)) {
                std::fprintf(stderr, "vellumark: --size wants WIDTHxHEIGHT in pixels, 64 to 16384 each, not \"%s\"\n", v);
                return 2;
            }
        } else if (a == "--screenshot") {
            screenshot = value();
        } else if (a == "--help" || a == "-h") {
            usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "vellumark: unknown argument \"%s\"\n", a.c_str());
            usage(stderr);
            return 2;
        }
    }
    // Has to wait until all arguments are read, since --frames may follow --screenshot. Pictures
    // are saved only on the counted path below, so a lone --screenshot needs a count of 1.
    if (!screenshot.empty() && frames == 0) frames = 1;

    // Without this every session would deal the same games.
    vm::Random::Randomize();
    // Comes before the check by name, which in turn comes before the window, so a mistyped scene
    // costs no window.
    vm::RegisterScenes();
    if (!vm::SceneManager::Has(scene)) {
        std::fprintf(stderr, "vellumark: there is no scene named \"%s\"\n", scene.c_str());
        return 2;
    }

    // Declared outside the try so that they outlive it, and in this order because the renderer is
    // built on the window: an early return destroys them in reverse, renderer first.
    std::unique_ptr<vm::Window> window;
    std::unique_ptr<vm::Renderer> renderer;
    // The layouts follow the window's shape: upright on a phone held upright, and so on.
    vm::Window::followShape = true;
    try {
        window = std::make_unique<vm::Window>("Vellumark", width, height);
        renderer = std::make_unique<vm::Renderer>(*window);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vellumark: %s\n", e.what());
        std::fprintf(stderr,
                     "If this machine has no display, run headless instead:\n"
                     "  SDL_VIDEODRIVER=offscreen %s --frames 60 --screenshot menu.png\n",
                     argv[0]);
        return 1;
    }
    // Only the open-ended run is refused. With a frame count, drawing offscreen is a normal
    // headless run.
    if (frames == 0 && window->offscreen()) {
        // SDL falls back to drawing offscreen when there is no display: nobody would see the game.
        std::fprintf(stderr,
                     "vellumark: there is no display here, so the window cannot be seen.\n"
                     "Run headless for a number of frames instead:\n"
                     "  SDL_VIDEODRIVER=offscreen %s --frames 60 --screenshot menu.png\n"
                     "or start a virtual display first:  xvfb-run %s\n",
                     argv[0], argv[0]);
        return 2;
    }
    vm::Audio::Init();

    auto& engine = vm::Engine::Get();
    int status = 0;
    // A scene that fails to load does not return here: the status is kept and control goes on to
    // the shutdown at the end.
    if (!vm::SceneManager::LoadScene(scene)) {
        status = 2;
    } else if (frames > 0) {
        // A fixed frame time makes the run repeatable, whatever the machine's speed.
        double dt = 1.0 / (engine.targetFrameRate > 0 ? engine.targetFrameRate : 60);
        // At a target of 60, or when the target is not positive, dt is 1/60 s, so 60 frames
        // advance the game by one second however long they take. A quit request ends the loop
        // early, and the picture is still saved.
        for (long i = 0; i < frames && !engine.QuitRequested(); ++i) {
            window->PollEvents();
            engine.Frame(dt);
        }
        if (!screenshot.empty()) {
            std::string error;
            if (renderer->Screenshot(screenshot, &error))
                std::printf("saved %s\n", screenshot.c_str());
            else
                status = 1;
        }
    } else {
        engine.Run();
#ifdef __EMSCRIPTEN__
        // In the browser Run returns at once and the page calls the frames from then on: the
        // window, renderer and scenes stay for as long as the page is open.
        (void)window.release();
        (void)renderer.release();
        // Returning here skips the teardown below, which would unload the scene and shut down the
        // sound while the page still calls frames. The releases above keep the two pointers from
        // destroying their objects on return.
        return 0;
#endif
    }

    // Roughly the reverse of the setup: the scene goes while audio, renderer and window still
    // exist, the game's sound stops before the audio shuts down, and the renderer goes before the
    // window it was built on.
    vm::SceneManager::Unload();
    GameSound::Stop();
    vm::HttpClient::Shutdown();
    vm::Audio::Shutdown();
    renderer.reset();
    window.reset();
    return status;
}
