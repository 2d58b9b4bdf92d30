// vellumark-sim: plays computer-only games on the headless table at instant speed and reports how
// they went. Games run in worker processes, so no game's state can reach another's.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "SimGame.h"
#include "SimReport.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace {
// The caller picks the stream: help that was asked for goes to stdout with exit code 0, while an
// unknown argument sends it to stderr with code 2.
void Usage(FILE* out) {
    std::fprintf(out,
                 "usage: vellumark-sim --games N --seats LIST [--seed S] [--jobs J] [--target T] [--rounds-cap R] [--out DIR]\n"
                 "  --games N       games to play (default 100)\n"
                 "  --seats LIST    2 to 5 computer seats in slot order: easy, med or hard (default hard,easy)\n"
                 "  --seed S        seed of the run; the same seed plays the same games (default 1)\n"
                 "  --jobs J        worker processes (default: the machine's cores)\n"
                 "  --target T      prestige target (default 60)\n"
                 "  --rounds-cap R  a game still running after R rounds is stopped and counted unfinished (default 300)\n"
                 "  --out DIR       where AILogger.txt, games.csv and chart.svg go (default sim-out)\n");
}

// Accepts base 10 only and leaves out untouched on failure. The min and max check comes before
// callers narrow the long to int or uint32_t.
bool ParseInt(const char* text, long min, long max, long& out) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    // A character left after the digits fails the parse, so "12x" is refused rather than read as
    // 12.
    if (errno || !end || *end || v < min || v > max) return false;
    out = v;
    return true;
}

// On failure out may hold the seats read so far, so use it only after true.
bool ParseSeats(const std::string& list, std::vector<vm::AIDiff>& out) {
    out.clear();
    size_t start = 0;
    // The <= lets an empty last item be seen: "hard," has size 5, start reaches 5, and the empty
    // name is refused. With "hard,easy" start goes 0, 5, 10 and the loop ends past size 9.
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        const std::string k = list.substr(start, comma - start);
        if (k == "easy")
            out.push_back(vm::AIDiff::Easy);
        else if (k == "med")
            out.push_back(vm::AIDiff::Med);
        else if (k == "hard")
            out.push_back(vm::AIDiff::Hard);
        else
            return false;
        start = comma + 1;
    }
    return out.size() >= 2 && out.size() <= 5;
}

// Runs games worker, worker + jobs, ... and writes one encoded line per game to `fd`.
[[noreturn]] void Worker(const SimOptions& o, int worker, int fd) {
    FILE* out = fdopen(fd, "w");
    // Striding by jobs gives each game to exactly one worker without any coordination: with 10
    // games and 4 jobs, worker 1 plays 1, 5 and 9.
    for (int g = worker; g < o.games; g += o.jobs) {
        const SimResult r = PlayGame(o, g);
        std::fprintf(out, "%s\n", r.Encode().c_str());
        // Flushing per game lets the parent show progress as it happens, and keeps finished games
        // countable if a later one brings the process down.
        std::fflush(out);
    }
    std::fclose(out);
    // Ends the child without running the exit handlers and static destructors it inherited from
    // the parent; the fclose above has already written out its own stream.
    std::_Exit(0);
}
}  // namespace

