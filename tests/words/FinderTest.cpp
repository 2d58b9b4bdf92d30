#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "TempDir.h"
#include "platform/Files.h"
#include "words/AIWordLookup.h"
#include "words/VellumarkFinder.h"
#include "words/index/MemoryLibrary.h"
#include "words/index/NodeCache.h"
#include "words/index/RandomLibraryBuilder.h"
#include "words/index/WordFinder.h"
#include "words/index/WordIndexError.h"
#include "platform/Log.h"

using namespace vm;
using SimpleCard = AIWordLookup::SimpleCard;
using WordInfo = AIWordLookup::WordInfo;

namespace {

// The two ways a finder reads an index: through the reader's cache, or held whole in memory.
enum class Reader { Cache, Memory };
constexpr Reader kReaders[] = {Reader::Cache, Reader::Memory};
const char* Name(Reader r) { return r == Reader::Cache ? "cache" : "memory"; }

std::unique_ptr<VellumarkFinder> Open(const std::filesystem::path& index, Reader r) {
    if (r == Reader::Memory) return std::make_unique<VellumarkFinder>(std::make_unique<MemoryLibrary>(index));
    return std::make_unique<VellumarkFinder>(std::make_unique<NodeCache>(index));
}

std::unique_ptr<VellumarkFinder> FinderFor(const TempDir& dir, const std::string& list, Reader r = Reader::Cache) {
    auto words = dir.Write("list.txt", list);
    std::ostringstream out;
    RandomLibraryBuilder(out).Build(words, dir.path / "list.index");
    return Open(dir.path / "list.index", r);
}

std::vector<std::string> Texts(const std::vector<std::vector<CardUse>>& found, const std::vector<const ICard*>& cards) {
    std::vector<std::string> out;
    for (const auto& word : found) {
        std::string t;
        for (const CardUse& u : word) {
            if (!t.empty()) t += " ";
            if (u.Card) t += u.ToString() + std::to_string(std::find(cards.begin(), cards.end(), u.Card) - cards.begin());
            else t += u.ToString();
        }
        out.push_back(t);
    }
    return out;
}

WordInfo Info(std::vector<std::string> letters, std::vector<bool> wild) { return WordInfo{std::move(letters), std::move(wild)}; }

// An independent statement of the search over a set of words: at each position the possible
// letters ascending, for each the unused cards by index, then a wild; a word after its extensions.
struct Reference {
    std::set<std::string> words;
    std::set<std::string> prefixes;
    explicit Reference(const std::vector<std::string>& list) {
        for (const auto& w : list) {
            words.insert(w);
            for (std::size_t k = 0; k <= w.size(); ++k) prefixes.insert(w.substr(0, k));
        }
    }
    // Result text: letter per position, upper case for a wild, with card index for real cards.
    void Run(const std::vector<char>& cards, std::vector<bool>& used, std::string& word, std::string& text, int wilds,
             std::vector<std::string>& out) const {
        int n = static_cast<int>(cards.size()), p = static_cast<int>(word.size());
        if (wilds < n - p) {
            for (char l = 'a'; l <= 'z'; ++l) {
                std::string next = word + l;
                if (!prefixes.contains(next)) continue;
                for (int i = 0; i < n; ++i) {
                    if (used[static_cast<std::size_t>(i)] || cards[static_cast<std::size_t>(i)] != l) continue;
                    used[static_cast<std::size_t>(i)] = true;
                    std::string t = text + l + std::to_string(i) + " ";
                    Run(cards, used, next, t, wilds, out);
                    used[static_cast<std::size_t>(i)] = false;
                }
                std::string t = text + static_cast<char>(l - 'a' + 'A') + " ";
                Run(cards, used, next, t, wilds + 1, out);
            }
        }
        if (words.contains(word)) out.push_back(text);
    }
};

std::vector<std::string> FinderTexts(const VellumarkFinder& f, const std::vector<char>& letters) {
    std::vector<SimpleCard> cards;
    for (char c : letters) cards.emplace_back(std::string(1, c));
    std::vector<const ICard*> refs;
    for (auto& c : cards) refs.push_back(&c);
    std::vector<std::string> out;
    f.Lookup(refs, [&](std::span<const CardUse> word) {
        std::string t;
        for (const CardUse& u : word) {
            if (u.Card) t += static_cast<char>(u.Card->Letters()[0]) + std::to_string(std::find(refs.begin(), refs.end(), u.Card) - refs.begin()) + " ";
            else t += static_cast<char>(u.Wild - 'a' + 'A') + std::string(" ");
        }
        out.push_back(t);
    });
    return out;
}

}  // namespace

