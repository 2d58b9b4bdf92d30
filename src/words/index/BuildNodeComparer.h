#pragma once

#include <cstddef>

namespace vm {

class BuildNode;

// Structural equality of build nodes: letter, word-end flag, first child and next sibling,
// all compared recursively, so a node's identity covers its subtree and its later siblings.
// The hash is cached in the node, which freezes it against further changes.
class BuildNodeComparer {
public:
    static bool Equals(const BuildNode* a, const BuildNode* b);
    static int GetHashCode(BuildNode* node);

    bool operator()(const BuildNode* a, const BuildNode* b) const { return Equals(a, b); }
    std::size_t operator()(BuildNode* node) const { return static_cast<std::size_t>(static_cast<unsigned>(GetHashCode(node))); }
};

}  // namespace vm
