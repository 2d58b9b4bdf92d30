/*
 * Grows a letter trie one child at a time, then merges equal subtrees into a compact graph whose
 * nodes convert to flat Node records. GetOrCreateChild and SetTerminal throw once a node's hash is
 * calculated, so words go in before merging. ToNode copies Offset values as they stand, so these
 * must be set before it is called.
 */
#include "words/index/BuildNode.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vm {

int BuildNode::Count = 0;

BuildNode::BuildNode(BuildNodeArena& arena_, char16_t letter_, BuildNode* parent)
    : Parent(parent), letter(letter_), arena(arena_) {
    ++Count;
}

void BuildNode::SetTerminal(bool value) {
    if (hashCalculated) throw std::logic_error("Hashcode already calculated");
    terminal = value;
}

// Parent links survive merging, so a shared node reports only the path it was created on. The
// root, having no Parent, adds no letter.
std::u16string BuildNode::Path() const {
    std::u16string path;
    for (const BuildNode* n = this; n && n->Parent; n = n->Parent) path.push_back(n->letter);
    std::reverse(path.begin(), path.end());
    return path;
}

Node BuildNode::ToNode() const {
    Node n;
    n.letter = letter;
    n.firstChild = FirstChild ? FirstChild->Offset : 0;
    n.nextSibling = NextSibling ? NextSibling->Offset : 0;
    n.terminal = terminal;
    return n;
}

// Each call needs a mark the nodes don't already carry: repeating the last one returns 0. Marking
// also counts a shared node once.
int BuildNode::GetCount(int nextMark) {
    int count = 0;
    std::vector<BuildNode*> pending{this};
    while (!pending.empty()) {
        BuildNode* x = pending.back();
        pending.pop_back();
        if (x->mark == nextMark) continue;
        x->mark = nextMark;
        ++count;
        for (BuildNode* c = x->FirstChild; c; c = c->NextSibling) pending.push_back(c);
    }
    return count;
}

int BuildNode::Deduplicate(CanonicalNodes& canonicalNodes) {
    // Bottom-up: a node's links are merged once everything below and after it is canonical.
    // That yields the same graph as merging top-down (one node per distinct structure) and the
    // same count (this node plus one per table entry), without recursion on deep words.
    int count = 1;
    // The first node of each structure stays in the table and replaces later equals: "bat" and
    // "cat" shrink from 7 nodes to 5, root included.
    auto canonical = [&](BuildNode* n) {
        auto [it, inserted] = canonicalNodes.insert(n);
        if (inserted) ++count;
        return *it;
    };
    std::vector<std::pair<BuildNode*, int>> pending{{this, 0}};
    while (!pending.empty()) {
        auto& [x, state] = pending.back();
        if (state == 0) {
            // Advance the state before pushing, since growing the vector can invalidate these
            // references.
            state = 1;
            if (x->FirstChild && !canonicalNodes.contains(x->FirstChild)) pending.emplace_back(x->FirstChild, 0);
        } else if (state == 1) {
            state = 2;
            if (x->NextSibling && !canonicalNodes.contains(x->NextSibling)) pending.emplace_back(x->NextSibling, 0);
        } else {
            BuildNode* node = x;
            pending.pop_back();
            if (node->FirstChild) node->FirstChild = canonical(node->FirstChild);
            if (node->NextSibling) node->NextSibling = canonical(node->NextSibling);
        }
    }
    return count;
}

// Siblings stay in ascending letter order without duplicates: adding b between a and c relinks a
// to b and b to c.
BuildNode* BuildNode::GetOrCreateChild(char16_t l) {
    if (hashCalculated) throw std::logic_error("Hash already calculated");
    BuildNode* prev = nullptr;
    BuildNode* c = FirstChild;
    while (c && c->letter < l) {
        prev = c;
        c = c->NextSibling;
    }
    if (c && c->letter == l) return c;
    // Links are raw pointers into the arena, so its elements must not move as it grows.
    BuildNode* created = &arena.emplace_back(arena, l, this);
    created->NextSibling = c;
    if (prev) prev->NextSibling = created;
    else FirstChild = created;
    return created;
}

}  // namespace vm
