#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_set>

#include "words/index/BuildNodeComparer.h"
#include "words/index/Node.h"

namespace vm {

class BuildNode;
// Nodes live in the builder's arena for the whole build; links between them are plain pointers.
using BuildNodeArena = std::deque<BuildNode>;
using CanonicalNodes = std::unordered_set<BuildNode*, BuildNodeComparer, BuildNodeComparer>;

// One trie node while an index is being built.
class BuildNode {
public:
    // Every node ever created in this process, roots included.
    static int Count;

    BuildNode(BuildNodeArena& arena, char16_t letter, BuildNode* parent);
    BuildNode(const BuildNode&) = delete;
    BuildNode& operator=(const BuildNode&) = delete;

    uint32_t Offset = 0;
    BuildNode* FirstChild = nullptr;
    BuildNode* NextSibling = nullptr;
    BuildNode* Parent = nullptr;
    const char16_t letter;
    int mark = 0;
    bool hashCalculated = false;
    int hashCode = -1;

    bool Terminal() const { return terminal; }
    // Throws std::logic_error "Hashcode already calculated" once the node is frozen.
    void SetTerminal(bool value);

    std::u16string Path() const;
    Node ToNode() const;
    // Distinct nodes reachable from here whose mark is not yet nextMark; marks them.
    int GetCount(int nextMark);
    // Merges every child and sibling link below this node with an equal canonical node.
    // Returns the nodes processed: this one plus each node entered into the table.
    int Deduplicate(CanonicalNodes& canonicalNodes);
    // Throws std::logic_error "Hash already calculated" once the node is frozen.
    BuildNode* GetOrCreateChild(char16_t l);

private:
    BuildNodeArena& arena;
    bool terminal = false;
};

}  // namespace vm