TEST(VellumarkFinder, OrderOfTheATExample) {
    TempDir dir;
    auto f = FinderFor(dir, "a\nat\n");
    SimpleCard a("a"), t("t");
    std::vector<const ICard*> cards{&a, &t};
    EXPECT_EQ(Texts(f->Lookup(cards), cards), (std::vector<std::string>{"a0 t1", "a0 Wild(t)", "a0", "Wild(a)"}));

    std::vector<WordInfo> kept = AIWordLookup::ExhustaveWordFinder({"a", "t"}, f.get());
    EXPECT_EQ(kept, (std::vector<WordInfo>{Info({"a", "t"}, {false, false}), Info({"a", "t"}, {false, true}),
                                           Info({"a"}, {false})}));
}

TEST(VellumarkFinder, SameLetterCardsGiveSeparateResults) {
    TempDir dir;
    auto f = FinderFor(dir, "a\n");
    SimpleCard a1("a"), a2("a");
    std::vector<const ICard*> cards{&a1, &a2};
    EXPECT_EQ(Texts(f->Lookup(cards), cards), (std::vector<std::string>{"a0", "a1", "Wild(a)"}));
    // The computer's list holds each spelling once: "a0" and "a1" are the same word to it.
    auto kept = AIWordLookup::ExhustaveWordFinder({"A", "a"}, f.get());
    EXPECT_EQ(kept, (std::vector<WordInfo>{Info({"a"}, {false}), Info({"a"}, {true})}));
}

TEST(VellumarkFinder, MultiLetterCardsAndNoResults) {
    TempDir dir;
    auto f = FinderFor(dir, "qua\nquit\nqi\n");
    SimpleCard qu("qu"), i("i"), t("t");
    std::vector<const ICard*> cards{&qu, &i, &t};
    auto found = Texts(f->Lookup(cards), cards);
    // After "qu" the index offers a before i.
    ASSERT_GE(found.size(), 2u);
    EXPECT_EQ(found[0], "qu0 Wild(a)");
    EXPECT_EQ(found[1], "qu0 i1 t2");
    EXPECT_EQ(VellumarkFinder::PlayCard(qu, f->library->Root()->FirstChild())->Letter(), u'u');
    SimpleCard x("x");
    EXPECT_FALSE(VellumarkFinder::PlayCard(x, f->library->Root()->FirstChild()));
    EXPECT_TRUE(AIWordLookup::ExhustaveWordFinder({}, f.get()).empty());
    EXPECT_TRUE(AIWordLookup::ExhustaveWordFinder({"x"}, nullptr).empty());
}

