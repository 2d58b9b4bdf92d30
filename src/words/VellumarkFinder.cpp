#include "words/VellumarkFinder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <type_traits>

#include "words/index/MemoryLibrary.h"
#include "words/index/WordIndexError.h"

namespace vm {

namespace {

// How a search walks a library: through the reader's node objects, or by index over a library
// held whole in memory (the computer seats' case, walked hundreds of thousands of nodes a game).
struct NodeWalk {
    using Ref = NodePtr;
    explicit NodeWalk(const ILibrary& l) : library(l) {}
    const ILibrary& library;
    Ref Root() const { return library.Root(); }
    static Ref FirstChild(const Ref& r) { return r->FirstChild(); }
    static Ref NextSibling(const Ref& r) { return r->NextSibling(); }
    static char16_t Letter(const Ref& r) { return r->Letter(); }
    static bool Terminal(const Ref& r) { return r->Terminal(); }
    static Ref Get(const Ref& r, char16_t l) { return r->Get(l); }
    // The reader tells nothing of what lies below a node.
    static int Height(const Ref&) { return 255; }
};

// Index 0 is the root; no link points to it, so as a link (and as "no node") 0 means none. The
// root itself is only ever asked for its children and its word end.
struct FlatWalk {
    using Ref = uint32_t;
    explicit FlatWalk(const MemoryLibrary& l) : library(l), nodes(l.Records()) {}
    const MemoryLibrary& library;
    std::span<const MemoryLibrary::Flat> nodes;
    static Ref Root() { return 0; }
    Ref FirstChild(Ref r) const { return nodes[r].firstChild; }
    Ref NextSibling(Ref r) const { return nodes[r].nextSibling; }
    char16_t Letter(Ref r) const { return nodes[r].letter; }
    bool Terminal(Ref r) const { return nodes[r].terminal; }
    Ref Get(Ref r, char16_t l) const { return library.Child(r, l); }
    int Height(Ref r) const { return nodes[r].height; }
};

// A FlatWalk over a library whose records list their children by letter: no chain to walk, and
// nothing in it can be out of order.
struct LetterWalk : FlatWalk {
    explicit LetterWalk(const MemoryLibrary& l) : FlatWalk(l), byLetter(l.ByLetter()), kids(l.Kids()) {}
    std::span<const MemoryLibrary::Lettered> byLetter;
    std::span<const uint32_t> kids;
    uint32_t Mask(Ref r) const { return byLetter[r].mask; }
    // The child of `r` with letter 'a' + k, which `Mask(r)` holds.
    Ref Kid(Ref r, int k) const {
        const MemoryLibrary::Lettered& l = byLetter[r];
        return kids[l.base + static_cast<uint32_t>(std::popcount(l.mask & ((1u << k) - 1u)))];
    }
    Ref Get(Ref r, char16_t l) const {
        if (l < u'a' || l > u'z' || !((byLetter[r].mask >> (l - u'a')) & 1u)) return 0;
        return Kid(r, l - u'a');
    }
};

template <class Walk>
struct Search {
    using Ref = typename Walk::Ref;
    static constexpr bool kLettered = std::is_same_v<Walk, LetterWalk>;

    Search(const Walk& walk_, std::span<const ICard* const> cards_, const VellumarkFinder::Emit& emit_, bool distinct)
        : walk(walk_), cards(cards_), masked(cards_.size(), 0), twin(cards_.size(), -1), emit(emit_) {
        path.reserve(cards.size());
        wide = cards.size() > 64;
        if (!wide) twinBits.assign(cards.size(), 0);
        for (std::size_t i = 0; i < cards.size(); ++i) {
            const std::u16string& l = cards[i]->Letters();
            first.push_back(l.empty() ? u'\0' : l[0]);
            multi.push_back(l.size() > 1);
            if (!wide && first[i] != u'\0') Bucket(first[i]) |= uint64_t{1} << i;
            if (!wide && Plain(first[i])) freeSet |= 1u << (first[i] - u'a');
            if (!distinct) continue;
            for (std::size_t j = i; j-- > 0;)
                if (cards[j]->Letters() == l) {
                    if (twin[i] < 0) twin[i] = static_cast<int>(j);
                    if (!wide) twinBits[i] |= uint64_t{1} << j;
                }
        }
    }

