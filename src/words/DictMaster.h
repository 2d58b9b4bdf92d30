#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vm {

class HardCoreTextFlash;

// Decides whether a word a human seat submits is a real word; under the hardcore rule it also
// refuses words already played in this game. One per table, reachable through `instnace`.
class DictMaster {
public:
    // `dict`: the word-list asset, raw bytes, each word followed by a comma.
    // `hardcoreEnabled`: the table's hardcore rule, read at every check (fixed for a game).
    DictMaster(std::vector<uint8_t> dict, const bool& hardcoreEnabled, HardCoreTextFlash* hardCoreTextFlash = nullptr);
    ~DictMaster();
    DictMaster(const DictMaster&) = delete;
    DictMaster& operator=(const DictMaster&) = delete;

    static inline thread_local DictMaster* instnace = nullptr;

    void LoadDict();
    // Replaces the list (the tutorial's own words).
    void LoadDict(std::span<const uint8_t> asset);
    // Logs the check, lower-cases, applies the hardcore rule, then looks the word up.
    bool CheckWord(std::string s);
    // Why the last check refused its word, so the table can tell the player.
    enum class Refusal { None, NotInDictionary, AlreadyPlayed };
    Refusal lastRefusal = Refusal::None;
    // Whether the list holds the word as written, without logging or the hardcore rule.
    bool Contains(std::string_view word) const { return list_ && list_->lookup.count(word) > 0; }

    std::vector<uint8_t> dict;
    // Entries in asset order; each byte is one character (Latin-1), as the asset stores them.
    const std::vector<std::string>& loadedDict() const { return list_->entries; }
    // Lower-case words accepted so far in this game while the hardcore rule is on.
    std::vector<std::string> hardcoreWords;
    HardCoreTextFlash* hardCoreTextFlash;

    // A parsed word list. It never changes once made, so every table of the process shares the
    // one made from the same bytes (the main list takes tens of milliseconds to parse).
    struct WordList {
        std::vector<std::string> entries;
        // The non-empty entries, for exact matching; views into entries.
        std::unordered_set<std::string_view> lookup;
    };
    static std::shared_ptr<const WordList> Parse(std::span<const uint8_t> asset);
    // The parsed list of a word-list asset, read and parsed once per process; null (logged) when
    // the asset cannot be read. Every table of the process shares it, with no file read each.
    static std::shared_ptr<const WordList> Asset(const std::string& name);
    // A table's check over a list parsed already (see Asset); `list` null checks against no words.
    DictMaster(std::shared_ptr<const WordList> list, const bool& hardcoreEnabled, HardCoreTextFlash* hardCoreTextFlash = nullptr);

private:
    const bool& hardcoreEnabled;
    std::shared_ptr<const WordList> list_;
};

}  // namespace vm
