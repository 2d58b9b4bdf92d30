// Figures for the computer word search and the word data build:
//  - ExhustaveWordFinder on the Hard index: median / p99 / max time per search, results per search
//    and index records read from disk per search, over random 5-card hands and over 5 cards plus
//    4 timeless classics (letters drawn with English letter frequencies), and over 11 letters (a
//    hand with ink and classics, searched in memory only);
//  - the same with a larger node cache, and with the index held whole in memory (cache 0), as the
//    computer seats read it;
//  - build time and peak memory (max RSS of the vellumark-index process) of the three index files
//    and of the main dictionary list.
//
// Usage: bench_words [--hands5 N] [--hands9 N] [--hands11 N] [--seed S] [--big-cache N] [--skip-build]
// (--big-cache sets the comparison cache size; the default holds every record of the Hard index)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "words/AIWordLookup.h"
#include "words/VellumarkFinder.h"
#include "words/index/MemoryLibrary.h"
#include "words/index/NodeCache.h"

extern char** environ;

using namespace vm;
using Clock = std::chrono::steady_clock;

namespace {

// English letter frequencies, in hundredths of a percent.
const int kFrequency[26] = {817, 149, 278, 425, 1270, 223, 202, 609, 697, 15, 77, 403, 241,
                            675, 751, 193, 10,  599, 633, 906, 276, 98,  236, 15, 197, 7};

struct Stats {
    double median = 0, p99 = 0, max = 0, mean = 0;
};

Stats Summarise(std::vector<double> v) {
    Stats s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.median = v[v.size() / 2];
    s.p99 = v[std::min(v.size() - 1, static_cast<std::size_t>(static_cast<double>(v.size()) * 0.99))];
    s.max = v.back();
    double sum = 0;
    for (double x : v) sum += x;
    s.mean = sum / static_cast<double>(v.size());
    return s;
}

void RunSearches(const char* label, const std::filesystem::path& index, int capacity, int cards, int hands, unsigned seed) {
    // Capacity 0: the whole file held in memory, as the computer seats read their indexes.
    NodeCache* cache = nullptr;
    std::unique_ptr<ILibrary> lib;
    if (capacity > 0) {
        auto c = std::make_unique<NodeCache>(index, capacity);
        cache = c.get();
        lib = std::move(c);
    } else {
        lib = std::make_unique<MemoryLibrary>(index);
    }
    VellumarkFinder finder(std::move(lib));
    auto recordsRead = [cache] { return cache ? cache->RecordsRead() : 0; };
    auto blocksRead = [cache] { return cache ? cache->BlocksRead() : 0; };
    std::mt19937 rng(seed);
    std::discrete_distribution<int> letter(std::begin(kFrequency), std::end(kFrequency));
    std::vector<double> ms, reads, blocks, results;
    // Warm the cache the way a running game would have it, then measure.
    for (int h = -20; h < hands; ++h) {
        std::vector<std::string> letters;
        for (int k = 0; k < cards; ++k) letters.emplace_back(1, static_cast<char>('a' + letter(rng)));
        uint64_t before = recordsRead(), blocksBefore = blocksRead();
        auto t0 = Clock::now();
        auto found = AIWordLookup::ExhustaveWordFinder(letters, &finder);
        auto t1 = Clock::now();
        if (h < 0) continue;
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        reads.push_back(static_cast<double>(recordsRead() - before));
        blocks.push_back(static_cast<double>(blocksRead() - blocksBefore));
        results.push_back(static_cast<double>(found.size()));
    }
    Stats t = Summarise(ms), r = Summarise(reads), b = Summarise(blocks), n = Summarise(results);
    std::printf("%-30s cache %6d  hands %5d | time ms: median %7.3f  p99 %7.3f  max %7.3f | records read: median %6.0f  "
                "p99 %6.0f | 4K blocks read: median %5.0f  p99 %5.0f | kept words: median %5.0f  p99 %5.0f\n",
                label, capacity, hands, t.median, t.p99, t.max, r.median, r.p99, b.median, b.p99, n.median, n.p99);
    std::fflush(stdout);
}

// Runs the index tool as its own process so its peak memory is its own.
void MeasureBuild(const std::string& tool, const char* label, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string toolCopy = tool;
    argv.push_back(toolCopy.data());
    std::vector<std::string> copies = args;
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    auto t0 = Clock::now();
    if (posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        std::printf("%-34s could not start %s: %s\n", label, tool.c_str(), std::strerror(errno));
        return;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    auto t1 = Clock::now();
    posix_spawn_file_actions_destroy(&actions);
    std::printf("%-34s build %8.1f ms   peak memory %7.1f MB   exit %d\n", label,
                std::chrono::duration<double, std::milli>(t1 - t0).count(), static_cast<double>(usage.ru_maxrss) / 1024.0,
                WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    std::fflush(stdout);
}

double ResidentMb() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double mb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmRSS:", 6) == 0) mb = std::atof(line + 6) / 1024.0;
    std::fclose(f);
    return mb;
}

}  // namespace

int main(int argc, char** argv) {
    int hands5 = 3000, hands9 = 1000, hands11 = 1000, big = 1 << 17;
    unsigned seed = 2026;
    bool build = true;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--hands5" && i + 1 < argc) hands5 = std::atoi(argv[++i]);
        else if (a == "--hands9" && i + 1 < argc) hands9 = std::atoi(argv[++i]);
        else if (a == "--hands11" && i + 1 < argc) hands11 = std::atoi(argv[++i]);
        else if (a == "--seed" && i + 1 < argc) seed = static_cast<unsigned>(std::atoi(argv[++i]));
        else if (a == "--big-cache" && i + 1 < argc) big = std::atoi(argv[++i]);
        else if (a == "--skip-build") build = false;
        else {
            std::fprintf(stderr,
                         "usage: bench_words [--hands5 N] [--hands9 N] [--hands11 N] [--seed S] [--big-cache N] [--skip-build]\n");
            return 2;
        }
    }
    std::filesystem::path assets = VM_BENCH_BUILT_ASSETS;
    std::filesystem::path hard = assets / AIWordLookup::HardIndex;
    if (!std::filesystem::exists(hard)) {
        std::fprintf(stderr, "missing %s: build the vm_word_assets target first\n", hard.c_str());
        return 1;
    }
    if (build) {
        // Linux hands a parent's peak memory on to a spawned child, so builds run before the
        // searches grow this process; the floor is printed with them.
        std::printf("Word data builds (this process's resident memory, the floor of the figures: %.1f MB)\n",
                    ResidentMb());
        std::filesystem::path src = VM_BENCH_WORDS_SRC;
        auto tmp = std::filesystem::temp_directory_path() / ("bench-words-" + std::to_string(getpid()));
        std::filesystem::create_directories(tmp);
        std::string tool = VM_BENCH_INDEX_TOOL;
        MeasureBuild(tool, "index words.random.index (hard)", {(src / "hard.txt").string(), (tmp / "h.index").string()});
        MeasureBuild(tool, "index wordsMed.random.index", {(src / "med.txt").string(), (tmp / "m.index").string()});
        MeasureBuild(tool, "index wordsEasy.random.index", {(src / "easy.txt").string(), (tmp / "e.index").string()});
        MeasureBuild(tool, "main list words/dict.txt", {"--dict", (src / "main.txt").string(), (tmp / "dict.txt").string()});
        MeasureBuild(tool, "main list as an index (reference)", {(src / "main.txt").string(), (tmp / "main.index").string()});
        std::filesystem::remove_all(tmp);
    }
    std::printf("Hard index: %s, %ju records\n", hard.c_str(), static_cast<uintmax_t>(std::filesystem::file_size(hard) / 13));
    RunSearches("ExhustaveWordFinder 5 cards", hard, NodeCache::DefaultCapacity, 5, hands5, seed);
    RunSearches("ExhustaveWordFinder 5+4 cards", hard, NodeCache::DefaultCapacity, 9, hands9, seed + 1);
    RunSearches("ExhustaveWordFinder 5 cards", hard, big, 5, hands5, seed);
    RunSearches("ExhustaveWordFinder 5+4 cards", hard, big, 9, hands9, seed + 1);
    RunSearches("ExhustaveWordFinder 5 cards", hard, 0, 5, hands5, seed);
    RunSearches("ExhustaveWordFinder 5+4 cards", hard, 0, 9, hands9, seed + 1);
    RunSearches("ExhustaveWordFinder 11 letters", hard, 0, 11, hands11, seed + 2);

    return 0;
}
