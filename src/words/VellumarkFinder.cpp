#include "words/VellumarkFinder.h"

#include <algorithm>

namespace vm {

namespace {

struct Search {
    std::span<const ICard* const> cards;
    std::vector<char> masked;
    std::vector<CardUse> path;
    const VellumarkFinder::Emit& emit;
    // Near-best mode: the most real cards of any result so far (-1 = report everything).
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
        if (wildsUsed < n - p) {
            const bool cardWorth = Worth(real + 1, wildsUsed, p + 1);
            for (NodePtr c = node->FirstChild(); c; c = c->NextSibling()) {
                for (int i = 0; i < n && cardWorth; ++i) {
                    if (masked[static_cast<std::size_t>(i)]) continue;
                    NodePtr next = VellumarkFinder::PlayCard(*cards[static_cast<std::size_t>(i)], c);
                    if (!next) continue;
                    masked[static_cast<std::size_t>(i)] = 1;
                    path.emplace_back(cards[static_cast<std::size_t>(i)]);
                    Run(next, wildsUsed, real + 1);
                    path.pop_back();
                    masked[static_cast<std::size_t>(i)] = 0;
                }
                if (!Worth(real, wildsUsed + 1, p + 1)) continue;
                path.emplace_back(c->Letter());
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

    // Most cards that spell a word on their own; a lower bound for the best result.
    int RealOnly(const NodePtr& node, int real) {
        int most = node->Terminal() ? real : 0;
        const int n = static_cast<int>(cards.size());
        if (real >= n) return most;
        for (NodePtr c = node->FirstChild(); c; c = c->NextSibling()) {
            for (int i = 0; i < n; ++i) {
                if (masked[static_cast<std::size_t>(i)]) continue;
                NodePtr next = VellumarkFinder::PlayCard(*cards[static_cast<std::size_t>(i)], c);
                if (!next) continue;
                masked[static_cast<std::size_t>(i)] = 1;
                most = std::max(most, RealOnly(next, real + 1));
                masked[static_cast<std::size_t>(i)] = 0;
            }
        }
        return most;
    }
};

}  // namespace

VellumarkFinder::VellumarkFinder(std::unique_ptr<ILibrary> library_) : library(std::move(library_)) {}

void VellumarkFinder::Lookup(std::span<const ICard* const> cardsInHand, const Emit& emit) const {
    Search s{cardsInHand, std::vector<char>(cardsInHand.size(), 0), {}, emit};
    s.path.reserve(cardsInHand.size());
    s.Run(library->Root(), 0, 0);
}

void VellumarkFinder::LookupNearBest(std::span<const ICard* const> cardsInHand, const Emit& emit) const {
    Search s{cardsInHand, std::vector<char>(cardsInHand.size(), 0), {}, emit};
    s.path.reserve(cardsInHand.size());
    NodePtr root = library->Root();
    s.best = s.RealOnly(root, 0);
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
