// Arbitrary bytes as a dictionary word list: loading and checking words must never crash, and the
// list's sorted lookup takes exactly the entries a scan of the list finds.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "words/DictMaster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool hardcore = false;
    std::vector<uint8_t> bytes(data, data + size);
    hardcore = size % 2 == 1;
    vm::DictMaster dm(bytes, hardcore);
    dm.LoadDict(std::span<const uint8_t>(data, size));
    // Check the first entries, their upper-case forms, and the raw input as one word.
    for (size_t k = 0; k < dm.loadedDict().size() && k < 4; ++k) {
        std::string w = dm.loadedDict()[k];
        (void)dm.CheckWord(w);
        for (char& c : w)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        (void)dm.CheckWord(w);
    }
    (void)dm.CheckWord(std::string(reinterpret_cast<const char*>(data), size));
    const std::vector<std::string> entries = dm.loadedDict();
    auto listed = [&](const std::string& w) { return !w.empty() && std::find(entries.begin(), entries.end(), w) != entries.end(); };
    for (size_t k = 0; k < entries.size() && k < 8; ++k) {
        const std::string& w = entries[k];
        for (const std::string& probe : {w, w.substr(0, w.size() / 2), w + "a"})
            if (dm.Contains(probe) != listed(probe)) __builtin_trap();
    }
    return 0;
}
