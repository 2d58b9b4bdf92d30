#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/AIDiff.h"
#include "words/ICard.h"
#include "words/VellumarkFinder.h"

namespace vm {

// The computer seats' word search: one finder per difficulty, opened once per process.
class AIWordLookup {
public:
    // A card made of a letter string, for searching plain letters.
    class SimpleCard final : public ICard {
    public:
        explicit SimpleCard(std::string_view letters);
        const std::u16string& Letters() const override { return letters; }
        std::string ToString() const;

    private:
        std::u16string letters;
    };

    // One candidate word: per position the lower-case letter and whether a card is turned wild for it.
    struct WordInfo {
        std::vector<std::string> letters;
        std::vector<bool> wild;
        bool operator==(const WordInfo&) const = default;
    };

    // Candidate words kept flat: every word's letters in one buffer and its wild flags in another.
    // A seat keeps one from turn to turn, so a turn's candidates allocate nothing once the buffers
    // have grown.
    struct WordList {
        struct Word {
            std::size_t start;  // in letters and wild
            std::size_t length;
            int realCards;
        };
        std::vector<char16_t> letters;
        std::vector<char> wild;  // 1 at a wild position
        std::vector<Word> words;

        void Clear();
        void Add(std::span<const char16_t> word, std::span<const bool> wilds);
        std::size_t size() const { return words.size(); }
        bool empty() const { return words.empty(); }
        std::span<const char16_t> Letters(std::size_t i) const { return {letters.data() + words[i].start, words[i].length}; }
        std::span<const char> Wild(std::size_t i) const { return {wild.data() + words[i].start, words[i].length}; }
        // One position's letter as a WordInfo holds it.
        static std::string Letter(char16_t l);
        WordInfo Info(std::size_t i) const;
    };

    // Opens the three indexes unless that has happened already in this process.
    AIWordLookup();
    static void SetUp();

    // Null when that index could not be opened (the error is logged).
    static VellumarkFinder* GetFinder(AIDiff d);

    // Every word the letters can spell in f, keeping only words with at most one real card fewer
    // than the best, each spelling once (two same-letter cards give one entry, where it comes
    // first). Empty when f is null or its index fails mid-search (logged).
    static std::vector<WordInfo> ExhustaveWordFinder(const std::vector<std::string>& letters, const VellumarkFinder* f);
    // The same words, in the same order, into `out` (emptied first).
    static void ExhustaveWordFinder(const std::vector<std::string>& letters, const VellumarkFinder* f, WordList& out);
    // The hint: the first word with the most real cards in the Hard index.
    static std::optional<WordInfo> WordFinder(const std::vector<std::string>& letters);
    // "I Cheated and Used a Computer to find the Word: " and the word, wild positions marked "(Wild)".
    static std::string HintLogLine(const WordInfo& word);

    // Index files, relative to the assets folder (or the data folder on Android).
    static constexpr const char* HardIndex = "words.random.index";
    static constexpr const char* MedIndex = "wordsMed.random.index";
    static constexpr const char* EasyIndex = "wordsEasy.random.index";

    static std::unique_ptr<VellumarkFinder> easyFinder;
    static std::unique_ptr<VellumarkFinder> medFinder;
    static std::unique_ptr<VellumarkFinder> finder;
};

}  // namespace vm
