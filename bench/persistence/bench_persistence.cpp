// Decode, encode and round trip of saved games, ours against the .NET reference formatter (mono) in
// the same run: the late-game save (five seats with full decks, a round of replays, a long game log)
// and streams the reference writes for games as a .NET build would hold them. Measurements are
// interleaved, ours then the reference's, over several repetitions; each figure is the median with
// the range over the repetitions. Then the time and peak memory (max RSS of a child process that
// does only that) of refusing or reading hostile streams, and of the inspector's JSON form of
// streams with many classes.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "GraphJson.h"
#include "HostileStreams.h"
#include "SampleGames.h"
#include "persistence/RecordCodec.h"
#include "persistence/nrbf/Reader.h"
#include "persistence/SaveGame.h"

namespace {

namespace fs = std::filesystem;

// An odd count gives the median a true middle: of 9 sorted figures, s[9 / 2] is s[4], with four on
// each side.
constexpr int kRepetitions = 9;

// Microseconds per call of `f`, over `calls` calls.
template <class F>
double Micros(F&& f, int calls) {
    // The clock is read once before and once after all the calls, so its own cost is spread over
    // them. The result is a mean: 300 calls in 6000 us give 20 us each.
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) f();
    std::chrono::duration<double, std::micro> d = std::chrono::steady_clock::now() - start;
    return d.count() / calls;
}

// One figure over the repetitions.
struct Series {
    // Kept in the order of the repetitions, because Ratio and GeometricMean pair two series by
    // index. Median therefore sorts a copy. An empty series yields 0 for all three figures.
    std::vector<double> v;
    double Median() const {
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        return s.empty() ? 0 : s[s.size() / 2];
    }
    double Min() const { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
    double Max() const { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }
};
// Gives the median with its range, such as "20.0 us [18.5-25.1]". The unit brings its own leading
// space if it wants one.
std::string Text(const Series& s, const char* unit) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%8.1f%s [%.1f-%.1f]", s.Median(), unit, s.Min(), s.Max());
    return buf;
}
// Ratios taken within each repetition, so that the load of the moment cancels out.
Series Ratio(const Series& theirs, const Series& ours) {
    Series r;
    // Theirs of 100 and 200 over ours of 10 and 40 gives 10 and 5; above 1 means ours took less
    // time. The printed ratio is thus the median of these, not the ratio of the two medians.
    for (size_t i = 0; i < std::min(theirs.v.size(), ours.v.size()); ++i) r.v.push_back(theirs.v[i] / ours.v[i]);
    return r;
}

// graphDecode is filled by Ours alone. The reference's answers have no such figure, so in its
// Figures that series stays empty.
struct Figures {
    Series decode, encode, roundTrip, graphDecode;
};

// Our decode, encode and round trip of one stream, and the old decoder through the record graph.
void Ours(const std::vector<uint8_t>& bytes, Figures& f, int calls) {
    // Dereferenced without a check, so callers must pass a stream already known to load. Decoding
    // it out here also leaves the encode figure with nothing but encoding in it.
    const SaveGame game = *SaveGame::Load(bytes);
    // Each call adds a size taken from its result, and the test at the end makes the sum matter,
    // so the optimiser cannot drop the work being timed. At worst that test prints an empty line.
    size_t sink = 0;
    f.decode.v.push_back(Micros([&] { sink += SaveGame::Load(bytes)->players.size(); }, calls));
    f.encode.v.push_back(Micros([&] { sink += SaveGame::ToBytes(game).size(); }, calls));
    f.roundTrip.v.push_back(Micros([&] { sink += SaveGame::ToBytes(*SaveGame::Load(bytes)).size(); }, calls));
    f.graphDecode.v.push_back(Micros([&] { sink += RecordCodec::DecodeViaGraph<SaveGame>(bytes, nullptr)->players.size(); }, calls));
    if (sink == 42) std::puts("");
}

// A file that cannot be opened comes back as an empty vector, with no error.
std::vector<uint8_t> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

