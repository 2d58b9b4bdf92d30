#pragma once

#include "words/index/INode.h"

namespace vm {

// A word trie that searches walk node by node.
class ILibrary {
public:
    virtual ~ILibrary() = default;
    virtual NodePtr Root() const = 0;
};

}  // namespace vm
