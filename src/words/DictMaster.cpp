#include "words/DictMaster.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/Files.h"
#include "platform/Log.h"
#include "words/HardCoreTextFlash.h"

namespace vm {


namespace {

// Lower-cases ASCII and Latin-1 capitals. Returns the word as one byte per character when every
// character is below 256 (the only words the list can hold), and whether that was possible.
bool ToListForm(std::string_view utf8, std::string& lower, std::string& latin1) {
    bool fits = true;
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char c0 = static_cast<unsigned char>(utf8[i]);
        char32_t cp;
        std::size_t len = 1;
        if (c0 < 0x80) cp = c0;
        else if ((c0 & 0xE0) == 0xC0 && i + 1 < utf8.size() && (utf8[i + 1] & 0xC0) == 0x80) {
            cp = ((c0 & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            len = 2;
        } else {
            cp = 0x100;  // anything else cannot be in the list; keep the bytes for the log
        }
        if ((cp >= 'A' && cp <= 'Z') || (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)) cp += 0x20;
        if (cp < 0x100) {
            latin1.push_back(static_cast<char>(cp));
            if (cp < 0x80) {
                lower.push_back(static_cast<char>(cp));
            } else {
                lower.push_back(static_cast<char>(0xC0 | (cp >> 6)));
                lower.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
            }
        } else {
            fits = false;
            lower.append(utf8.substr(i, len));
        }
        i += len;
    }
    return fits;
}

}  // namespace

DictMaster::DictMaster(std::vector<uint8_t> dict_, const bool& hardcoreEnabled_, HardCoreTextFlash* flash)
    : dict(std::move(dict_)), hardCoreTextFlash(flash), hardcoreEnabled(hardcoreEnabled_) {
    instnace = this;
    LoadDict();
}

DictMaster::DictMaster(std::shared_ptr<const WordList> list, const bool& hardcoreEnabled_, HardCoreTextFlash* flash)
    : hardCoreTextFlash(flash), hardcoreEnabled(hardcoreEnabled_), list_(std::move(list)) {
    instnace = this;
    if (!list_) list_ = std::make_shared<const WordList>();
}

std::shared_ptr<const DictMaster::WordList> DictMaster::Asset(const std::string& name) {
    // Known by where the asset is found and its size and time, so that another asset folder or a
    // rebuilt list is read afresh.
    const std::filesystem::path path = Files::AssetPath(name);
    std::error_code ec;
    const auto size = path.empty() ? 0 : std::filesystem::file_size(path, ec);
    const auto time = path.empty() || ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(path, ec);
    const std::string key = path.string() + '\n' + std::to_string(size) + '\n' + std::to_string(time.time_since_epoch().count());
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const WordList>> lists;
    if (!path.empty() && !ec) {
        std::lock_guard lock(mutex);
        if (auto it = lists.find(key); it != lists.end()) return it->second;
    }
    auto bytes = Files::ReadAsset(name);
    if (!bytes) {
        Log::Error("Dictionary word list missing: " + name + "; every word will be refused");
        return nullptr;
    }
    auto list = Parse(*bytes);
    std::lock_guard lock(mutex);
    if (lists.size() >= 4) lists.clear();  // test folders come and go
    lists.emplace(key, list);
    return list;
}

DictMaster::~DictMaster() {
    if (instnace == this) instnace = nullptr;
}

void DictMaster::LoadDict() { LoadDict(std::span<const uint8_t>(dict)); }

std::shared_ptr<const DictMaster::WordList> DictMaster::Parse(std::span<const uint8_t> asset) {
    // The lists parsed so far in this process, with the bytes they came from (the main list and
    // the tutorial's, in practice).
    struct Entry {
        std::vector<uint8_t> bytes;
        std::shared_ptr<const WordList> list;
    };
    static std::mutex mutex;
    static std::vector<Entry> parsed;
    {
        std::lock_guard lock(mutex);
        for (const Entry& e : parsed)
            if (e.bytes.size() == asset.size() && std::equal(e.bytes.begin(), e.bytes.end(), asset.begin())) return e.list;
    }
    auto list = std::make_shared<WordList>();
    std::string current;
    for (uint8_t b : asset) {
        if (b == ',') {
            list->entries.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(static_cast<char>(b));
        }
    }
    list->lookup.reserve(list->entries.size());
    for (const auto& w : list->entries)
        if (!w.empty()) list->lookup.insert(w);
    std::lock_guard lock(mutex);
    if (parsed.size() >= 4) parsed.erase(parsed.begin());  // test lists come and go
    parsed.push_back({std::vector<uint8_t>(asset.begin(), asset.end()), list});
    return list;
}

void DictMaster::LoadDict(std::span<const uint8_t> asset) { list_ = Parse(asset); }

bool DictMaster::CheckWord(std::string s) {
    Log::Info("Checking word: " + s);
    std::string lower, latin1;
    bool fits = ToListForm(s, lower, latin1);
    if (hardcoreEnabled && std::find(hardcoreWords.begin(), hardcoreWords.end(), lower) != hardcoreWords.end()) {
        if (hardCoreTextFlash) hardCoreTextFlash->Show();
        lastRefusal = Refusal::AlreadyPlayed;
        return false;
    }
    if (fits && list_->lookup.contains(latin1)) {
        Log::Info("Word: " + lower + " Approved");
        if (hardcoreEnabled) hardcoreWords.push_back(lower);
        lastRefusal = Refusal::None;
        return true;
    }
    Log::Info("Word: " + lower + " Denied");
    lastRefusal = Refusal::NotInDictionary;
    return false;
}

}  // namespace vm