    const Walk& walk;
    std::span<const ICard* const> cards;
    std::vector<char> masked;
    // Distinct mode: the nearest earlier card with the same letters, or -1 (and as bits, every
    // earlier one). While any earlier twin is free it is tried at the same position first and
    // finds the same words, so this one is skipped.
    std::vector<int> twin;
    std::vector<uint64_t> twinBits;
    std::vector<CardUse> path;
    const VellumarkFinder::Emit& emit;
    // Each card's first letter (0 for a card without letters) and whether it has more.
    std::vector<char16_t> first;
    std::vector<char> multi;

    // Up to 64 cards, the cards are also kept as bits: those in use, and per first letter a-z
    // (one more set for any other letter), so that a node's letter finds its cards at once.
    // Larger hands take every card in turn.
    bool wide = false;
    uint64_t used = 0;
    std::array<uint64_t, 27> byLetter{};
    uint64_t& Bucket(char16_t l) { return byLetter[l >= u'a' && l <= u'z' ? l - u'a' : 26]; }
    uint64_t Bucket(char16_t l) const { return byLetter[l >= u'a' && l <= u'z' ? l - u'a' : 26]; }

    // The letters a-z that some free card starts with, kept up as cards are taken and given back.
    uint32_t freeSet = 0;
    static bool Plain(char16_t l) { return l >= u'a' && l <= u'z'; }

    void Take(std::size_t i) {
        masked[i] = 1;
        if (wide) return;
        used |= uint64_t{1} << i;
        if (Plain(first[i]) && (Bucket(first[i]) & ~used) == 0) freeSet &= ~(1u << (first[i] - u'a'));
    }
    void Give(std::size_t i) {
        masked[i] = 0;
        if (wide) return;
        used &= ~(uint64_t{1} << i);
        if (Plain(first[i])) freeSet |= 1u << (first[i] - u'a');
    }

    // Calls f(i) for each free card that may start with `letter`, lower index first.
    template <class F>
    void EachFree(char16_t letter, F&& f) {
        if (wide) {
            for (std::size_t i = 0; i < cards.size(); ++i)
                if (!masked[i]) f(i);
            return;
        }
        for (uint64_t bits = Bucket(letter) & ~used; bits; bits &= bits - 1) f(static_cast<std::size_t>(std::countr_zero(bits)));
    }
    bool AnyFree(char16_t letter) const { return wide || (Bucket(letter) & ~used) != 0; }

    bool Skip(std::size_t i) const {
        if (masked[i]) return true;
        if (!wide) return (twinBits[i] & ~used) != 0;
        for (int j = twin[i]; j >= 0; j = twin[static_cast<std::size_t>(j)])
            if (!masked[static_cast<std::size_t>(j)]) return true;
        return false;
    }

    // Chains ascend strictly in a built index; a damaged one could otherwise loop forever. And a
    // chain holds at most one node per letter: a longer one would multiply the wild-card search.
    Ref Next(const Ref& c, int& siblings) const {
        Ref s = walk.NextSibling(c);
        if (s && walk.Letter(s) <= walk.Letter(c)) throw WordIndexError("word index is damaged: sibling letters out of order");
        if (s && ++siblings > kMaxSiblings)
            throw WordIndexError("word index is damaged: more than " + std::to_string(kMaxSiblings) + " letters under one node");
        return s;
    }

    // Nodes looked at so far; a search past the bound gives up rather than run for minutes.
    uint64_t visits = 0;
    void Visit() {
        if (++visits > VellumarkFinder::MaxVisits)
            throw WordIndexError("word search gave up after " + std::to_string(VellumarkFinder::MaxVisits) +
                                 " nodes: the word index looks damaged");
    }

    // The node reached after card i's letters, `c` holding its first; none if they do not fit.
    Ref Play(std::size_t i, const Ref& c, char16_t letter) const {
        if (first[i] == u'\0' || first[i] != letter) return Ref{};
        if (!multi[i]) return c;
        const std::u16string& letters = cards[i]->Letters();
        Ref at = c;
        for (std::size_t k = 1; k < letters.size() && at; ++k) at = walk.Get(at, letters[k]);
        return at;
    }