TEST(VellumarkFinder, MatchesTheReferenceOrderOnRandomHands) {
    std::vector<std::string> list;
    {
        std::mt19937 rng(7);
        const char* common = "eeeeaaaiioonnrrttsslcdu";
        for (int k = 0; k < 400; ++k) {
            std::string w;
            int len = 1 + static_cast<int>(rng() % 6);
            for (int j = 0; j < len; ++j) w.push_back(common[rng() % 23]);
            list.push_back(w);
        }
    }
    std::string text;
    for (auto& w : list) text += w + "\n";
    Reference ref(list);
    for (Reader r : kReaders) {
        TempDir dir;
        auto f = FinderFor(dir, text, r);
        std::mt19937 rng(11);
        for (int hand = 0; hand < 60; ++hand) {
            std::vector<char> letters;
            int n = 1 + hand % 6;
            for (int k = 0; k < n; ++k) letters.push_back("eairtnsolcdub"[rng() % 13]);
            std::vector<std::string> expected;
            std::vector<bool> used(letters.size(), false);
            std::string word, t;
            ref.Run(letters, used, word, t, 0, expected);
            ASSERT_EQ(FinderTexts(*f, letters), expected) << Name(r) << " " << std::string(letters.begin(), letters.end());
        }
    }
}

// Past 64 cards the search keeps no bit sets and takes every card in turn: same order of results.
TEST(VellumarkFinder, HandsOfMoreThanSixtyFourCards) {
    const std::vector<std::string> list{"cat", "at", "zz", "tact"};
    Reference ref(list);
    for (Reader r : kReaders) {
        TempDir dir;
        auto f = FinderFor(dir, "cat\nat\nzz\ntact\n", r);
        for (int fill : {60, 61, 70}) {  // 64, 65 and 74 cards
            std::vector<char> letters{'c', 'a', 't'};
            letters.insert(letters.end(), static_cast<std::size_t>(fill), 'q');
            letters.push_back('t');
            std::vector<std::string> expected;
            std::vector<bool> used(letters.size(), false);
            std::string word, t;
            ref.Run(letters, used, word, t, 0, expected);
            EXPECT_EQ(FinderTexts(*f, letters), expected) << Name(r) << " " << letters.size() << " cards";
        }
    }
}

TEST(AIWordLookup, FilterKeepsWordsWithAtMostOneRealCardFewerThanTheBest) {
    TempDir dir;
    // "cart" uses four real cards; "cat" three; "ca" two; "c" one.
    auto f = FinderFor(dir, "cart\ncat\nca\nc\n");
    auto kept = AIWordLookup::ExhustaveWordFinder({"c", "a", "r", "t"}, f.get());
    ASSERT_FALSE(kept.empty());
    for (const auto& w : kept) {
        int real = static_cast<int>(std::count(w.wild.begin(), w.wild.end(), false));
        EXPECT_GE(real, 3);
    }
    EXPECT_EQ(kept.front(), Info({"c", "a", "r", "t"}, {false, false, false, false}));
    EXPECT_NE(std::find(kept.begin(), kept.end(), Info({"c", "a", "t"}, {false, false, false})), kept.end());
}

TEST(AIWordLookup, HintIsTheFirstWordWithTheMostRealCards) {
    AIWordLookup::SetUp();
    ASSERT_NE(AIWordLookup::GetFinder(AIDiff::Hard), nullptr) << "word index assets not built";
    auto hint = AIWordLookup::WordFinder({"C", "a", "t"});
    ASSERT_TRUE(hint);
    EXPECT_EQ(std::count(hint->wild.begin(), hint->wild.end(), false), 3);
    auto all = AIWordLookup::ExhustaveWordFinder({"c", "a", "t"}, AIWordLookup::finder.get());
    auto first = std::find_if(all.begin(), all.end(), [](const WordInfo& w) { return std::count(w.wild.begin(), w.wild.end(), false) == 3; });
    ASSERT_NE(first, all.end());
    EXPECT_EQ(*hint, *first);
    EXPECT_EQ(AIWordLookup::HintLogLine(Info({"c", "a", "t"}, {false, true, false})),
              "I Cheated and Used a Computer to find the Word: c(Wild)at");
}

