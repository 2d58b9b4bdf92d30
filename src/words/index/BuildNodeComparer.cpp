/*
 * Compares and hashes build nodes by structure, using explicit work stacks instead of recursion.
 * Equality follows child and sibling links in step and borrows hashes already stored in the nodes
 * to reject early, but computes none itself. Hashing stores a result in each node it finishes, so
 * later calls stop at those nodes.
 */
#include "words/index/BuildNodeComparer.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "words/index/BuildNode.h"

namespace vm {

bool BuildNodeComparer::Equals(const BuildNode* a, const BuildNode* b) {
    // Explicit stack: a long word makes the structure deep.
    std::vector<std::pair<const BuildNode*, const BuildNode*>> pending{{a, b}};
    while (!pending.empty()) {
        auto [x, y] = pending.back();
        pending.pop_back();
        if (x == y) continue;
        if (!x || !y) return false;
        if (x->letter != y->letter || x->Terminal() != y->Terminal()) return false;
        // Different hashes prove a difference; equal ones prove nothing, so the walk goes on.
        if (x->hashCalculated && y->hashCalculated && x->hashCode != y->hashCode) return false;
        pending.emplace_back(x->NextSibling, y->NextSibling);
        pending.emplace_back(x->FirstChild, y->FirstChild);
    }
    return true;
}

int BuildNodeComparer::GetHashCode(BuildNode* node) {
    if (node->hashCalculated) return node->hashCode;
    // Post-order over the nodes whose hash is still missing; 32-bit wrap-around arithmetic.
    std::vector<std::pair<BuildNode*, bool>> pending{{node, false}};
    while (!pending.empty()) {
        auto [x, expanded] = pending.back();
        if (x->hashCalculated) {
            pending.pop_back();
            continue;
        }
        if (!expanded) {
            // The node stays on the stack below its links and comes up again once both have
            // hashes.
            pending.back().second = true;
            if (x->NextSibling && !x->NextSibling->hashCalculated) pending.emplace_back(x->NextSibling, false);
            if (x->FirstChild && !x->FirstChild->hashCalculated) pending.emplace_back(x->FirstChild, false);
            continue;
        }
        pending.pop_back();
        uint32_t c = x->letter;
        // A plain 'a' (97) without links gives 6357089 * 7 = 44499623; as a word end, 44499720.
        uint32_t h = (c | (c << 16)) * 7u;
        if (x->Terminal()) h += 97u;
        if (x->FirstChild) h = h * 13u + static_cast<uint32_t>(x->FirstChild->hashCode);
        if (x->NextSibling) h = h * 17u + static_cast<uint32_t>(x->NextSibling->hashCode);
        x->hashCode = static_cast<int>(h);
        x->hashCalculated = true;
    }
    return node->hashCode;
}

}  // namespace vm