    // The first letters of the cards still free: the highest (0 if none), and those a-z as a set.
    struct Free {
        char16_t last = 0;
        uint32_t set = 0;
    };
    Free FreeLetters() const {
        Free f;
        if (!wide && (byLetter[26] & ~used) == 0) {
            f.set = freeSet;
            f.last = freeSet ? static_cast<char16_t>(u'a' + 31 - std::countl_zero(freeSet)) : u'\0';
            return f;
        }
        for (std::size_t i = 0; i < first.size(); ++i) {
            if (masked[i]) continue;
            f.last = std::max(f.last, first[i]);
            if (first[i] >= u'a' && first[i] <= u'z') f.set |= 1u << (first[i] - u'a');
        }
        return f;
    }

    // Calls body(child, letter) for the children of `node` in letter order. Once wilds are not
    // worth it (`wildWorth`, which only ever turns false) only children that a free card can start
    // matter: past the free cards' last letter the walk ends, and with children listed by letter
    // those in between are skipped too.
    template <class WildWorth, class Body>
    void EachChild(const Ref& node, const Free& free, WildWorth&& wildWorth, Body&& body) {
        if constexpr (kLettered) {
            // The children stand in letter order from the record's base: counting along the mask
            // keeps their place without a population count.
            const MemoryLibrary::Lettered& l = walk.byLetter[node];
            uint32_t at = l.base;
            for (uint32_t rest = l.mask; rest; rest &= rest - 1, ++at) {
                const int k = std::countr_zero(rest);
                if (!((free.set >> k) & 1u) && !wildWorth()) {
                    if ((free.set >> k) == 0) break;
                    continue;
                }
                Visit();
                body(walk.kids[at], static_cast<char16_t>(u'a' + k));
            }
        } else {
            int siblings = 1;
            for (Ref c = walk.FirstChild(node); c; c = Next(c, siblings)) {
                Visit();
                const char16_t letter = walk.Letter(c);
                if (letter > free.last && !wildWorth()) break;
                body(c, letter);
            }
        }
    }

    // Near-best mode: skip branches that cannot come within one real card of `best`, the most
    // real cards of any result so far (a lower bound of the final best).
    bool nearBest = false;
    int best = 0;

    // Most real cards any result below a state can have: each further position needs
    // wildsUsed < n - p, so at most n - wildsUsed - p more positions, all real at best.
    int Reach(int real, int wildsUsed, int p) const {
        return real + std::max(0, static_cast<int>(cards.size()) - wildsUsed - p);
    }
    bool Worth(int real, int wildsUsed, int p) const { return !nearBest || Reach(real, wildsUsed, p) >= best - 1; }

    // Reach, also bounded by what lies below the node: no more positions than letters.
    int Bound(const Ref& node, int real, int wildsUsed, int p) const {
        return std::min(Reach(real, wildsUsed, p), real + walk.Height(node));
    }

    // Plays each free card that fits at child `c` in turn and calls then(node after its letters)
    // with the card on the path; `last` is the free cards' highest first letter.
    template <class Then>
    void PlayEach(const Ref& c, char16_t letter, char16_t last, Then&& then) {
        if (letter > last || !AnyFree(letter)) return;
        EachFree(letter, [&](std::size_t i) {
            if (Skip(i)) return;
            Ref next = Play(i, c, letter);
            if (!next) return;
            Take(i);
            path.emplace_back(cards[i]);
            then(next);
            path.pop_back();
            Give(i);
        });
    }

    void Run(const Ref& node, int wildsUsed, int real) {
        const int n = static_cast<int>(cards.size());
        const int p = static_cast<int>(path.size());
        // Nothing here or below can come near the best (not even this node's own word).
        if (nearBest && Bound(node, real, wildsUsed, p) < best - 1) return;
        if (wildsUsed < n - p && (Worth(real + 1, wildsUsed, p + 1) || Worth(real, wildsUsed + 1, p + 1))) {
            const bool cardWorth = Worth(real + 1, wildsUsed, p + 1);
            const Free free = cardWorth ? FreeLetters() : Free{};
            const char16_t last = free.last;
            // Once wilds are not worth it they never become so again (the best only grows).
            auto wildWorth = [&] { return Worth(real, wildsUsed + 1, p + 1); };
            EachChild(node, free, wildWorth, [&](const Ref& c, char16_t letter) {
                PlayEach(c, letter, last, [&](const Ref& next) { Run(next, wildsUsed, real + 1); });
                if (!wildWorth()) return;
                path.emplace_back(letter);
                Run(c, wildsUsed + 1, real);
                path.pop_back();
            });
        }
        if (walk.Terminal(node)) {
            if (!nearBest) {
                emit(path);
            } else if (real >= best - 1) {
                best = std::max(best, real);
                emit(path);
            }
        }
    }