// Two tables that start at once on two threads, before any other in the process, both get every
// index, and the same ones.
TEST(AIWordLookup, TwoThreadsSettingUpAtOnceBothGetEveryIndex) {
    std::array<std::array<const VellumarkFinder*, 3>, 2> seen{};
    auto look = [&seen](int t) {
        AIWordLookup lookup;
        seen[t] = {AIWordLookup::GetFinder(AIDiff::Easy), AIWordLookup::GetFinder(AIDiff::Med),
                   AIWordLookup::GetFinder(AIDiff::Hard)};
    };
    std::thread a(look, 0), b(look, 1);
    a.join();
    b.join();
    for (const VellumarkFinder* f : seen[0]) EXPECT_NE(f, nullptr);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0][2], AIWordLookup::GetFinder(AIDiff::Hard));
}

TEST(AIWordLookup, FiveCardHandsOnTheHardIndex) {
    AIWordLookup::SetUp();
    VellumarkFinder* f = AIWordLookup::GetFinder(AIDiff::Hard);
    ASSERT_NE(f, nullptr);
    EXPECT_NE(AIWordLookup::GetFinder(AIDiff::Easy), nullptr);
    EXPECT_NE(AIWordLookup::GetFinder(AIDiff::Med), nullptr);
    VellumarkFinder* before = f;
    AIWordLookup again;  // set-up happens once per process
    EXPECT_EQ(AIWordLookup::GetFinder(AIDiff::Hard), before);

    WordFinder membership(*f->library);
    std::mt19937 rng(3);
    for (int hand = 0; hand < 20; ++hand) {
        std::vector<SimpleCard> cards;
        for (int k = 0; k < 5; ++k) cards.emplace_back(std::string(1, static_cast<char>('a' + rng() % 26)));
        std::vector<const ICard*> refs;
        for (auto& c : cards) refs.push_back(&c);
        f->Lookup(refs, [&](std::span<const CardUse> word) {
            std::u16string letters;
            int wilds = 0;
            for (std::size_t j = 0; j < word.size(); ++j) {
                if (!word[j].Card) {
                    // The wild limit held when this position was chosen.
                    EXPECT_LT(wilds, 5 - static_cast<int>(j));
                    ++wilds;
                }
                letters.push_back(word[j].Card ? word[j].Card->Letters()[0] : word[j].Wild);
            }
            EXPECT_LE(wilds, 3);
            if (word.size() == 5) {
                for (std::size_t j = 0; j + 1 < 5; ++j) EXPECT_TRUE(word[j].Card);
            }
            EXPECT_TRUE(membership.IsInLibrary(letters));
        });
    }
}

// The pruned search behind ExhustaveWordFinder must keep exactly what filtering every result keeps.
TEST(AIWordLookup, PrunedSearchKeepsExactlyTheFilteredFullSearch) {
    AIWordLookup::SetUp();
    VellumarkFinder* f = AIWordLookup::GetFinder(AIDiff::Hard);
    ASSERT_NE(f, nullptr);
    std::mt19937 rng(5);
    const char* weighted = "eeeeeeeeeeeetttttttttaaaaaaaaoooooooiiiiiiinnnnnnnsssssshhhhhhrrrrrrddddlllluuucccmmmwwffggyyppbbvkjxqz";
    std::size_t pool = std::strlen(weighted);
    for (int hand = 0; hand < 24; ++hand) {
        int n = hand < 16 ? 5 : (hand < 20 ? 7 : 9);
        std::vector<std::string> letters;
        for (int k = 0; k < n; ++k) letters.emplace_back(1, weighted[rng() % pool]);
        std::vector<SimpleCard> cards;
        for (auto& l : letters) cards.emplace_back(l);
        std::vector<const ICard*> refs;
        for (auto& c : cards) refs.push_back(&c);
        auto all = f->Lookup(refs);
        int max = 0;
        for (auto& w : all) max = std::max(max, static_cast<int>(std::count_if(w.begin(), w.end(), [](const CardUse& u) { return u.Card; })));
        std::vector<WordInfo> expected;
        for (auto& w : all) {
            if (std::count_if(w.begin(), w.end(), [](const CardUse& u) { return u.Card; }) < max - 1) continue;
            WordInfo info;
            for (auto& u : w) {
                info.letters.push_back(ToUtf8(std::u16string(1, u.Card ? u.Card->Letters()[0] : u.Wild)));
                info.wild.push_back(!u.Card);
            }
            // One-letter cards: a repeat comes only from swapping same-letter cards; the first stays.
            if (std::find(expected.begin(), expected.end(), info) == expected.end()) expected.push_back(info);
        }
        std::string hand_text;
        for (auto& l : letters) hand_text += l;
        ASSERT_EQ(AIWordLookup::ExhustaveWordFinder(letters, f), expected) << hand_text;
    }
}

