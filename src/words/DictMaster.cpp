/*
 * Turns a comma-separated word asset into a sorted index of byte offsets and checks submitted
 * words against it. ToListForm gives a word two forms: one byte per character for the lookup, and
 * lower-case UTF-8 for the log and the played words. CheckWord tests for a repeat, then the
 * blocklist, then the list, and records the outcome; Takes answers the same question without side
 * effects. A WordList does not change once built, so Asset and Parse keep them in process-wide
 * caches under a mutex and tables share them by shared_ptr.
 */
#include "words/DictMaster.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <filesystem>
#include <map>
#include <mutex>
#include <utility>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/MappedFile.h"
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
            // For example the bytes C3 89 give 0xC9, which becomes 0xE9 below: latin1 gets the
            // single byte E9, and lower gets C3 A9.
            cp = ((c0 & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            len = 2;
        } else {
            // The value fails the test for one byte below, and len stays 1, so a longer sequence
            // passes through byte by byte unchanged.
            cp = 0x100;  // anything else cannot be in the list; keep the bytes for the log
        }
        // In Latin-1 the small letter is 0x20 above its capital. 0xD7 is the multiplication sign,
        // and 0xDF has no capital 0x20 below it, so both stay as they are.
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

// The rule is held by reference, so the caller's flag must outlive this object.
DictMaster::DictMaster(std::vector<uint8_t> dict_, const bool& hardcoreEnabled_, HardCoreTextFlash* flash)
    : dict(std::move(dict_)), hardCoreTextFlash(flash), hardcoreEnabled(hardcoreEnabled_) {
    LoadDict();
}

DictMaster::DictMaster(std::shared_ptr<const WordList> list, const bool& hardcoreEnabled_, HardCoreTextFlash* flash)
    : hardCoreTextFlash(flash), hardcoreEnabled(hardcoreEnabled_), list_(std::move(list)) {
    // CheckWord uses list_ without a null test, so a failed Asset is replaced by an empty list
    // that refuses every word.
    if (!list_) list_ = std::make_shared<const WordList>();
}

std::shared_ptr<const DictMaster::WordList> DictMaster::Asset(const std::string& name) {
    // Known by where the asset is found and its size and time, so that another asset folder or a
    // rebuilt list is read afresh. Never freed: the lists live as long as the process, and the
    // system drops a mapping faster than a destructor would.
    const std::filesystem::path path = Files::AssetPath(name);
    std::error_code ec;
    const auto size = path.empty() ? 0 : std::filesystem::file_size(path, ec);
    const auto time = path.empty() || ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(path, ec);
    // The line breaks keep the parts apart: without them size 1 with time 23 would read the same
    // as size 12 with time 3.
    const std::string key = path.string() + '\n' + std::to_string(size) + '\n' + std::to_string(static_cast<long long>(time.time_since_epoch().count()));
    static std::mutex& mutex = *new std::mutex;
    static auto& lists = *new std::map<std::string, std::shared_ptr<const WordList>>;
    // When size or time cannot be read, the cache is skipped and the attempt to open the file
    // decides the outcome.
    if (!path.empty() && !ec) {
        std::lock_guard lock(mutex);
        if (auto it = lists.find(key); it != lists.end()) return it->second;
    }
    if (path.empty()) {
        Log::Error("Dictionary word list missing: " + name + "; every word will be refused");
        return nullptr;
    }
    std::string why;
    auto file = MappedFile::Open(path, &why);
    // Word starts are stored as 32-bit offsets, so a larger file could not be indexed.
    if (file && file->bytes().size() > std::numeric_limits<uint32_t>::max()) why = path.string() + ": larger than 4 GB";
    if (!file || !why.empty()) {
        Log::Error("Dictionary word list cannot be read: " + why + "; every word will be refused");
        return nullptr;
    }
    // The mapping is passed as owner too, which keeps the viewed bytes alive as long as the list.
    auto list = std::make_shared<const WordList>(file->bytes(), file);
    std::lock_guard lock(mutex);
    // This drops just the cache's references; tables holding one of these lists keep it alive.
    if (lists.size() >= 4) lists.clear();  // test folders come and go
    lists.emplace(key, list);
    return list;
}

DictMaster::~DictMaster() {
}

void DictMaster::LoadDict() { LoadDict(std::span<const uint8_t>(dict)); }

DictMaster::WordList::WordList(std::span<const uint8_t> bytes, std::shared_ptr<const void> owner)
    : owner_(std::move(owner)) {
    // Without an owner the caller's buffer may go away, so the views must point into copy_ from
    // here on.
    if (!owner_) {
        copy_.assign(bytes.begin(), bytes.end());
        bytes = copy_;
    }
    // Bytes after the last comma form no word.
    size_t end = bytes.size();
    while (end > 0 && bytes[end - 1] != ',') --end;
    // Ending on a comma is what lets the memchr calls here and in At find one without a null test.
    // "cat,dog" is cut to "cat,", and bytes with no comma give an empty list.
    bytes_ = bytes.first(end);
    const uint8_t* base = bytes_.data();
    sorted_.reserve(end / 8);
    bool inOrder = true;
    std::string_view previous;
    for (size_t at = 0; at < end;) {
        const auto* comma = static_cast<const uint8_t*>(std::memchr(base + at, ',', end - at));
        const size_t stop = static_cast<size_t>(comma - base);
        ++entries_;
        // Empty entries are counted but get no start: "cat,,dog," gives entries_ 3 and starts 0
        // and 5.
        if (stop > at) {
            const std::string_view word(reinterpret_cast<const char*>(base + at), stop - at);
            // Equal neighbours count as in order, so duplicates stay in the index, where they do
            // not disturb the binary search.
            if (!sorted_.empty() && word < previous) inOrder = false;
            previous = word;
            sorted_.push_back(static_cast<uint32_t>(at));
        }
        at = stop + 1;
    }
    // The built lists come in order already; any other is sorted once here.
    if (!inOrder) std::sort(sorted_.begin(), sorted_.end(), [this](uint32_t a, uint32_t b) { return At(a) < At(b); });
}

std::string_view DictMaster::WordList::At(uint32_t start) const {
    const auto* p = bytes_.data() + start;
    const auto* comma = static_cast<const uint8_t*>(std::memchr(p, ',', bytes_.size() - start));
    return {reinterpret_cast<const char*>(p), static_cast<size_t>(comma - p)};
}

bool DictMaster::WordList::Contains(std::string_view word) const {
    if (word.empty()) return false;
    // The search relies on the same byte-wise order that the constructor checked or sorted by.
    auto it = std::lower_bound(sorted_.begin(), sorted_.end(), word,
                               [this](uint32_t start, std::string_view w) { return At(start) < w; });
    return it != sorted_.end() && At(*it) == word;
}

std::vector<std::string> DictMaster::WordList::Entries() const {
    std::vector<std::string> out;
    out.reserve(entries_);
    std::string current;
    for (uint8_t b : bytes_) {
        // The exchange hands over the word and leaves current empty for the next; two commas in a
        // row therefore give an empty string.
        if (b == ',') out.push_back(std::exchange(current, {}));
        else current.push_back(static_cast<char>(b));
    }
    return out;
}

std::shared_ptr<const DictMaster::WordList> DictMaster::Parse(std::span<const uint8_t> asset) {
    // The lists made so far in this process from bytes, with those bytes (the tutorial's list,
    // in practice); kept to the end of the process, like the mapped ones.
    struct Entry {
        std::vector<uint8_t> bytes;
        std::shared_ptr<const WordList> list;
    };
    static std::mutex& mutex = *new std::mutex;
    static auto& parsed = *new std::vector<Entry>;
    {
        // The lock covers the lookup but not the parsing, so a long parse does not hold up other
        // threads.
        std::lock_guard lock(mutex);
        for (const Entry& e : parsed)
            if (e.bytes.size() == asset.size() && std::equal(e.bytes.begin(), e.bytes.end(), asset.begin())) return e.list;
    }
    if (asset.size() > std::numeric_limits<uint32_t>::max()) {
        Log::Error("Dictionary word list larger than 4 GB; every word will be refused");
        return std::make_shared<const WordList>();
    }
    auto list = std::make_shared<const WordList>(asset, nullptr);
    std::lock_guard lock(mutex);
    // The oldest entry goes first, and tables still using its list are unaffected.
    if (parsed.size() >= 4) parsed.erase(parsed.begin());  // test lists come and go
    parsed.push_back({std::vector<uint8_t>(asset.begin(), asset.end()), list});
    return list;
}

void DictMaster::LoadDict(std::span<const uint8_t> asset) { list_ = Parse(asset); }

bool DictMaster::Takes(std::string_view s) const {
    std::string lower, latin1;
    const bool fits = ToListForm(s, lower, latin1);
    // Compared in the same lower-case UTF-8 form that CheckWord stores, so a change of case does
    // not get a repeat through.
    if (hardcoreEnabled && std::find(hardcoreWords.begin(), hardcoreWords.end(), lower) != hardcoreWords.end()) return false;
    return fits && list_ && list_->Contains(latin1) && !(blocked_ && blocked_->Contains(latin1));
}

bool DictMaster::CheckWord(std::string s) {
    Log::Info("Checking word: " + s);
    std::string lower, latin1;
    bool fits = ToListForm(s, lower, latin1);
    if (hardcoreEnabled && std::find(hardcoreWords.begin(), hardcoreWords.end(), lower) != hardcoreWords.end()) {
        if (hardCoreTextFlash) hardCoreTextFlash->Show();
        lastRefusal = Refusal::AlreadyPlayed;
        return false;
    }
    // The list is asked first, so a blocked word that the list does not hold is reported as
    // NotInDictionary instead.
    if (fits && list_->Contains(latin1) && blocked_ && blocked_->Contains(latin1)) {
        Log::Info("Word: " + lower + " Denied (family-friendly words)");
        lastRefusal = Refusal::NotFamilyFriendly;
        return false;
    }
    if (fits && list_->Contains(latin1)) {
        Log::Info("Word: " + lower + " Approved");
        // Recorded on acceptance alone, so a refused word does not count as played.
        if (hardcoreEnabled) hardcoreWords.push_back(lower);
        lastRefusal = Refusal::None;
        return true;
    }
    Log::Info("Word: " + lower + " Denied");
    lastRefusal = Refusal::NotInDictionary;
    return false;
}

}  // namespace vm
