#pragma once

#include <cstdint>

#include "words/index/INode.h"

namespace vm {

class NodeCache;

// A node of an index file, decoded from its record; its links are resolved through the owning
// cache when asked for. Must not outlive that cache.
class RandomNode final : public INode {
public:
    RandomNode(NodeCache* cache, char16_t letter, uint32_t firstChild, uint32_t nextSibling, bool terminal);

    char16_t Letter() const override { return letter; }
    NodePtr FirstChild() const override;
    NodePtr NextSibling() const override;
    bool Terminal() const override { return terminal; }
    NodePtr Get(char16_t letter) const override;

    NodeCache* const cache;
    const uint32_t firstChild;
    const uint32_t nextSibling;

private:
    const char16_t letter;
    const bool terminal;
};

}  // namespace vm