TEST(AIWordLookup, DamagedIndexEndsTheSearchWithALoggedError) {
    TempDir dir;
    std::string loop = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 'b', 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1,
                        'a', 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1};
    for (Reader r : kReaders) {
        auto f = Open(dir.Write("loop.index", loop), r);
        SimpleCard b("b");
        std::vector<const ICard*> cards{&b};
        EXPECT_THROW(f->Lookup(cards), WordIndexError) << Name(r);
        LogCapture cap;
        EXPECT_TRUE(AIWordLookup::ExhustaveWordFinder({"b"}, f.get()).empty()) << Name(r);
        EXPECT_TRUE(cap.Contains("Word search failed")) << Name(r);
    }
}

namespace {
// An index whose root has a chain of `siblings` ascending letters from 'a' on, every node a word
// end whose children are that same chain again: damaged, as no built index loops back.
std::string LoopingChain(int siblings) {
    std::string b(13, '\0');
    b[4] = 1;  // root: first child record 1
    for (int k = 0; k < siblings; ++k) {
        char rec[13] = {};
        uint32_t letter = 'a' + static_cast<uint32_t>(k), child = 1, next = k + 1 < siblings ? static_cast<uint32_t>(k + 2) : 0;
        std::memcpy(rec, &letter, 4);
        std::memcpy(rec + 4, &child, 4);
        std::memcpy(rec + 8, &next, 4);
        rec[12] = 1;
        b.append(rec, 13);
    }
    return b;
}
}  // namespace

TEST(AIWordLookup, ASiblingChainLongerThanTheAlphabetIsDamage) {
    TempDir dir;
    // 50,000 siblings under the root: every wild letter of a three-card hand tried against each.
    const auto wide = dir.Write("wide.index", LoopingChain(50000));
    const auto fine = dir.Write("ok.index", LoopingChain(26));
    for (Reader r : kReaders) {
        auto f = Open(wide, r);
        for (auto hand : {std::vector<std::string>{"a", "b", "c"}, std::vector<std::string>{"z"}}) {
            LogCapture cap;
            EXPECT_TRUE(AIWordLookup::ExhustaveWordFinder(hand, f.get()).empty()) << Name(r);
            EXPECT_TRUE(cap.Contains("more than 26 letters under one node")) << Name(r) << " " << hand.size();
        }
        EXPECT_THROW(f->library->Root()->Get(u'z' + 100), WordIndexError) << Name(r);
        // 26 letters in order is what a real node may hold.
        auto ok = Open(fine, r);
        EXPECT_FALSE(AIWordLookup::ExhustaveWordFinder({"c", "a", "t"}, ok.get()).empty()) << Name(r);
    }
}

TEST(AIWordLookup, ASearchThatWouldNotEndGivesUp) {
    TempDir dir;
    // A full alphabet under every node, looping back: nine cards would walk 27^9 paths.
    // Nine different letters (repeats of one letter are searched once): 9! orders of the cards alone.
    const auto dense = dir.Write("dense.index", LoopingChain(26));
    std::vector<std::string> hand{"a", "b", "c", "d", "e", "f", "g", "h", "i"};
    for (Reader r : kReaders) {
        auto f = Open(dense, r);
        LogCapture cap;
        EXPECT_TRUE(AIWordLookup::ExhustaveWordFinder(hand, f.get()).empty()) << Name(r);
        EXPECT_TRUE(cap.Contains("word search gave up after")) << Name(r) << " " << (cap.Messages().empty() ? "" : cap.Messages()[0]);
    }
}