    // The most real cards of any result using at most maxWilds wilds; a lower bound for the best.
    // Branches that cannot beat `floor`, the most found anywhere so far, are not walked: the
    // value returned may then fall short, but the larger of it and floor is the answer.
    int floor = 0;
    int BestWith(const Ref& node, int wildsUsed, int real, int maxWilds) {
        int most = walk.Terminal(node) ? real : 0;
        floor = std::max(floor, most);
        const int n = static_cast<int>(cards.size());
        const int p = static_cast<int>(path.size());
        if (wildsUsed >= n - p || Bound(node, real, wildsUsed, p) <= floor) return most;
        const bool wild = wildsUsed < maxWilds && Reach(real, wildsUsed + 1, p + 1) > std::max(most, floor);
        const Free free = FreeLetters();
        const char16_t last = free.last;
        EachChild(node, free, [wild] { return wild; }, [&](const Ref& c, char16_t letter) {
            PlayEach(c, letter, last, [&](const Ref& next) { most = std::max(most, BestWith(next, wildsUsed, real + 1, maxWilds)); });
            if (wild) {
                path.emplace_back(letter);
                most = std::max(most, BestWith(c, wildsUsed + 1, real, maxWilds));
                path.pop_back();
            }
        });
        return most;
    }
};

// The computer's own search (near-best, one result per spelling) when every card is one letter
// a-z and the index lists children by letter: cards of one letter are interchangeable, so a hand
// is a count per letter and a position holds a letter, not a card. Finds exactly what Search does,
// in the same order; the cards are put on a path only for a result, and only if asked for.
class LetterSearch {
public:
    // The packed records keep heights up to 63, which no hand this size can tell from more.
    static constexpr std::size_t kMaxCards = 32;
    static bool Fits(const MemoryLibrary& library, std::span<const ICard* const> cards) {
        if (library.Search().empty() || cards.size() > kMaxCards) return false;
        for (const ICard* c : cards) {
            const std::u16string& l = c->Letters();
            if (l.size() != 1 || l[0] < u'a' || l[0] > u'z') return false;
        }
        return true;
    }

    // One of the two is set: results as cards, or as letters.
    LetterSearch(const MemoryLibrary& library, std::span<const ICard* const> cards_, const VellumarkFinder::Emit* emit_,
                 const VellumarkFinder::EmitLetters* emitLetters_)
        : nodes(library.Search()), next(library.SearchNext()), ends(library.SearchEnds()), lengths(library.SearchLengths()), cards(cards_), emit(emit_), emitLetters(emitLetters_), n(static_cast<int>(cards_.size())) {
        for (const ICard* c : cards) {
            const int k = c->Letters()[0] - u'a';
            ++count[static_cast<std::size_t>(k)];
            free |= 1u << k;
        }
        if (emit) {
            // The j-th use of a letter on the path is the j-th card of that letter in hand order.
            for (std::size_t i = 0; i < cards.size(); ++i) order.push_back(static_cast<uint8_t>(i));
            std::stable_sort(order.begin(), order.end(),
                             [&](uint8_t a, uint8_t b) { return cards[a]->Letters()[0] < cards[b]->Letters()[0]; });
            for (int k = 0, at = 0; k < 26; ++k) {
                start[static_cast<std::size_t>(k)] = static_cast<uint8_t>(at);
                at += count[static_cast<std::size_t>(k)];
            }
            path.reserve(cards.size());
        }
    }

