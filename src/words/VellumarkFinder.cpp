#include "words/VellumarkFinder.h"

#include <algorithm>
#include <string>

#include "words/index/WordIndexError.h"

namespace vm {

namespace {

struct Search {
    Search(std::span<const ICard* const> cards_, const VellumarkFinder::Emit& emit_)
        : cards(cards_), masked(cards_.size(), 0), emit(emit_) {
        path.reserve(cards.size());
        for (const ICard* c : cards) {
            const std::u16string& l = c->Letters();
            first.push_back(l.empty() ? u'\0' : l[0]);
            multi.push_back(l.size() > 1);
        }
    }

    std::span<const ICard* const> cards;
    std::vector<char> masked;
    std::vector<CardUse> path;
    const VellumarkFinder::Emit& emit;
    // Each card's first letter (0 for a card without letters) and whether it has more.
    std::vector<char16_t> first;
    std::vector<char> multi;

    // Chains ascend strictly in a built index; a damaged one could otherwise loop forever. And a
    // chain holds at most one node per letter: a longer one would multiply the wild-card search.
    static NodePtr Next(const INode& c, int& siblings) {
        NodePtr s = c.NextSibling();
        if (s && s->Letter() <= c.Letter()) throw WordIndexError("word index is damaged: sibling letters out of order");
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

    // PlayCard without asking the card again.
    NodePtr Play(std::size_t i, const NodePtr& c, char16_t letter) const {
        if (first[i] == u'\0' || first[i] != letter) return nullptr;
        if (!multi[i]) return c;
        return VellumarkFinder::PlayCard(*cards[i], c);
    }

    // The highest first letter among the cards still free (0 if none).
    char16_t MaxUnused() const {
        char16_t m = 0;
        for (std::size_t i = 0; i < first.size(); ++i)
            if (!masked[i]) m = std::max(m, first[i]);
        return m;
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

    void Run(const NodePtr& node, int wildsUsed, int real) {
        const int n = static_cast<int>(cards.size());
        const int p = static_cast<int>(path.size());
        if (wildsUsed < n - p && (Worth(real + 1, wildsUsed, p + 1) || Worth(real, wildsUsed + 1, p + 1))) {
            const bool cardWorth = Worth(real + 1, wildsUsed, p + 1);
            const char16_t last = cardWorth ? MaxUnused() : u'\0';
            int siblings = 1;
            for (NodePtr c = node->FirstChild(); c; c = Next(*c, siblings)) {
                Visit();
                const char16_t letter = c->Letter();
                // Past the last card letter only wilds are left; once they are not worth it
                // they never become so again (the best only grows).
                if (letter > last && !Worth(real, wildsUsed + 1, p + 1)) break;
                for (int i = 0; i < n && cardWorth; ++i) {
                    if (masked[static_cast<std::size_t>(i)]) continue;
                    NodePtr next = Play(static_cast<std::size_t>(i), c, letter);
                    if (!next) continue;
                    masked[static_cast<std::size_t>(i)] = 1;
                    path.emplace_back(cards[static_cast<std::size_t>(i)]);
                    Run(next, wildsUsed, real + 1);
                    path.pop_back();
                    masked[static_cast<std::size_t>(i)] = 0;
                }
                if (!Worth(real, wildsUsed + 1, p + 1)) continue;
                path.emplace_back(letter);
                Run(c, wildsUsed + 1, real);
                path.pop_back();
            }
        }
        if (node->Terminal()) {
            if (!nearBest) {
                emit(path);
            } else if (real >= best - 1) {
                best = std::max(best, real);
                emit(path);
            }
        }
    }

    // The most real cards of any result using at most maxWilds wilds; a lower bound for the best.
    int BestWith(const NodePtr& node, int wildsUsed, int real, int maxWilds) {
        int most = node->Terminal() ? real : 0;
        const int n = static_cast<int>(cards.size());
        const int p = static_cast<int>(path.size());
        if (wildsUsed >= n - p) return most;
        const bool wild = wildsUsed < maxWilds && Reach(real, wildsUsed + 1, p + 1) > most;
        const char16_t last = MaxUnused();
        int siblings = 1;
        for (NodePtr c = node->FirstChild(); c; c = Next(*c, siblings)) {
            Visit();
            const char16_t letter = c->Letter();
            if (letter > last && !wild) break;
            for (int i = 0; i < n; ++i) {
                if (masked[static_cast<std::size_t>(i)]) continue;
                NodePtr next = Play(static_cast<std::size_t>(i), c, letter);
                if (!next) continue;
                masked[static_cast<std::size_t>(i)] = 1;
                path.emplace_back(cards[static_cast<std::size_t>(i)]);
                most = std::max(most, BestWith(next, wildsUsed, real + 1, maxWilds));
                path.pop_back();
                masked[static_cast<std::size_t>(i)] = 0;
            }
            if (wild) {
                path.emplace_back(letter);
                most = std::max(most, BestWith(c, wildsUsed + 1, real, maxWilds));
                path.pop_back();
            }
        }
        return most;
    }
};

}  // namespace

VellumarkFinder::VellumarkFinder(std::unique_ptr<ILibrary> library_) : library(std::move(library_)) {}

void VellumarkFinder::Lookup(std::span<const ICard* const> cardsInHand, const Emit& emit) const {
    Search s(cardsInHand, emit);
    s.Run(library->Root(), 0, 0);
}

void VellumarkFinder::LookupNearBest(std::span<const ICard* const> cardsInHand, const Emit& emit) const {
    Search s(cardsInHand, emit);
    NodePtr root = library->Root();
    s.best = s.BestWith(root, 0, 0, 0);
    s.nearBest = true;
    s.Run(root, 0, 0);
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
