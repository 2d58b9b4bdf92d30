#pragma once

#include "platform/PartName.h"
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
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
    // Whether CheckWord would take the word now, without logging or recording it.
    bool Takes(std::string_view s) const;
    // Why the last check refused its word, so the table can tell the player.
    enum class Refusal { None, NotInDictionary, AlreadyPlayed, NotFamilyFriendly };
    Refusal lastRefusal = Refusal::None;
    // Whether the list holds the word as written, without logging or the hardcore rule.
    bool Contains(std::string_view word) const { return list_ && list_->Contains(word); }

    std::vector<uint8_t> dict;
    // Entries in asset order; each byte is one character (Latin-1), as the asset stores them.
    // Made on request: the table itself only ever looks words up.
    std::vector<std::string> loadedDict() const { return list_->Entries(); }
    // Lower-case words accepted so far in this game while the hardcore rule is on.
    std::vector<std::string> hardcoreWords;
    HardCoreTextFlash* hardCoreTextFlash;

    // A word list, as views into the asset's bytes (the main list's file is mapped, not copied),
    // looked up through the starts of its non-empty entries sorted by their words. It never
    // changes once made, so every table of the process shares the one made from the same bytes.
    class WordList {
    public:
        WordList() = default;
        // Over `bytes`, which `owner` keeps alive (null: the list copies them).
        WordList(std::span<const uint8_t> bytes, std::shared_ptr<const void> owner);
        WordList(const WordList&) = delete;
        WordList& operator=(const WordList&) = delete;
        bool Contains(std::string_view word) const;
        std::vector<std::string> Entries() const;
        size_t size() const { return entries_; }

    private:
        std::string_view At(uint32_t start) const;
        std::shared_ptr<const void> owner_;
        std::vector<uint8_t> copy_;
        std::span<const uint8_t> bytes_;  // up to and with the last comma
        std::vector<uint32_t> sorted_;    // starts of the non-empty entries, by their words
        size_t entries_ = 0;
    };
    static std::shared_ptr<const WordList> Parse(std::span<const uint8_t> asset);
    // The list of a word-list asset, mapped once per process; null (logged) when the asset cannot
    // be read. Every table of the process shares it, with no file read each.
    static std::shared_ptr<const WordList> Asset(const std::string& name);
    // A table's check over a list made already (see Asset); `list` null checks against no words.
    DictMaster(std::shared_ptr<const WordList> list, const bool& hardcoreEnabled, HardCoreTextFlash* hardCoreTextFlash = nullptr);
    // Words refused even though the list holds them ("Family-friendly words"); null refuses none.
    void SetBlocklist(std::shared_ptr<const WordList> blocked) { blocked_ = std::move(blocked); }

private:
    const bool& hardcoreEnabled;
    std::shared_ptr<const WordList> list_;
    std::shared_ptr<const WordList> blocked_;
};

}  // namespace vm

template <>
struct vm::PartNameOf<vm::DictMaster> {
    static vm::DictMaster*& Slot() { return vm::DictMaster::instnace; }
};
