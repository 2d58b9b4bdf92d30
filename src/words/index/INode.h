#pragma once

#include <memory>

namespace vm {

class INode;
// Nodes are shared values: a reader may drop its own copy (for instance on cache eviction)
// while a search still holds the node. Nothing relies on node identity.
using NodePtr = std::shared_ptr<const INode>;

// The most children a node of a word index can have: one per letter a-z, in order.
inline constexpr int kMaxSiblings = 26;

// One node of a word trie.
class INode {
public:
    virtual ~INode() = default;
    virtual char16_t Letter() const = 0;
    virtual NodePtr FirstChild() const = 0;
    virtual NodePtr NextSibling() const = 0;
    // A word ends here.
    virtual bool Terminal() const = 0;
    // The child with that letter, or null.
    virtual NodePtr Get(char16_t letter) const = 0;
};

}  // namespace vm
