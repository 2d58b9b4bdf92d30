/*
 * Turns a hand's letters into candidate words. The letters are lower-cased and wrapped as
 * SimpleCards, a finder walks its index with them, and each result lands in a flat WordList, which
 * the callers trim to the near-best words or reduce to one hint. The finders are static and shared
 * by all threads, while the scratch list belongs to one thread. SetUp has to run before GetFinder
 * can return anything but null.
 */
#include "words/AIWordLookup.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "platform/Files.h"
#include "platform/Log.h"
#include "words/index/MemoryLibrary.h"
#include "words/index/WordIndexError.h"

namespace vm {

std::unique_ptr<VellumarkFinder> AIWordLookup::easyFinder;
std::unique_ptr<VellumarkFinder> AIWordLookup::medFinder;
std::unique_ptr<VellumarkFinder> AIWordLookup::finder;

namespace {

// Bytes from 0x80 up pass unchanged, so multi-byte UTF-8 letters stay whole.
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
    // On Android the joined path is never empty, so this test matters only elsewhere.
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

// The lists behind the callers that want WordInfo records: one per thread, emptied for each
// search, so they keep their room for the next.
AIWordLookup::WordList& Scratch() {
    // The next call on this thread empties the same list, so results must be copied out before
    // then.
    thread_local AIWordLookup::WordList list;
    list.Clear();
    return list;
}

// On failure `out` keeps the words added before the error; the caller must discard them.
bool Search(const std::vector<std::string>& letters, const VellumarkFinder& f, AIWordLookup::WordList& out) {
    std::vector<AIWordLookup::SimpleCard> cards;
    cards.reserve(letters.size());
    for (const auto& l : letters) cards.emplace_back(LowerAscii(l));
    // Holds pointers into `cards`, which must not grow from here on.
    std::vector<const ICard*> refs;
    for (const auto& c : cards) refs.push_back(&c);
    // The callback's parameter types select the overload that reports letters and wild flags
    // instead of CardUse.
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

void AIWordLookup::WordList::Clear() {
    letters.clear();
    wild.clear();
    words.clear();
}

// Both spans must have the same length, since one start index serves both buffers. With empty
// buffers, "cat" with a wild 'a' is stored as start 0, length 3, realCards 2, and the next word
// starts at 3.
void AIWordLookup::WordList::Add(std::span<const char16_t> word, std::span<const bool> wilds) {
    const std::size_t start = letters.size();
    letters.insert(letters.end(), word.begin(), word.end());
    int real = 0;
    for (bool w : wilds) {
        wild.push_back(w ? 1 : 0);
        real += w ? 0 : 1;
    }
    words.push_back({start, word.size(), real});
}

std::string AIWordLookup::WordList::Letter(char16_t l) {
    if (l < 0x80) return std::string(1, static_cast<char>(l));
    return ToUtf8(std::u16string_view(&l, 1));
}

AIWordLookup::WordInfo AIWordLookup::WordList::Info(std::size_t i) const {
    const Word& w = words[i];
    WordInfo info;
    info.letters.reserve(w.length);
    info.wild.reserve(w.length);
    for (std::size_t k = w.start; k < w.start + w.length; ++k) {
        info.letters.push_back(Letter(letters[k]));
        info.wild.push_back(wild[k] != 0);
    }
    return info;
}

AIWordLookup::SimpleCard::SimpleCard(std::string_view letters_) : letters(ToUtf16(letters_)) {}

std::string AIWordLookup::SimpleCard::ToString() const { return ToUtf8(letters); }

AIWordLookup::AIWordLookup() { SetUp(); }

void AIWordLookup::SetUp() {
    // Tables on two threads may both be the first: one opens the indexes, the other waits for them.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    // The Hard finder stands for all three: once it is open, an Easy or Med finder that failed
    // stays null.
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
    // Reached only by a number outside the enum.
    return nullptr;
}

void AIWordLookup::ExhustaveWordFinder(const std::vector<std::string>& letters, const VellumarkFinder* f, WordList& out) {
    out.Clear();
    if (!f) return;
    if (!Search(letters, *f, out)) {
        out.Clear();
        return;
    }
    // The search raises its best as it goes, so words emitted early can lie too far below the
    // final one. With a best of 5 real cards, words with 5 and 4 stay and those with 3 go.
    int max = 0;
    for (const auto& w : out.words) max = std::max(max, w.realCards);
    // The dropped words' letters stay in the buffers unread.
    std::erase_if(out.words, [max](const WordList::Word& w) { return w.realCards < max - 1; });
}

std::vector<AIWordLookup::WordInfo> AIWordLookup::ExhustaveWordFinder(const std::vector<std::string>& letters,
                                                                       const VellumarkFinder* f) {
    WordList& found = Scratch();
    ExhustaveWordFinder(letters, f, found);
    std::vector<WordInfo> kept;
    kept.reserve(found.size());
    for (std::size_t i = 0; i < found.size(); ++i) kept.push_back(found.Info(i));
    return kept;
}

std::optional<AIWordLookup::WordInfo> AIWordLookup::WordFinder(const std::vector<std::string>& letters) {
    SetUp();
    if (!finder) return std::nullopt;
    WordList& found = Scratch();
    if (!Search(letters, *finder, found) || found.empty()) return std::nullopt;
    // The strict comparison keeps the earliest of equals: counts 3, 4, 4 pick index 1.
    std::size_t best = 0;
    for (std::size_t i = 0; i < found.size(); ++i)
        if (found.words[i].realCards > found.words[best].realCards) best = i;
    return found.Info(best);
}

std::string AIWordLookup::HintLogLine(const WordInfo& word) {
    std::string text = "I Cheated and Used a Computer to find the Word: ";
    for (std::size_t k = 0; k < word.letters.size(); ++k) {
        // A wild list shorter than the letters counts as real cards for the rest. "cat" with a
        // wild 'a' reads "c(Wild)at".
        if (k < word.wild.size() && word.wild[k]) text += "(Wild)";
        text += word.letters[k];
    }
    return text;
}

}  // namespace vm
