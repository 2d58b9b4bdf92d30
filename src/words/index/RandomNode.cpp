/*
 * Turns stored record numbers into nodes by asking the cache on each call, and finds a child by
 * letter along the sibling chain.
 */
#include "words/index/RandomNode.h"

#include "words/index/NodeCache.h"

namespace vm {

RandomNode::RandomNode(NodeCache* cache_, char16_t letter_, uint32_t firstChild_, uint32_t nextSibling_, bool terminal_)
    : cache(cache_), firstChild(firstChild_), nextSibling(nextSibling_), letter(letter_), terminal(terminal_) {}

NodePtr RandomNode::FirstChild() const { return cache->Get(firstChild); }

NodePtr RandomNode::NextSibling() const { return cache->Get(nextSibling); }

NodePtr RandomNode::Get(char16_t l) const {
    // Chains ascend strictly, so the walk may stop once it passes the letter.
    std::shared_ptr<const RandomNode> n = cache->Get(firstChild);
    int siblings = 1;
    while (n && n->Letter() < l) {
        std::shared_ptr<const RandomNode> next = cache->Get(n->nextSibling);
        // Equal or falling letters, or more than kMaxSiblings nodes, mean a damaged chain;
        // siblings starts at 1 for the first child.
        if (next && (next->Letter() <= n->Letter() || ++siblings > kMaxSiblings)) NodeCache::Corrupt(*cache, n->nextSibling);
        n = std::move(next);
    }
    // In a chain a, d a search for c stops at d and gives null.
    return n && n->Letter() == l ? n : nullptr;
}

}  // namespace vm
