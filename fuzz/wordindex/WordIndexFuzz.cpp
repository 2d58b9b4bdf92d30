// Arbitrary bytes as a word index file: opening it (through the reader's cache and whole in
// memory), membership tests and small word searches must end normally or with WordIndexError,
// never crash or hang.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "words/AIWordLookup.h"
#include "words/VellumarkFinder.h"
#include "words/index/MemoryLibrary.h"
#include "words/index/NodeCache.h"
#include "words/index/WordFinder.h"
#include "words/index/WordIndexError.h"

namespace {

const std::filesystem::path& IndexFile() {
    static const std::filesystem::path p = [] {
        auto path = std::filesystem::temp_directory_path() / ("fuzz-wordindex-" + std::to_string(getpid()));
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove(IndexFile(), ec);
        });
        return path;
    }();
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::FILE* f = std::fopen(IndexFile().c_str(), "wb");
        if (!f) return 0;
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    try {
        auto cache = std::make_unique<vm::NodeCache>(IndexFile(), 16);
        vm::NodeCache* raw = cache.get();
        vm::WordFinder membership(*raw);
        for (const char* w : {"", "a", "ab", "at", "zzz", "cat"}) (void)membership.IsInLibrary(std::string_view(w));
        // Letters taken from the input, so the search follows links the data makes; more than two
        // cards, so that wild letters fan out over several levels as in a real hand.
        std::vector<std::string> letters;
        for (size_t k = 0; k < 4; ++k) letters.emplace_back(1, size > k ? static_cast<char>(data[size - 1 - k]) : "tacb"[k]);
        vm::VellumarkFinder finder(std::move(cache));
        std::vector<vm::AIWordLookup::SimpleCard> hand(letters.begin(), letters.end());
        std::vector<const vm::ICard*> cards;
        for (const auto& c : hand) cards.push_back(&c);
        size_t found = 0;
        try {
            finder.Lookup(cards, [&](std::span<const vm::CardUse>) { ++found; });
        } catch (const vm::WordIndexError&) {
        }
        (void)vm::AIWordLookup::ExhustaveWordFinder(letters, &finder);
    } catch (const vm::WordIndexError&) {
    }
    // Held whole in memory, as the computer seats read it: checked and laid out anew, and
    // searched by the shortcut for one-letter cards when the letters are a-z.
    try {
        vm::VellumarkFinder finder(std::make_unique<vm::MemoryLibrary>(std::span<const uint8_t>(data, size), "fuzz"));
        std::vector<std::string> letters;
        for (size_t k = 0; k < 4; ++k)
            letters.emplace_back(1, size > k ? static_cast<char>('a' + data[size - 1 - k] % 26) : "tacb"[k]);
        (void)vm::AIWordLookup::ExhustaveWordFinder(letters, &finder);
        letters.emplace_back(1, size > 4 ? static_cast<char>(data[size - 5]) : 'a');
        (void)vm::AIWordLookup::ExhustaveWordFinder(letters, &finder);
    } catch (const vm::WordIndexError&) {
    }
    return 0;
}