// Anyone can ask the tool what the computer would find for a hand.
TEST(AIWordLookup, TheIndexToolLooksUpAHand) {
    TempDir dir;
    auto words = dir.Write("list.txt", "cat\nact\nat\ntack\n");
    auto run = [&](const std::string& args, std::string& out) {
        FILE* p = ::popen((std::string(VM_INDEX_TOOL) + " " + args + " 2>&1").c_str(), "r");
        char buf[4096];
        size_t n;
        out.clear();
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        return ::pclose(p);
    };
    std::string out;
    ASSERT_EQ(run("--quiet " + words.string() + " " + (dir.path / "list.index").string(), out), 0) << out;
    // The computer's filter: the best words, and those with one real card fewer.
    ASSERT_EQ(run("lookup " + (dir.path / "list.index").string() + " tca", out), 0) << out;
    EXPECT_EQ(out, "act\nac[t]\nat\ncat\nca[t]\n");
    // A fourth card may stand in as a wild letter.
    ASSERT_EQ(run("lookup " + (dir.path / "list.index").string() + " tcaz", out), 0) << out;
    EXPECT_NE(out.find("tac[k]\n"), std::string::npos) << out;
    std::ofstream(dir.path / "wide.index", std::ios::binary) << LoopingChain(100);
    EXPECT_NE(run("lookup " + (dir.path / "wide.index").string() + " abc", out), 0);
    EXPECT_NE(out.find("damaged"), std::string::npos) << out;
    EXPECT_NE(run("lookup " + (dir.path / "missing.index").string() + " abc", out), 0);
    EXPECT_NE(run("lookup only-two", out), 0);
}

namespace {
// The same library seen only through the reader's interface, so that a finder over it takes the
// search that walks node objects.
class Opaque final : public ILibrary {
public:
    explicit Opaque(const ILibrary& l) : inner(l) {}
    NodePtr Root() const override { return inner.Root(); }

private:
    const ILibrary& inner;
};

// Each result of LookupDistinctNearBest as text: letter and card index per position, upper case
// for a wild.
std::vector<std::string> NearBestTexts(const VellumarkFinder& f, const std::vector<const ICard*>& refs) {
    std::vector<std::string> out;
    f.LookupDistinctNearBest(refs, [&](std::span<const CardUse> word) {
        std::string t;
        for (const CardUse& u : word) {
            if (u.Card) t += ToUtf8(u.Card->Letters()) + std::to_string(std::find(refs.begin(), refs.end(), u.Card) - refs.begin());
            else t += static_cast<char>(u.Wild - 'a' + 'A');
            t += ' ';
        }
        out.push_back(t);
    });
    return out;
}

// The same as letters only: a card's first letter, upper case for a wild.
std::vector<std::string> NearBestLetters(const VellumarkFinder& f, const std::vector<const ICard*>& refs) {
    std::vector<std::string> out;
    f.LookupDistinctNearBest(refs, [&](std::span<const CardUse> word) {
        std::string t;
        for (const CardUse& u : word) t += u.Card ? static_cast<char>(u.Card->Letters()[0]) : static_cast<char>(u.Wild - 'a' + 'A');
        out.push_back(t);
    });
    return out;
}
}  // namespace

