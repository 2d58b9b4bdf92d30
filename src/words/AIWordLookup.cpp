#include "words/AIWordLookup.h"

#include <algorithm>
#include <filesystem>

#include "platform/Files.h"
#include "platform/Log.h"
#include "words/index/MemoryLibrary.h"
#include "words/index/WordIndexError.h"

namespace vm {

std::unique_ptr<VellumarkFinder> AIWordLookup::easyFinder;
std::unique_ptr<VellumarkFinder> AIWordLookup::medFinder;
std::unique_ptr<VellumarkFinder> AIWordLookup::finder;

namespace {

std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::unique_ptr<VellumarkFinder> Open(const char* name) {
#ifdef __ANDROID__
    std::filesystem::path path = Files::DataFolder() / name;
#else
    std::filesystem::path path = Files::AssetPath(name);
#endif
    if (path.empty()) {
        Log::Error(std::string("Word index ") + name + " is missing");
        return nullptr;
    }
    try {
        // Read whole: a computer turn walks thousands of nodes, and with the reader's 1000-node
        // cache most long searches waited on the file.
        return std::make_unique<VellumarkFinder>(std::make_unique<MemoryLibrary>(path));
    } catch (const WordIndexError& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

// Results kept compactly while searching: the filter needs the best count before it can decide.
struct Collected {
    std::vector<char16_t> letters;
    std::vector<char> wild;
    struct Word {
        std::size_t start;
        std::size_t length;
        int realCards;
    };
    std::vector<Word> words;

    // One per thread, emptied for each search: a turn's lists keep their room for the next.
    static Collected& Scratch() {
        thread_local Collected c;
        c.letters.clear();
        c.wild.clear();
        c.words.clear();
        return c;
    }

    void Add(std::span<const char16_t> word, std::span<const bool> wilds) {
        const std::size_t start = letters.size();
        letters.insert(letters.end(), word.begin(), word.end());
        int real = 0;
        for (bool w : wilds) {
            wild.push_back(w ? 1 : 0);
            real += w ? 0 : 1;
        }
        words.push_back({start, word.size(), real});
    }

    AIWordLookup::WordInfo Info(const Word& w) const {
        AIWordLookup::WordInfo info;
        info.letters.reserve(w.length);
        info.wild.reserve(w.length);
        for (std::size_t k = w.start; k < w.start + w.length; ++k) {
            const char16_t l = letters[k];
            if (l < 0x80)
                info.letters.emplace_back(1, static_cast<char>(l));
            else
                info.letters.push_back(ToUtf8(std::u16string_view(&letters[k], 1)));
            info.wild.push_back(wild[k] != 0);
        }
        return info;
    }
};

bool Search(const std::vector<std::string>& letters, const VellumarkFinder& f, Collected& out) {
    std::vector<AIWordLookup::SimpleCard> cards;
    cards.reserve(letters.size());
    for (const auto& l : letters) cards.emplace_back(LowerAscii(l));
    std::vector<const ICard*> refs;
    for (const auto& c : cards) refs.push_back(&c);
    try {
        // Which of two same-letter cards a word uses makes no difference here: both give one WordInfo.
        f.LookupDistinctNearBest(refs, [&](std::span<const char16_t> word, std::span<const bool> wild) { out.Add(word, wild); });
        return true;
    } catch (const WordIndexError& e) {
        Log::Error(std::string("Word search failed: ") + e.what());
        return false;
    }
}

}  // namespace

AIWordLookup::SimpleCard::SimpleCard(std::string_view letters_) : letters(ToUtf16(letters_)) {}

std::string AIWordLookup::SimpleCard::ToString() const { return ToUtf8(letters); }

AIWordLookup::AIWordLookup() { SetUp(); }

void AIWordLookup::SetUp() {
    if (finder) return;
    finder = Open(HardIndex);
    easyFinder = Open(EasyIndex);
    medFinder = Open(MedIndex);
}

VellumarkFinder* AIWordLookup::GetFinder(AIDiff d) {
    switch (d) {
        case AIDiff::Easy: return easyFinder.get();
        case AIDiff::Med: return medFinder.get();
        case AIDiff::Hard: return finder.get();
    }
    return nullptr;
}

std::vector<AIWordLookup::WordInfo> AIWordLookup::ExhustaveWordFinder(const std::vector<std::string>& letters,
                                                                       const VellumarkFinder* f) {
    std::vector<WordInfo> kept;
    if (!f) return kept;
    Collected& found = Collected::Scratch();
    if (!Search(letters, *f, found)) return kept;
    int max = 0;
    for (const auto& w : found.words) max = std::max(max, w.realCards);
    kept.reserve(static_cast<std::size_t>(
        std::count_if(found.words.begin(), found.words.end(), [max](const Collected::Word& w) { return w.realCards >= max - 1; })));
    for (const auto& w : found.words)
        if (w.realCards >= max - 1) kept.push_back(found.Info(w));
    return kept;
}

std::optional<AIWordLookup::WordInfo> AIWordLookup::WordFinder(const std::vector<std::string>& letters) {
    SetUp();
    if (!finder) return std::nullopt;
    Collected& found = Collected::Scratch();
    if (!Search(letters, *finder, found) || found.words.empty()) return std::nullopt;
    const Collected::Word* best = &found.words.front();
    for (const auto& w : found.words)
        if (w.realCards > best->realCards) best = &w;
    return found.Info(*best);
}

std::string AIWordLookup::HintLogLine(const WordInfo& word) {
    std::string text = "I Cheated and Used a Computer to find the Word: ";
    for (std::size_t k = 0; k < word.letters.size(); ++k) {
        if (k < word.wild.size() && word.wild[k]) text += "(Wild)";
        text += word.letters[k];
    }
    return text;
}

}  // namespace vm
