/*
 * Loads a word index into flat arrays in stages: Build decodes and bounds-checks the records,
 * SumUp works out heights and word lengths, Letter lists children by letter, and Pack lays the
 * reachable records out again breadth first. Each stage reads what earlier ones left, so their
 * order is fixed. Letter and Pack may give up without an error and leave their arrays empty; the
 * flat records and node objects still answer lookups then.
 */
#include "words/index/MemoryLibrary.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "words/index/Node.h"
#include "words/index/WordIndexError.h"

namespace vm {

MemoryLibrary::MemoryLibrary(const std::filesystem::path& filename) {
    std::ifstream in(filename, std::ios::binary);
    if (!in) throw WordIndexError("cannot open word index '" + filename.string() + "'");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw WordIndexError("cannot read word index '" + filename.string() + "'");
    Build(bytes, filename.string());
}

MemoryLibrary::MemoryLibrary(std::span<const uint8_t> bytes, const std::string& name) { Build(bytes, name); }

void MemoryLibrary::Build(std::span<const uint8_t> bytes, const std::string& name) {
    // Bytes after the last whole record are ignored: 30 bytes give 2 records.
    const std::size_t count = bytes.size() / vm::Node::SIZE;
    if (count == 0) throw WordIndexError("word index '" + name + "' is truncated: it holds no root record");
    nodes_ = std::make_shared<std::vector<MemoryNode>>(count);
    flat_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const vm::Node n = vm::Node::Decode(bytes.data() + i * vm::Node::SIZE);
        // The later stages index the arrays with these links unchecked, so the bound has to hold
        // here. Link 0 passes and means "no node".
        if (n.firstChild >= count || n.nextSibling >= count)
            throw WordIndexError("word index '" + name + "' is truncated: record " + std::to_string(i) +
                                 " links past its last record");
        MemoryNode& m = (*nodes_)[i];
        m.library = this;
        m.firstChild = n.firstChild;
        m.nextSibling = n.nextSibling;
        m.letter = n.letter;
        m.terminal = n.terminal;
        flat_[i] = Flat{n.firstChild, n.nextSibling, n.letter, n.terminal, 0};
    }
    SumUp();
    Letter();
    // Pack has copied what it needs; the swap gives the memory back, which clear() would not.
    std::vector<uint32_t>().swap(lengths_);
}

// Fills local arrays and stores them only after the last chain has passed, so an early return
// leaves IsLettered() false.
void MemoryLibrary::Letter() {
    const std::size_t count = flat_.size();
    std::vector<Lettered> lettered(count, Lettered{0, 0});
    std::vector<uint32_t> kids;
    // Records sharing a chain share its list: where each chain's list starts, and its letters.
    std::vector<uint32_t> listed(count, UINT32_MAX);
    std::vector<uint32_t> chainMask(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const uint32_t start = flat_[i].firstChild;
        if (start == 0) continue;
        // Lists are kept per starting record, so a parent that links into the middle of another
        // chain gets a list of its own.
        if (listed[start] == UINT32_MAX) {
            listed[start] = static_cast<uint32_t>(kids.size());
            int previous = -1;
            for (uint32_t c = start; c != 0; c = flat_[c].nextSibling) {
                // The strict ascent also ends the walk on a chain that links back to itself. For
                // 'c' followed by 'b', 1 <= 2 gives up.
                const char16_t l = flat_[c].letter;
                // Anything else: the search keeps walking chains, with their checks.
                if (l < u'a' || l > u'z' || static_cast<int>(l - u'a') <= previous) return;
                previous = l - u'a';
                chainMask[start] |= 1u << previous;
                kids.push_back(c);
            }
        }
        // If the first chain is 'a', 'c', its parent gets mask 5 and base 0, and the next list
        // starts at 2.
        lettered[i] = Lettered{chainMask[start], listed[start]};
    }
    lettered_ = std::move(lettered);
    kids_ = std::move(kids);
    Pack();
}

void MemoryLibrary::Pack() {
    // The packed array needs the root plus at most one entry per listed child, and a link has 26
    // bits for a position.
    if (kids_.size() + 1 >= Packed::kMaxRecords) return;
    auto record = [this](uint32_t node) {
        const Flat& f = flat_[node];
        // Six bits hold the height, so 63 stands for 63 or more, and for the unknown 255 as well.
        const uint32_t height = f.height >= 63 ? 63u : f.height;
        return Packed{lettered_[node].mask | (f.terminal ? Packed::kWordEnd : 0u), height << 26};
    };
    // The union of the children's masks: children with masks 2 and 4 give 6, meaning 'b' and 'c'
    // occur two letters down.
    auto next = [this](uint32_t node) {
        uint32_t letters = 0;
        for (uint32_t c = flat_[node].firstChild; c != 0; c = flat_[c].nextSibling) letters |= lettered_[c].mask;
        return letters;
    };
    // Chains shared by several records are laid out once; a chain is known by its first record.
    std::vector<uint32_t> placed(flat_.size(), UINT32_MAX);
    std::vector<Packed> packed{record(0)};
    std::vector<uint32_t> packedNext{next(0)};
    std::vector<uint32_t> lengths{lengths_[0]};
    packed.reserve(kids_.size() + 1);
    packedNext.reserve(kids_.size() + 1);
    struct Open {
        uint32_t at;    // in packed
        uint32_t node;  // in flat_
    };
    // Breadth first: a chain is laid out when its parent is reached, in the order parents were.
    std::vector<Open> open{{0, 0}};
    // The list grows inside the loop and may move in memory, hence the index and the copied fields
    // rather than iterators or references.
    for (std::size_t o = 0; o < open.size(); ++o) {
        const uint32_t at = open[o].at;
        const uint32_t start = flat_[open[o].node].firstChild;
        if (start == 0) continue;
        if (placed[start] == UINT32_MAX) {
            uint32_t k = static_cast<uint32_t>(packed.size());
            // Noted before the children are visited, so a later parent of the same chain links
            // here instead of laying it out again.
            placed[start] = k;
            for (uint32_t c = start; c != 0; c = flat_[c].nextSibling) {
                packed.push_back(record(c));
                packedNext.push_back(next(c));
                lengths.push_back(lengths_[c]);
                open.push_back({k++, c});
            }
        }
        // The low 26 bits were still zero, so OR sets them and keeps the height. A childless
        // record keeps 0 there.
        packed[at].link |= placed[start];
    }
    // A separate pass, because a parent's record is written before its children's.
    std::vector<uint32_t> ends(packed.size(), 0);
    for (std::size_t i = 0; i < packed.size(); ++i) {
        uint32_t kid = packed[i].Kids();
        // Taking the lowest bit each time keeps step with children stored in letter order. With
        // mask 5 and only the second child ending a word, the result is 4.
        for (uint32_t rest = packed[i].Mask(); rest; rest &= rest - 1, ++kid)
            if (packed[kid].Terminal()) ends[i] |= rest & ~(rest - 1);
    }
    packed_ = std::move(packed);
    packedNext_ = std::move(packedNext);
    packedEnds_ = std::move(ends);
    packedLengths_ = std::move(lengths);
}