#if defined(VM_MONO) && defined(VM_INTEROP_EXE)
// The reference program kept running: each request is answered with its timings of one stream.
class Reference {
public:
    // One pipe carries requests to the child's standard input, the other brings back what it
    // prints. Each process closes the ends it does not use: an extra open write end would keep the
    // reader from ever seeing end of file. If a pipe cannot be made, the streams stay null and
    // Time returns false.
    Reference() {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0) return;
        pid_ = ::fork();
        // The child becomes the mono process, so _exit is reached only if execl fails. Unlike
        // exit, it does not flush the copy of the parent's buffered output that fork left in the
        // child.
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::close(in[1]);
            ::close(out[0]);
            ::execl(VM_MONO, VM_MONO, VM_INTEROP_EXE, "serve", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        to_ = ::fdopen(in[1], "w");
        from_ = ::fdopen(out[0], "r");
    }
    // Closing the request pipe is what tells the child that no more is coming, so it comes before
    // the wait. The other way round, both processes could wait for each other.
    ~Reference() {
        if (to_) std::fclose(to_);
        if (from_) std::fclose(from_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    // One request line, the path and the call count, brings one answer line such as "decode 12.5
    // encode 9.0 roundtrip 22.0". Nothing is stored unless all three numbers parse, so the three
    // series stay equally long.
    bool Time(const fs::path& file, int calls, Figures& f) {
        if (!to_ || !from_) return false;
        std::fprintf(to_, "%s %d\n", file.c_str(), calls);
        // The stream to the pipe is buffered; without the flush the request could stay in this
        // process while fgets waits for its answer.
        std::fflush(to_);
        char line[512];
        if (!std::fgets(line, sizeof line, from_)) return false;
        double d, e, r;
        if (std::sscanf(line, "decode %lf encode %lf roundtrip %lf", &d, &e, &r) != 3) {
            std::fprintf(stderr, "reference: %s", line);
            return false;
        }
        f.decode.v.push_back(d);
        f.encode.v.push_back(e);
        f.roundTrip.v.push_back(r);
        return true;
    }

private:
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
};

// bytes is the stream as read from file, and oursSize is the length after our codec has decoded it
// and written it again.
struct Stream {
    std::string name;
    fs::path file;
    std::vector<uint8_t> bytes;
    size_t oursSize = 0;
    Figures ours, theirs;
};

void Row(const char* what, const Series& ours, const Series& theirs) {
    std::printf("  %-11s ours %s   reference %s   ratio %s\n", what, Text(ours, " us").c_str(), Text(theirs, " us").c_str(),
                Text(Ratio(theirs, ours), "x").c_str());
}

// Geometric mean over the streams of the reference's time over ours, within each repetition.
Series GeometricMean(const std::vector<Stream>& streams, Series Figures::*which) {
    // The member pointer chooses which of the Figures series to average, so one function serves
    // decode, encode and round trip.
    Series g;
    for (int r = 0; r < kRepetitions; ++r) {
        double sum = 0;
        int n = 0;
        for (const auto& s : streams) {
            const Series& o = s.ours.*which;
            const Series& t = s.theirs.*which;
            // A stream takes part in a repetition only if both sides have a figure for it.
            if (static_cast<size_t>(r) < o.v.size() && static_cast<size_t>(r) < t.v.size()) {
                // Averaging logarithms makes ratios multiply rather than add: 2 and 8 give 4,
                // where a plain mean would give 5. One stream with a large ratio therefore weighs
                // less.
                sum += std::log(t.v[r] / o.v[r]);
                ++n;
            }
        }
        if (n) g.v.push_back(std::exp(sum / n));
    }
    return g;
}

int SideBySide(const SaveGame& late) {
    // The process id in the name keeps two runs at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("vm_bench_codec_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::vector<uint8_t> lateBytes = SaveGame::ToBytes(late);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the reference reads it.
    std::ofstream(dir / "late.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(lateBytes.data()), static_cast<std::streamsize>(lateBytes.size()));
    const std::string corpus = std::string(VM_MONO) + " " + VM_INTEROP_EXE + " corpus " + dir.string();
    if (std::system(corpus.c_str()) != 0) {
        std::printf("reference formatter: could not write its streams\n");
        return 1;
    }
    std::vector<Stream> streams;
    // The late save is measured on its own as lateStream, so it is left out here. Directory order
    // is unspecified, hence the sort by name that follows.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != "late.bin") streams.push_back({e.path().stem().string(), e.path(), ReadFile(e.path()), 0, {}, {}});
    std::sort(streams.begin(), streams.end(), [](const Stream& a, const Stream& b) { return a.name < b.name; });
    for (auto& s : streams) {
        std::string error;
        // Every stream is decoded once before any timing, because Ours dereferences the result of
        // Load unchecked.
        auto g = SaveGame::Load(s.bytes, &error);
        if (!g) {
            std::printf("%s: not read: %s\n", s.name.c_str(), error.c_str());
            return 1;
        }
        s.oursSize = SaveGame::ToBytes(*g).size();
    }
    Stream lateStream{"late", dir / "late.bin", lateBytes, lateBytes.size(), {}, {}};

    Reference reference;
    // Both sides run on a stream within the same repetition, so entry r of each series comes from
    // nearly the same moment. The call counts may differ because figures are per call; Row labels
    // both as microseconds, so the reference has to answer in that unit.
    for (int r = 0; r < kRepetitions; ++r) {
        Ours(lateBytes, lateStream.ours, 300);
        if (!reference.Time(lateStream.file, 20, lateStream.theirs)) return 1;
        for (auto& s : streams) {
            Ours(s.bytes, s.ours, 300);
            if (!reference.Time(s.file, 15, s.theirs)) return 1;
        }
    }
    // The stream the reference writes for the late game, for the size comparison.
    const std::string rewrite = std::string(VM_MONO) + " " + VM_INTEROP_EXE + " rewrite " + (dir / "late.bin").string() +
                                " " + (dir / "late-theirs.bin").string();
    // If the rewrite fails, the size is printed as 0 and the run goes on. The file has to be read
    // before the folder is removed below.
    size_t theirLate = std::system(rewrite.c_str()) == 0 ? ReadFile(dir / "late-theirs.bin").size() : 0;
    // With an error code, remove_all reports a failure instead of throwing, so leftover files do
    // not cost the figures already measured.
    std::error_code ec;
    fs::remove_all(dir, ec);

    std::printf("late-game save: %zu seats, %zu log lines, %zu bytes (the reference writes %zu for it)\n", late.players.size(),
                late.logs->size(), lateBytes.size(), theirLate);
    std::printf("median [range] over %d interleaved repetitions; the reference is .NET BinaryFormatter under mono, warm\n",
                kRepetitions);
    Row("decode", lateStream.ours.decode, lateStream.theirs.decode);
    Row("encode", lateStream.ours.encode, lateStream.theirs.encode);
    Row("round trip", lateStream.ours.roundTrip, lateStream.theirs.roundTrip);
    std::printf("  %-11s ours %s   (the decoder through the generic record graph)\n", "graph", Text(lateStream.ours.graphDecode, " us").c_str());

    std::printf("\nreference-written streams: size theirs -> ours re-encoded; round trip ours, reference, ratio\n");
    for (const auto& s : streams)
        std::printf("  %-9s %6zu -> %6zu (%+5.1f %%)  %s %s %s\n", s.name.c_str(), s.bytes.size(), s.oursSize,
                    100.0 * (static_cast<double>(s.oursSize) - static_cast<double>(s.bytes.size())) / static_cast<double>(s.bytes.size()),
                    Text(s.ours.roundTrip, " us").c_str(), Text(s.theirs.roundTrip, " us").c_str(),
                    Text(Ratio(s.theirs.roundTrip, s.ours.roundTrip), "x").c_str());
    std::printf("geometric mean over the %zu streams of the reference's time over ours:\n", streams.size());
    std::printf("  decode %s   encode %s   round trip %s\n", Text(GeometricMean(streams, &Figures::decode), "x").c_str(),
                Text(GeometricMean(streams, &Figures::encode), "x").c_str(), Text(GeometricMean(streams, &Figures::roundTrip), "x").c_str());
    return 0;
}
#endif

// Runs `f` in a child process; prints its time and the child's peak memory.
void Isolated(const char* label, size_t inputBytes, const std::function<bool()>& f) {
    auto start = std::chrono::steady_clock::now();
    // A process of its own means that the peak from wait4 belongs to this one stream, and that a
    // crash ends only the child. The child leaves through _exit so that it does not print the
    // parent's buffered lines a second time. The time includes the fork and the exit.
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(f() ? 0 : 1);
    int status = 0;
    rusage use{};
    ::wait4(pid, &status, 0, &use);
    std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - start;
    // Exit status 0 is "read" and any other is "refused". A child ended by a signal, for instance
    // the abort after an uncaught exception, is "crashed".
    const char* outcome = WIFEXITED(status) ? (WEXITSTATUS(status) == 0 ? "read" : "refused") : "crashed";
    std::printf("%-34s %9zu bytes %9.1f ms %8ld KB peak  %s\n", label, inputBytes, d.count(), use.ru_maxrss, outcome);
}

void HostileFigures() {
    std::printf("\nhostile streams (one child process each)\n");
    // Captures the bytes by copy, so the function it returns does not depend on the caller's
    // vector.
    auto load = [](const std::vector<uint8_t>& b) { return [b] { return SaveGame::Load(b).has_value(); }; };
    auto shared = Hostile::SharedLogLine(50000, 50000);
    Isolated("shared log line 50,000 x 50,000", shared.size(), load(shared));
    // Shifting by 10 turns KB into bytes: 67 becomes 68608 and 256 becomes 262144.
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
        // This one goes through the record reader and the JSON form instead of SaveGame::Load. The
        // conversion runs only if the read succeeded, so "refused" can come from either step.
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
    // Timings mean little if the codec changes the game, so this comes first. Load returns an
    // optional, and an empty one is unequal to the game, so a stream that cannot be read also ends
    // here.
    if (SaveGame::Load(bytes) != game) {
        std::fprintf(stderr, "round trip differs\n");
        return 1;
    }
#if defined(VM_MONO) && defined(VM_INTEROP_EXE)
    // A failed comparison ends the program with its status, before the hostile streams are run.
    if (int status = SideBySide(game)) return status;
#else
    Figures f;
    for (int r = 0; r < kRepetitions; ++r) Ours(bytes, f, 300);
    std::printf("late-game save: %zu bytes; the reference formatter is not measured (mono and mcs are not installed)\n", bytes.size());
    std::printf("  decode %s   encode %s   round trip %s\n", Text(f.decode, " us").c_str(), Text(f.encode, " us").c_str(),
                Text(f.roundTrip, " us").c_str());
#endif
    // Runs with or without the reference. Its outcomes appear only in the printed rows: a refused
    // or crashed child does not change the exit status.
    HostileFigures();
    return 0;
}
