// What starting the table costs, each figure from a fresh process (so no list or picture is
// cached from a run before):
//  - the table's first frame under the software renderer: from the moment the process is started
//    to the first frame presented, and to the process's exit;
//  - the dictionary: the time to load the main word list and what it adds to the resident size.
// Median and range over the runs. With --against, another build's bench_startup runs interleaved
// with this one, run for run, so both sets of figures come from the same minutes of a shared machine.
//
// Usage: bench_startup [--runs N] [--against OTHER_BENCH_STARTUP]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/Game_Rules.h"
#include "game/Game_Single.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/Window.h"
#include "scenes/Scenes.h"
#include "words/DictMaster.h"

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;

int64_t NowNs() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

long ResidentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void Prepare() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto data = std::filesystem::temp_directory_path() / ("vellumark-bench-startup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    vm::Files::SetDataFolder(data);
}

void Cleanup() {
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("vellumark-bench-startup-" + std::to_string(::getpid())), ec);
}

// The game's own start on scene "Main", as `vellumark --scene Main --frames 1` runs it.
int OnceTable(int64_t startedNs) {
    Prepare();
    vm::Random::Randomize();
    vm::RegisterScenes();
    auto window = std::make_unique<vm::Window>("Vellumark start-up bench", 1280, 720);
    auto renderer = std::make_unique<vm::Renderer>(*window);
    auto& engine = vm::Engine::Get();
    if (!vm::SceneManager::LoadScene("Main")) return 1;
    window->PollEvents();
    engine.Frame(1.0 / 60);
    const int64_t first = NowNs();
    std::printf("first_frame_ms %.3f\n", static_cast<double>(first - startedNs) / 1e6);
    std::fflush(stdout);
    vm::SceneManager::Unload();
    renderer.reset();
    window.reset();
    Cleanup();
    return 0;
}

int OnceDict() {
    Prepare();
    const long before = ResidentKb();
    const auto t0 = Clock::now();
    bool hardcore = false;
    vm::DictMaster dm(vm::DictMaster::Asset("words/dict.txt"), hardcore);
    const bool ok = dm.CheckWord("vellum") && dm.CheckWord("zymurgy") && !dm.CheckWord("qqqq");
    const auto t1 = Clock::now();
    const long after = ResidentKb();
    std::printf("dict_ms %.3f\ndict_kb %ld\n", std::chrono::duration<double, std::milli>(t1 - t0).count(), after - before);
    Cleanup();
    return ok ? 0 : 1;
}

// Runs `exe` with `args`; its figures (name value lines) and its wall time from start to exit.
bool Run(const std::string& exe, std::vector<std::string> args, std::map<std::string, double>& figures) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const int64_t started = NowNs();
    if (!args.empty() && args.back() == "--since") args.push_back(std::to_string(started));
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return false;
    }
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    figures["exit_ms"] = static_cast<double>(NowNs() - started) / 1e6;
    for (size_t at = 0; at < out.size();) {
        size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(at, end - at);
        if (const size_t sp = line.find(' '); sp != std::string::npos)
            figures[line.substr(0, sp)] = std::atof(line.c_str() + sp + 1);
        at = end + 1;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Range {
    std::vector<double> v;
    std::string Text() {
        if (v.empty()) return "-";
        std::sort(v.begin(), v.end());
        char s[96];
        std::snprintf(s, sizeof s, "%8.2f  (%.2f - %.2f)", v[v.size() / 2], v.front(), v.back());
        return s;
    }
};
}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--once") == 0 && std::strcmp(argv[2], "table") == 0 &&
        std::strcmp(argv[3], "--since") == 0 && argc >= 5)
        return OnceTable(std::atoll(argv[4]));
    if (argc >= 3 && std::strcmp(argv[1], "--once") == 0 && std::strcmp(argv[2], "dict") == 0) return OnceDict();

    int runs = 15;
    std::vector<std::string> builds{std::filesystem::canonical("/proc/self/exe").string()};
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--against") builds.push_back(argv[i + 1]);
    }
    struct Figures {
        Range first, exit, dictMs, dictKb;
    };
    std::vector<Figures> all(builds.size());
    for (int r = 0; r < runs; ++r) {
        for (size_t b = 0; b < builds.size(); ++b) {
            std::map<std::string, double> f;
            if (!Run(builds[b], {"--once", "table", "--since"}, f)) {
                std::fprintf(stderr, "bench_startup: the table run of %s failed\n", builds[b].c_str());
                return 1;
            }
            all[b].first.v.push_back(f["first_frame_ms"]);
            all[b].exit.v.push_back(f["exit_ms"]);
            f.clear();
            if (!Run(builds[b], {"--once", "dict"}, f)) {
                std::fprintf(stderr, "bench_startup: the dictionary run of %s failed\n", builds[b].c_str());
                return 1;
            }
            all[b].dictMs.v.push_back(f["dict_ms"]);
            all[b].dictKb.v.push_back(f["dict_kb"] / 1024);
        }
    }
    std::printf("table start-up, software renderer, %d fresh processes each, median (min - max)\n", runs);
    for (size_t b = 0; b < builds.size(); ++b) {
        std::printf("  %s\n", builds[b].c_str());
        std::printf("    process start to first frame   %s ms   (goal <= 60 ms)\n", all[b].first.Text().c_str());
        std::printf("    process start to exit          %s ms\n", all[b].exit.Text().c_str());
        std::printf("    main word list loaded          %s ms\n", all[b].dictMs.Text().c_str());
        std::printf("    main word list resident        %s MB   (goal <= 5 MB)\n", all[b].dictKb.Text().c_str());
    }
    return 0;
}
