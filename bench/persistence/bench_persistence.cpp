// Encode and decode time and stream size of a late-game save: five seats with full decks, a
// round of replays and a long game log. Then the time and peak memory (max RSS of a child process
// that does only that) of refusing or reading hostile streams, and of the inspector's JSON form of
// streams with many classes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "GraphJson.h"
#include "HostileStreams.h"
#include "SampleGames.h"
#include "persistence/nrbf/Reader.h"
#include "persistence/SaveGame.h"

namespace {

// Microseconds for one call.
struct Timing {
    double best, median;
};

// Best and median per-call time over rounds (the best is the least disturbed by other load).
template <class F>
Timing Micros(F&& f, int rounds, int perRound) {
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        // One pair of clock readings spans perRound calls, so the cost of reading the clock is
        // spread over them. With 21 rounds of 200, f runs 4200 times.
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < perRound; ++i) f();
        std::chrono::duration<double, std::micro> d = std::chrono::steady_clock::now() - start;
        times.push_back(d.count() / perRound);
    }
    std::sort(times.begin(), times.end());
    // With 21 rounds the median is index 10, the exact middle. At least one round is needed, or
    // there is no first element.
    return {times.front(), times[times.size() / 2]};
}

#if defined(VM_MONO) && defined(VM_INTEROP_EXE)
// Returns what the command wrote to its standard output. If it cannot be started the result is
// empty, which Reference then reports as no figure.
std::string Run(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[512];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

// The .NET reference formatter on the same stream, measured now in its own warm loop: its round
// trip time, and the size of the stream it writes for the same game.
void Reference(const std::vector<uint8_t>& bytes, double oursRoundTrip, double oursDecode) {
    // The process id in the name keeps two runs at the same time from sharing files.
    const auto dir = std::filesystem::temp_directory_path() / ("vm_bench_reference_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto in = dir / "ours.bin", out = dir / "theirs.bin";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before mono opens it.
    std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const std::string mono = std::string(VM_MONO) + " " + VM_INTEROP_EXE;
    // Error output is merged into the text, so a failing run shows its reason in the message
    // below.
    const std::string timing = Run(mono + " bench " + in.string() + " 2>&1");
    Run(mono + " rewrite " + in.string() + " " + out.string() + " 2>&1");
    std::error_code ec;
    const auto theirSize = std::filesystem::file_size(out, ec);
    std::filesystem::remove_all(dir, ec);
    double us = 0;
    // The text must begin with exactly these words and hold a figure above zero. Anything else, an
    // error message or no output at all, is printed as it came and the comparison is skipped.
    if (std::sscanf(timing.c_str(), "reference round trip %lf us", &us) != 1 || us <= 0) {
        std::printf("reference formatter: no figure (%s)\n", timing.c_str());
        return;
    }
    std::printf("reference round trip %8.1f us (.NET BinaryFormatter under mono, warm, this run)\n", us);
    // Both ratios divide the reference's round trip, the second by our decode alone. A reference
    // of 5000 us against our 40 us prints as 125.0x.
    std::printf("speed-up            %8.1fx round trip (goal 100x), decode alone vs its round trip %.1fx\n",
                us / oursRoundTrip, us / oursDecode);
    if (!ec)
        std::printf("reference stream    %8zu bytes; ours is %+.1f %%\n", static_cast<size_t>(theirSize),
                    100.0 * (static_cast<double>(bytes.size()) - static_cast<double>(theirSize)) / static_cast<double>(theirSize));
}
#endif

// Runs `f` in a child process; prints its time and the child's peak memory.
void Isolated(const char* label, size_t inputBytes, const std::function<bool()>& f) {
    // The input was built by the caller before this point, so building it is not timed; starting
    // the child and waiting for it are.
    auto start = std::chrono::steady_clock::now();
    pid_t pid = ::fork();
    // _exit skips the exit handlers and does not flush stdio. With a plain exit, lines still in
    // the buffer copied from the parent would be printed a second time.
    if (pid == 0) ::_exit(f() ? 0 : 1);
    int status = 0;
    // wait4 fills this for the one child it waits for, so an earlier, larger child does not raise
    // the figure.
    rusage use{};
    ::wait4(pid, &status, 0, &use);
    std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - start;
    // A child that returned false is "refused". One ended by a signal, for instance abort after an
    // uncaught exception, is "crashed", and the parent goes on to the next stream.
    const char* outcome = WIFEXITED(status) ? (WEXITSTATUS(status) == 0 ? "read" : "refused") : "crashed";
    std::printf("%-34s %9zu bytes %9.1f ms %8ld KB peak  %s\n", label, inputBytes, d.count(), use.ru_maxrss, outcome);
}

void HostileFigures() {
    std::printf("\nhostile streams (one child process each)\n");
    // The inner lambda holds its own copy of the bytes, so the function passed on does not depend
    // on the vector it was made from.
    auto load = [](const std::vector<uint8_t>& b) { return [b] { return SaveGame::Load(b).has_value(); }; };
    auto shared = Hostile::SharedLogLine(50000, 50000);
    Isolated("shared log line 50,000 x 50,000", shared.size(), load(shared));
    // The shift turns KB into bytes: 67 gives 68,608 and 256 gives 262,144. The size printed is
    // that of the stream really built.
    for (size_t kb : {67, 256}) {
        auto arrays = Hostile::NestedArrays(kb << 10);
        Isolated(("nested arrays " + std::to_string(kb) + " KB").c_str(), arrays.size(), load(arrays));
        auto classes = Hostile::NestedClasses(kb << 10, 1000);
        Isolated(("nested 1000-member classes " + std::to_string(kb) + " KB").c_str(), classes.size(), load(classes));
    }
    auto types = Hostile::ManyElementTypes(60000);
    Isolated("60,000 array element classes", types.size(), load(types));
    for (int n : {5000, 60000}) {
        auto same = Hostile::SameNamedClasses(n);
        // Reading and the JSON form both run inside the child, so its peak covers the two
        // together, and "refused" can come from either step.
        Isolated(("inspector JSON, " + std::to_string(n) + " classes named C").c_str(), same.size(), [same] {
            vm::nrbf::Graph g;
            std::string error;
            vm::Json j;
            return vm::nrbf::Reader::Read(same, g, error) && vm::GraphJson::ToJson(g, j, error);
        });
    }
}

}  // namespace

int main() {
    const SaveGame game = LateGame();
    const std::vector<uint8_t> bytes = SaveGame::ToBytes(game);
    const std::string payload = SaveGame::SaveToString(game);
    // Checked before any timing, since speed means nothing if the game comes back changed. An
    // empty result also compares unequal, so the timed decode below can use its result without
    // testing it.
    if (SaveGame::Load(bytes) != game) {
        std::fprintf(stderr, "round trip differs\n");
        return 1;
    }
    // Each timed call adds something from its result here and the sum is printed at the end, so
    // the compiler cannot drop the work as unused.
    size_t sink = 0;
    Timing encode = Micros([&] { sink += SaveGame::ToBytes(game).size(); }, 21, 200);
    Timing decode = Micros([&] { sink += SaveGame::Load(bytes)->players.size(); }, 21, 200);
    Timing text = Micros([&] { sink += SaveGame::StringToSave(SaveGame::SaveToString(game))->players.size(); }, 21, 200);
    std::printf("late-game save: %zu seats, %zu log lines\n", game.players.size(), game.logs->size());
    std::printf("stream size       %8zu bytes (Base64 payload %zu bytes)\n", bytes.size(), payload.size());
    std::printf("                      best   median\n");
    std::printf("encode            %8.1f %8.1f us\n", encode.best, encode.median);
    std::printf("decode            %8.1f %8.1f us\n", decode.best, decode.median);
    // Not measured as a pair: these are the sums of the separate encode and decode figures. The
    // payload line below is timed as one operation.
    std::printf("round trip        %8.1f %8.1f us\n", encode.best + decode.best, encode.median + decode.median);
    std::printf("payload round trip%8.1f %8.1f us (with Base64)\n", text.best, text.median);
#if defined(VM_MONO) && defined(VM_INTEROP_EXE)
    Reference(bytes, encode.median + decode.median, decode.median);
#else
    std::printf("reference formatter: not measured (mono and mcs are not installed)\n");
#endif
    std::printf("(checksum %zu)\n", sink);
    HostileFigures();
    return 0;
}
