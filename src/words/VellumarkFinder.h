#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "words/CardUse.h"
#include "words/ICard.h"
#include "words/index/ILibrary.h"

namespace vm {

// Lists every word of a library that a set of cards can spell, any card standing in as a wild
// letter. Order: depth-first in the library's letter order; at each position the real cards
// (lower index first) before a wild; a word after every longer word that extends it.
class VellumarkFinder {
public:
    explicit VellumarkFinder(std::unique_ptr<ILibrary> library);

    // Each found word as its positions in word order. `emit` sees the path only during the call.
    using Emit = std::function<void(std::span<const CardUse>)>;
    void Lookup(std::span<const ICard* const> cardsInHand, const Emit& emit) const;
    std::vector<std::vector<CardUse>> Lookup(std::span<const ICard* const> cardsInHand) const;

    // The results of Lookup, in the same order, that may use at most one real card fewer than the
    // best result; the caller drops the rest once it knows the best. Branches that cannot reach
    // that many real cards are not searched, which makes large hands affordable.
    void LookupNearBest(std::span<const ICard* const> cardsInHand, const Emit& emit) const;
    // LookupNearBest without the repeats that cards with the same letters make: of results that
    // differ only in which of such cards they use, the first alone is given.
    void LookupDistinctNearBest(std::span<const ICard* const> cardsInHand, const Emit& emit) const;
    // The same results told by letters: per position a card's first letter or a wild's letter,
    // and whether it is a wild. For callers that need no cards, and cheaper for them.
    using EmitLetters = std::function<void(std::span<const char16_t> letters, std::span<const bool> wild)>;
    void LookupDistinctNearBest(std::span<const ICard* const> cardsInHand, const EmitLetters& emit) const;

    // The node reached after the card's letters, starting with `node` itself as the first letter.
    static NodePtr PlayCard(const ICard& card, const NodePtr& node);

    const std::unique_ptr<ILibrary> library;

    // A search looks at no more nodes than this and gives up with a WordIndexError past it (a
    // fraction of a second): only a damaged index, whose links loop back, makes a search that
    // long. Hands of nine cards on the Hard index look at about 220,000 at most.
    static constexpr uint64_t MaxVisits = 4'000'000;
};

}  // namespace vm