int main(int argc, char** argv) {
    SimOptions o;
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 when the count is unknown, which falls back to one worker.
    o.jobs = cores > 0 ? static_cast<int>(cores) : 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read the value as an
        // option. Exits with 2 if none is left.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "vellumark-sim: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        long v = 0;
        if (a == "--games") {
            // The comma operator prints the message and then returns 2, the exit code for bad
            // usage.
            if (!ParseInt(value(), 1, 10000000, v)) return std::fprintf(stderr, "vellumark-sim: --games wants 1 or more\n"), 2;
            o.games = static_cast<int>(v);
        } else if (a == "--seats") {
            if (!ParseSeats(value(), o.seats))
                return std::fprintf(stderr, "vellumark-sim: --seats wants 2 to 5 of easy, med, hard, e.g. hard,easy\n"), 2;
        } else if (a == "--seed") {
            if (!ParseInt(value(), 0, 4294967295L, v)) return std::fprintf(stderr, "vellumark-sim: --seed wants a whole number\n"), 2;
            o.seed = static_cast<uint32_t>(v);
        } else if (a == "--jobs") {
            if (!ParseInt(value(), 1, 1024, v)) return std::fprintf(stderr, "vellumark-sim: --jobs wants 1 to 1024\n"), 2;
            o.jobs = static_cast<int>(v);
        } else if (a == "--target") {
            if (!ParseInt(value(), 1, 100000, v)) return std::fprintf(stderr, "vellumark-sim: --target wants 1 or more\n"), 2;
            o.target = static_cast<int>(v);
        } else if (a == "--rounds-cap") {
            if (!ParseInt(value(), 1, 100000, v)) return std::fprintf(stderr, "vellumark-sim: --rounds-cap wants 1 or more\n"), 2;
            o.roundCap = static_cast<int>(v);
        } else if (a == "--out") {
            o.out = value();
        } else if (a == "--help" || a == "-h") {
            Usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "vellumark-sim: unknown argument \"%s\"\n", a.c_str());
            Usage(stderr);
            return 2;
        }
    }
    // Keeps every worker supplied with at least one game: 3 games on 8 cores start 3 workers.
    o.jobs = std::min(o.jobs, o.games);

    // The tables' own files (saved games) stay in the run's folder, away from the player's.
    std::filesystem::create_directories(std::filesystem::path(o.out) / "data");
    // The folder and SimPrepare come before the forks, so each worker starts with a copy of
    // whatever they set up in memory.
    vm::Files::SetDataFolder(std::filesystem::path(o.out) / "data");
    SimPrepare();

    const auto start = std::chrono::steady_clock::now();
    std::vector<pid_t> pids;
    std::vector<FILE*> pipes;
    for (int w = 0; w < o.jobs; ++w) {
        int fds[2];
        if (pipe(fds) != 0) return std::perror("vellumark-sim: pipe"), 1;
        // Empties pending output first, so the child does not inherit a copy of buffered text.
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid < 0) return std::perror("vellumark-sim: fork"), 1;
        if (pid == 0) {
            close(fds[0]);
            // The child also inherits the read ends of earlier workers' pipes, which belong to the
            // parent alone.
            for (FILE* f : pipes) std::fclose(f);
            Worker(o, w, fds[1]);
        }
        // The parent must drop its write end, or fgets would never see end of file on this pipe.
        // Doing it before the next fork also keeps later workers from holding it open.
        close(fds[1]);
        pids.push_back(pid);
        pipes.push_back(fdopen(fds[0], "r"));
    }

    // Indexed by game number, so the order of results does not depend on which worker reports
    // first; have marks the slots that were filled.
    std::vector<SimResult> results(static_cast<size_t>(o.games));
    std::vector<bool> have(static_cast<size_t>(o.games), false);
    int done = 0;
    double lastProgress = -1;
    std::vector<bool> open(pipes.size(), true);
    char line[4096];
    // Workers take the games in turn, so reading them round-robin keeps every pipe moving.
    for (size_t alive = pipes.size(); alive > 0;) {
        for (size_t w = 0; w < pipes.size(); ++w) {
            if (!open[w]) continue;
            // Blocks until this worker sends a line or closes its pipe; a closed pipe is retired
            // and the others carry on.
            if (!std::fgets(line, sizeof line, pipes[w])) {
                open[w] = false;
                --alive;
                continue;
            }
            SimResult r;
            // The range check guards the indexing below. A skipped line leaves its game unmarked,
            // which later shows up as a shortfall.
            if (!SimResult::Decode(line, r) || r.game < 0 || r.game >= o.games) continue;
            results[static_cast<size_t>(r.game)] = r;
            have[static_cast<size_t>(r.game)] = true;
            ++done;
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // Prints at most about twice a second, plus once at the last game. Starting
            // lastProgress at -1 makes the first result print at once.
            if (s - lastProgress >= 0.5 || done == o.games) {
                lastProgress = s;
                std::fprintf(stderr, "\rgames %d/%d (%d%%)  %.1f games/s", done, o.games, 100 * done / o.games, done / s);
            }
        }
    }
    std::fprintf(stderr, "\n");
    int failed = 0;
    for (pid_t pid : pids) {
        int status = 0;
        // Waiting comes after every pipe has reached its end, so no worker can be stuck writing to
        // a full pipe meanwhile. Death by signal counts as failure, as does a nonzero exit code.
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
    }
    for (FILE* f : pipes) std::fclose(f);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::vector<SimResult> played;
    for (size_t g = 0; g < results.size(); ++g)
        if (have[g]) played.push_back(results[g]);
    // A shortfall is reported but does not stop the run: the summary and files cover the games
    // that arrived, and the exit code becomes 1.
    if (failed || played.size() != results.size())
        std::fprintf(stderr, "vellumark-sim: %d worker(s) failed; %zu of %d games reported\n", failed, played.size(), o.games);

    std::printf("%s", SummaryText(o, played, wall).c_str());
    std::string error;
    if (!WriteRunFiles(o, played, error)) {
        std::fprintf(stderr, "vellumark-sim: %s\n", error.c_str());
        return 1;
    }
    std::printf("\nwrote %s/AILogger.txt, %s/games.csv, %s/chart.svg\n", o.out.c_str(), o.out.c_str(), o.out.c_str());
    return failed || played.size() != results.size() ? 1 : 0;
}