    void Find() {
        Longest(0, 0);
        best = floor;
        Run(0, 0, 0);
    }

private:
    using Packed = MemoryLibrary::Packed;
    std::span<const Packed> nodes;
    std::span<const uint32_t> next;
    std::span<const uint32_t> ends;
    std::span<const uint32_t> lengths;
    std::span<const ICard* const> cards;
    const VellumarkFinder::Emit* emit;
    const VellumarkFinder::EmitLetters* emitLetters;
    const int n;
    // Free cards per letter, and the letters that have any.
    std::array<uint8_t, 26> count{};
    uint32_t free = 0;
    // The path: per position its letter and whether a wild stands for it.
    std::array<char16_t, kMaxCards> letters{};
    std::array<bool, kMaxCards> wild{};
    int depth = 0;
    // The most real cards of any result so far, and of the real cards alone.
    int best = 0;
    int floor = 0;
    uint64_t visits = 0;
    // For results as cards.
    std::vector<uint8_t> order;
    std::array<uint8_t, 26> start{};
    std::vector<CardUse> path;

    void Visit() {
        if (++visits > VellumarkFinder::MaxVisits)
            throw WordIndexError("word search gave up after " + std::to_string(VellumarkFinder::MaxVisits) +
                                 " nodes: the word index looks damaged");
    }
    void Take(int k) {
        if (--count[static_cast<std::size_t>(k)] == 0) free &= ~(1u << k);
    }
    void Give(int k) {
        ++count[static_cast<std::size_t>(k)];
        free |= 1u << k;
    }
    void Push(int k, bool isWild) {
        letters[static_cast<std::size_t>(depth)] = static_cast<char16_t>(u'a' + k);
        wild[static_cast<std::size_t>(depth)] = isWild;
        ++depth;
    }

    // The longest word of real cards alone (into floor, the longest found so far).
    void Longest(uint32_t node, int p) {
        const Packed& r = nodes[node];
        if (r.Terminal()) floor = std::max(floor, p);
        if (p >= n || p + r.Height() <= floor) return;
        uint32_t kid = r.Kids();
        for (uint32_t rest = r.Mask(); rest; rest &= rest - 1, ++kid) {
            const int k = std::countr_zero(rest);
            if (!((free >> k) & 1u)) {
                if ((free >> k) == 0) break;
                continue;
            }
            Visit();
            Take(k);
            Longest(kid, p + 1);
            Give(k);
        }
    }

    void Emit() {
        const std::size_t length = static_cast<std::size_t>(depth);
        if (emitLetters) {
            (*emitLetters)(std::span<const char16_t>(letters.data(), length), std::span<const bool>(wild.data(), length));
            return;
        }
        path.clear();
        std::array<uint8_t, 26> used{};
        for (std::size_t q = 0; q < length; ++q) {
            if (wild[q]) {
                path.emplace_back(letters[q]);
            } else {
                const std::size_t k = static_cast<std::size_t>(letters[q] - u'a');
                path.emplace_back(cards[order[static_cast<std::size_t>(start[k] + used[k]++)]]);
            }
        }
        (*emit)(path);
    }

    // Whether a search at `c`, reached with `real` real cards and `left` positions open below it,
    // a card of letter `taken` played there (-1 for a wild), can still give a result.
    bool Worth(uint32_t kid, const Packed& c, int real, int left, int taken) const {
        // Run's first test in Search: not even with every open position a real card.
        if (real + std::min(std::max(0, left), c.Height()) < best - 1) return false;
        if (c.Terminal() && real >= best - 1) return true;
        if (left <= 0) return false;
        // Where a wild may still follow, anything below may do.
        if (real + std::max(0, left - 2) >= best - 1) return true;
        // The free letters after it only now: most children are settled before.
        return CardsWorth(kid, c, real, taken < 0 ? free : FreeAfter(taken));
    }
    // Worth, once only cards can follow: the next letter, and the one after it if a word needs
    // two more real cards, must be among them.
    bool CardsWorth(uint32_t kid, const Packed& c, int real, uint32_t after) const {
        return (c.Mask() & after) && (real + 1 >= best - 1 || (next[kid] & after));
    }
    uint32_t FreeAfter(int k) const { return count[static_cast<std::size_t>(k)] == 1 ? free & ~(1u << k) : free; }
    // Without a population count instruction in the build's target, a library call otherwise.
    // Letter masks have 26 bits: three looks into a table of 2 KB, which stays in the cache.
    static constexpr std::array<uint8_t, 2048> kOnes = [] {
        std::array<uint8_t, 2048> t{};
        for (std::size_t i = 1; i < t.size(); ++i) t[i] = static_cast<uint8_t>(t[i >> 1] + (i & 1));
        return t;
    }();
    static int Ones(uint32_t x) { return kOnes[x & 2047u] + kOnes[(x >> 11) & 2047u] + kOnes[x >> 22]; }

