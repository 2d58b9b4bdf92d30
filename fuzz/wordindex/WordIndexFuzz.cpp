// Arbitrary bytes as a word index file: opening it, membership tests and a small word search must
// end normally or with WordIndexError, never crash or hang.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "words/AIWordLookup.h"
#include "words/VellumarkFinder.h"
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
        // Letters taken from the input, so the search follows links the data makes.
        std::string a(1, size > 0 ? static_cast<char>(data[0]) : 'a');
        std::string b(1, size > 1 ? static_cast<char>(data[size - 1]) : 't');
        vm::VellumarkFinder finder(std::move(cache));
        vm::AIWordLookup::SimpleCard ca(a), cb(b);
        const vm::ICard* cards[] = {&ca, &cb};
        size_t found = 0;
        finder.Lookup(cards, [&](std::span<const vm::CardUse>) { ++found; });
        (void)vm::AIWordLookup::ExhustaveWordFinder({a, b}, &finder);
    } catch (const vm::WordIndexError&) {
    }
    return 0;
}