void MemoryLibrary::SumUp() {
    const std::size_t count = flat_.size();
    lengths_.assign(count, 0);
    // The loosest answers, height 255 and all 32 lengths possible, so that no branch is ruled out
    // by a bound that could not be worked out.
    auto anything = [this] {
        for (Flat& f : flat_) f.height = 255;
        std::fill(lengths_.begin(), lengths_.end(), ~0u);
    };
    // Depth first from the root, children before their parent; a node met again while still
    // open is a loop. The chain under a node counts as that node's children.
    enum : uint8_t { Unseen, Open, Done };
    std::vector<uint8_t> state(count, Unseen);
    struct Frame {
        uint32_t node;
        uint32_t at;  // the chain member to look at next (0: none left)
        int siblings;
    };
    std::vector<Frame> stack{{0, flat_[0].firstChild, 0}};
    state[0] = Open;
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.at == 0) {
            int height = 0;
            uint32_t lengths = flat_[f.node].terminal ? 1u : 0u;
            // The whole chain is Done by now, so the children's heights and lengths are final.
            for (uint32_t c = flat_[f.node].firstChild; c != 0; c = flat_[c].nextSibling) {
                height = std::max(height, 1 + flat_[c].height);
                // Each length grows by one letter: a child with bits 0 and 2 (5) adds bits 1 and 3
                // (10). Bit 31 is shifted out, so words ending 32 or more letters below leave no
                // trace.
                lengths |= lengths_[c] << 1;
            }
            lengths_[f.node] = lengths;
            // Capped at 254, because 255 is kept for "unknown".
            flat_[f.node].height = static_cast<uint8_t>(std::min(height, 254));
            state[f.node] = Done;
            stack.pop_back();
            continue;
        }
        const uint32_t c = f.at;
        const uint32_t next = flat_[c].nextSibling;
        // Letters need not be a-z here, so rising order alone would not limit a chain to 26.
        if (++f.siblings > kMaxSiblings || (next != 0 && flat_[next].letter <= flat_[c].letter)) return anything();
        // Must come before the push below, which may move the stack and leave f dangling.
        f.at = next;
        // An open child is an ancestor of itself. A Done one is merely shared, and its results are
        // reused.
        if (state[c] == Open) return anything();
        if (state[c] == Unseen) {
            state[c] = Open;
            stack.push_back({c, flat_[c].firstChild, 0});
        }
    }
    // Records no search reaches keep their zeros; nothing walks them.
}

NodePtr MemoryLibrary::At(uint32_t i) const {
    // Offset 0 is the root, which no link points to: as a link it means "no node".
    if (i == 0) return nullptr;
    // The pointer shares ownership of the whole node array, so no node is allocated here.
    // Following its links still goes through the library, which must be alive then.
    return NodePtr(nodes_, &(*nodes_)[i]);
}

NodePtr MemoryLibrary::Node0() const { return NodePtr(nodes_, &(*nodes_)[0]); }

NodePtr MemoryLibrary::MemoryNode::Get(char16_t l) const {
    // A node does not store its record number; its position in the array gives it.
    const uint32_t at = library->Child(static_cast<uint32_t>(this - library->nodes_->data()), l);
    return library->At(at);
}

uint32_t MemoryLibrary::Child(uint32_t node, char16_t l) const {
    // Chains ascend strictly, so the walk may stop once it passes the letter.
    uint32_t at = flat_[node].firstChild;
    int siblings = 1;
    // Looking for 'c' in the chain 'a', 'b', 'd' stops at 'd' and returns 0.
    while (at != 0 && flat_[at].letter < l) {
        const uint32_t next = flat_[at].nextSibling;
        // Checked before each step, so a chain that loops back throws instead of running forever.
        if (next != 0 && (flat_[next].letter <= flat_[at].letter || ++siblings > kMaxSiblings))
            throw WordIndexError("word index is damaged: sibling letters out of order or more than " +
                                 std::to_string(kMaxSiblings) + " under one node");
        at = next;
    }
    return at != 0 && flat_[at].letter == l ? at : 0;
}

}  // namespace vm
