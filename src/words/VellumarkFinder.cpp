#include "words/VellumarkFinder.h"

namespace vm {

namespace {

struct Search {
    std::span<const ICard* const> cards;
    std::vector<char> masked;
    std::vector<CardUse> path;
    const VellumarkFinder::Emit& emit;

    void Run(const NodePtr& node, int wildsUsed) {
        const int n = static_cast<int>(cards.size());
        const int p = static_cast<int>(path.size());
        if (wildsUsed < n - p) {
            for (NodePtr c = node->FirstChild(); c; c = c->NextSibling()) {
                for (int i = 0; i < n; ++i) {
                    if (masked[static_cast<std::size_t>(i)]) continue;
                    NodePtr next = VellumarkFinder::PlayCard(*cards[static_cast<std::size_t>(i)], c);
                    if (!next) continue;
                    masked[static_cast<std::size_t>(i)] = 1;
                    path.emplace_back(cards[static_cast<std::size_t>(i)]);
                    Run(next, wildsUsed);
                    path.pop_back();
                    masked[static_cast<std::size_t>(i)] = 0;
                }
                path.emplace_back(c->Letter());
                Run(c, wildsUsed + 1);
                path.pop_back();
            }
        }
        if (node->Terminal()) emit(path);
    }
};

}  // namespace

VellumarkFinder::VellumarkFinder(std::unique_ptr<ILibrary> library_) : library(std::move(library_)) {}

void VellumarkFinder::Lookup(std::span<const ICard* const> cardsInHand, const Emit& emit) const {
    Search s{cardsInHand, std::vector<char>(cardsInHand.size(), 0), {}, emit};
    s.path.reserve(cardsInHand.size());
    s.Run(library->Root(), 0);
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