    // As Search::Run in near-best mode, for a node found Worth it.
    void Run(uint32_t node, int wildsUsed, int real) {
        const Packed& r = nodes[node];
        const int left = n - wildsUsed - depth;  // positions a word may still add below
        if (left == 1) return Last(node, real);
        // Another card leaves at most left - 1 positions after it, a wild left - 2.
        if (left >= 2 && real + left - 2 < best - 1) return Cards(node, wildsUsed, real, left);
        if (left > 0) {
            const uint32_t cards = real + left >= best - 1 ? free : 0;
            uint32_t kid = r.Kids();
            uint32_t rest = r.Mask();
            for (; rest && real + std::max(0, left - 2) >= best - 1; rest &= rest - 1, ++kid) {
                const int k = std::countr_zero(rest);
                Visit();
                const Packed& c = nodes[kid];
                if (((cards >> k) & 1u) && Worth(kid, c, real + 1, left - 1, k)) {
                    Take(k);
                    Push(k, false);
                    Run(kid, wildsUsed, real + 1);
                    --depth;
                    Give(k);
                }
                if (!Worth(kid, c, real, left - 2, -1)) continue;
                Push(k, true);
                Run(kid, wildsUsed + 1, real);
                --depth;
            }
            for (rest &= cards; rest; rest &= rest - 1) {
                const int k = std::countr_zero(rest);
                Visit();
                kid = r.Kids() + static_cast<uint32_t>(Ones(r.Mask() & ((1u << k) - 1u)));
                if (!Worth(kid, nodes[kid], real + 1, left - 1, k)) continue;
                Take(k);
                Push(k, false);
                Run(kid, wildsUsed, real + 1);
                --depth;
                Give(k);
            }
        }
        if (r.Terminal() && real >= best - 1) {
            best = std::max(best, real);
            Emit();
        }
    }

    // Run with a single position left: only a child where a word ends can give a result, and
    // nothing follows it. Its card comes before its wild, and the node's own word after them.
    void Last(uint32_t node, int real) {
        if (real >= best - 1) {
            for (uint32_t rest = ends[node]; rest; rest &= rest - 1) {
                const int k = std::countr_zero(rest);
                Visit();
                if ((free >> k) & 1u) End(k, false, real + 1);
                End(k, true, real);
            }
        } else if (real + 1 >= best - 1) {
            for (uint32_t rest = ends[node] & free; rest; rest &= rest - 1) {
                Visit();
                End(std::countr_zero(rest), false, real + 1);
            }
        }
        if (nodes[node].Terminal() && real >= best - 1) Ends(real);
    }
    void End(int k, bool isWild, int real) {
        Push(k, isWild);
        Ends(real);
        --depth;
    }