// The computer's search takes a shortcut for hands of one-letter cards on an index held in
// memory: it must give what the node-by-node search gives, result for result, card for card,
// and told by letters the same words.
TEST(VellumarkFinder, HandsOfOneLetterCardsFindWhatTheNodeSearchFinds) {
    AIWordLookup::SetUp();
    for (AIDiff d : {AIDiff::Hard, AIDiff::Easy}) {
        VellumarkFinder* fast = AIWordLookup::GetFinder(d);
        ASSERT_NE(fast, nullptr);
        VellumarkFinder slow(std::make_unique<Opaque>(*fast->library));
        std::mt19937 rng(d == AIDiff::Hard ? 17 : 19);
        const char* weighted = "eeeeeeeeeeeetttttttttaaaaaaaaoooooooiiiiiiinnnnnnnsssssshhhhhhrrrrrrddddlllluuucccmmmwwffggyyppbbvkjxqz";
        std::vector<std::vector<std::string>> hands{
            {}, {"q"}, {"e", "e", "e", "e", "e"}, {"x", "y", "z", "q", "j"}, {"s", "t", "a", "r", "e", "s"},
            // Upper case and a two-letter card take the general search on both sides.
            {"C", "a", "t"}, {"qu", "i", "t", "e"},
            std::vector<std::string>(40, "a")};
        for (int k = 0; k < 40; ++k) {
            std::vector<std::string> h;
            const int n = 1 + k % 11;
            for (int j = 0; j < n; ++j) h.emplace_back(1, weighted[rng() % std::strlen(weighted)]);
            hands.push_back(h);
        }
        for (const auto& hand : hands) {
            std::vector<SimpleCard> cards(hand.begin(), hand.end());
            std::vector<const ICard*> refs;
            for (auto& c : cards) refs.push_back(&c);
            std::string text;
            for (auto& l : hand) text += l + " ";
            const auto expected = NearBestTexts(slow, refs);
            ASSERT_EQ(NearBestTexts(*fast, refs), expected) << text;
            std::vector<std::string> byLetters;
            fast->LookupDistinctNearBest(refs, [&](std::span<const char16_t> letters, std::span<const bool> wild) {
                ASSERT_EQ(letters.size(), wild.size());
                std::string t;
                for (std::size_t j = 0; j < letters.size(); ++j) t += static_cast<char>(wild[j] ? letters[j] - 'a' + 'A' : letters[j]);
                byLetters.push_back(t);
            });
            ASSERT_EQ(byLetters, NearBestLetters(slow, refs)) << text;
        }
    }
}

// The shortcut's bounds read tables made when the index is loaded: per record the letters where a
// word ends one below and the lengths of the words below. Words that share their endings share
// records in a built index, long words that end past the hand's positions and hands long enough
// to leave many positions open: the shortcut must still give what the node search gives.
TEST(VellumarkFinder, OneLetterHandsOnAnIndexWithSharedEndings) {
    std::mt19937 rng(23);
    const char* letters = "eeeaaiiootnrslcdpmgu";
    const char* endings[] = {"", "s", "ed", "ing", "er", "ers", "ation", "ingly", "nesses"};
    std::set<std::string> words;
    for (int k = 0; k < 300; ++k) {
        std::string stem;
        for (int j = 1 + static_cast<int>(rng() % 5); j > 0; --j) stem.push_back(letters[rng() % std::strlen(letters)]);
        for (const char* e : endings)
            if (rng() % 3 == 0) words.insert(stem + e);
    }
    std::string list;
    for (const auto& w : words) list += w + "\n";
    TempDir dir;
    auto fast = FinderFor(dir, list, Reader::Memory);
    VellumarkFinder slow(std::make_unique<Opaque>(*fast->library));
    for (int hand = 0; hand < 60; ++hand) {
        std::vector<std::string> h;
        for (int j = 2 + hand % 15; j > 0; --j) h.emplace_back(1, letters[rng() % std::strlen(letters)]);
        std::vector<SimpleCard> cards(h.begin(), h.end());
        std::vector<const ICard*> refs;
        for (auto& c : cards) refs.push_back(&c);
        std::string text;
        for (auto& l : h) text += l;
        ASSERT_EQ(NearBestTexts(*fast, refs), NearBestTexts(slow, refs)) << text;
    }
}