    // Run at a node where a wild is not worth it, `left` (2 or more) positions open below it. A
    // card keeps real + left - 2 as it is, so wilds stay out (best only grows) until a single
    // position is left, where a wild may end a word: there Run takes over again. So a result
    // below a child ends exactly left - 2 letters below it (the word of Last's node) or left - 1
    // (one of its children), and the first only while real + left - 1 may still do.
    void Cards(uint32_t node, int wildsUsed, int real, int left) {
        const Packed& r = nodes[node];
        if (real + left >= best - 1) {
            const uint32_t ending = (2u | (real + left - 1 >= best - 1 ? 1u : 0u)) << (left - 2);
            for (uint32_t rest = r.Mask() & free; rest; rest &= rest - 1) {
                const int k = std::countr_zero(rest);
                Visit();
                const uint32_t kid = r.Kids() + static_cast<uint32_t>(Ones(r.Mask() & ((1u << k) - 1u)));
                if (!(lengths[kid] & ending)) continue;
                const Packed& c = nodes[kid];
                if (left == 2) {
                    if (!Worth(kid, c, real + 1, 1, k)) continue;
                } else {
                    // Worth, knowing that no wild follows.
                    if (!(c.Terminal() && real + 1 >= best - 1) && !CardsWorth(kid, c, real + 1, FreeAfter(k))) continue;
                }
                Take(k);
                Push(k, false);
                if (left == 2)
                    Run(kid, wildsUsed, real + 1);
                else
                    Cards(kid, wildsUsed, real + 1, left - 1);
                --depth;
                Give(k);
            }
        }
        if (r.Terminal() && real >= best - 1) Ends(real);
    }
    void Ends(int real) {
        best = std::max(best, real);
        Emit();
    }
};

template <class Walk>
void RunSearch(const Walk& walk, std::span<const ICard* const> cards, const VellumarkFinder::Emit& emit, bool nearBest,
               bool distinct) {
    Search<Walk> s(walk, cards, emit, distinct);
    const typename Walk::Ref root = walk.Root();
    if (nearBest) {
        s.best = std::max(s.BestWith(root, 0, 0, 0), s.floor);
        s.nearBest = true;
    }
    s.Run(root, 0, 0);
}

void Dispatch(const ILibrary& library, std::span<const ICard* const> cards, const VellumarkFinder::Emit& emit,
              bool nearBest, bool distinct) {
    if (const auto* memory = dynamic_cast<const MemoryLibrary*>(&library)) {
        if (memory->IsLettered() && nearBest && distinct && LetterSearch::Fits(*memory, cards))
            LetterSearch(*memory, cards, &emit, nullptr).Find();
        else if (memory->IsLettered())
            RunSearch(LetterWalk(*memory), cards, emit, nearBest, distinct);
        else
            RunSearch(FlatWalk(*memory), cards, emit, nearBest, distinct);
    }
    else
        RunSearch(NodeWalk(library), cards, emit, nearBest, distinct);
}

}  // namespace

VellumarkFinder::VellumarkFinder(std::unique_ptr<ILibrary> library_) : library(std::move(library_)) {}

void VellumarkFinder::Lookup(std::span<const ICard* const> cardsInHand, const Emit& emit) const {
    Dispatch(*library, cardsInHand, emit, false, false);
}

void VellumarkFinder::LookupNearBest(std::span<const ICard* const> cardsInHand, const Emit& emit) const {
    Dispatch(*library, cardsInHand, emit, true, false);
}

void VellumarkFinder::LookupDistinctNearBest(std::span<const ICard* const> cardsInHand, const Emit& emit) const {
    Dispatch(*library, cardsInHand, emit, true, true);
}

void VellumarkFinder::LookupDistinctNearBest(std::span<const ICard* const> cardsInHand, const EmitLetters& emit) const {
    const auto* memory = dynamic_cast<const MemoryLibrary*>(library.get());
    if (memory && memory->IsLettered() && LetterSearch::Fits(*memory, cardsInHand)) {
        LetterSearch(*memory, cardsInHand, nullptr, &emit).Find();
        return;
    }
    // Every position takes a card, so no word is longer than the hand.
    std::vector<char16_t> letters(cardsInHand.size());
    std::unique_ptr<bool[]> wild(new bool[cardsInHand.size() + 1]);
    LookupDistinctNearBest(cardsInHand, [&](std::span<const CardUse> word) {
        for (std::size_t q = 0; q < word.size(); ++q) {
            const CardUse& u = word[q];
            letters[q] = u.Card ? (u.Card->Letters().empty() ? u'\0' : u.Card->Letters()[0]) : u.Wild;
            wild[q] = !u.Card;
        }
        emit(std::span<const char16_t>(letters.data(), word.size()), std::span<const bool>(wild.get(), word.size()));
    });
}

std::vector<std::vector<CardUse>> VellumarkFinder::Lookup(std::span<const ICard* const> cardsInHand) const {
    std::vector<std::vector<CardUse>> found;
    Lookup(cardsInHand, [&](std::span<const CardUse> word) { found.emplace_back(word.begin(), word.end()); });
    return found;
}

NodePtr VellumarkFinder::PlayCard(const ICard& card, const NodePtr& node) {
    const std::u16string& letters = card.Letters();
    if (letters.empty() || letters[0] != node->Letter()) return nullptr;
    NodePtr at = node;
    for (std::size_t k = 1; k < letters.size() && at; ++k) at = at->Get(letters[k]);
    return at;
}

}  // namespace vm
