#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "words/index/ILibrary.h"

namespace vm {

// A whole index file read into memory at once: every record decoded, links checked, served
// without further reads. For the computer seats' indexes, which each search walks by the thousand
// nodes; about 4.5 MB in memory per 1 MB file. Read-only once made, so any number of searches
// (one per thread) may share it.
// Besides the node objects of the reader's interface it keeps the records as a flat array, which
// the word search walks by index: no reference counts, no virtual calls, a quarter of the bytes.
// A missing, short or damaged file throws WordIndexError.
class MemoryLibrary final : public ILibrary {
public:
    explicit MemoryLibrary(const std::filesystem::path& filename);
    // The records of an index file's bytes; `name` names it in errors.
    MemoryLibrary(std::span<const uint8_t> bytes, const std::string& name);

    NodePtr Root() const override { return Node0(); }
    std::size_t Count() const { return nodes_->size(); }

    // One record as the search walks it. Index 0 is the root; as a link, 0 means "no node".
    // `height` is the most letters a word can still add below the node, so that a search can tell
    // a branch is too short without walking it. In a damaged index (a chain out of order or too
    // long, a link looping back) every node says 255, "unknown".
    struct Flat {
        uint32_t firstChild;
        uint32_t nextSibling;
        char16_t letter;
        bool terminal;
        uint8_t height;
    };
    std::span<const Flat> Records() const { return flat_; }
    // The child of record `node` with that letter, or 0. A damaged chain throws WordIndexError.
    uint32_t Child(uint32_t node, char16_t letter) const;

    // When every chain holds letters a-z in strictly ascending order (as every built index does),
    // each record also lists its children by letter: `mask` has bit k set for a child with letter
    // 'a' + k, and the children, in letter order, stand at Kids()[base...]. A search then goes
    // straight to the children whose letters it can use instead of walking the chain.
    struct Lettered {
        uint32_t mask;
        uint32_t base;
    };
    bool IsLettered() const { return !lettered_.empty(); }
    std::span<const Lettered> ByLetter() const { return lettered_; }
    std::span<const uint32_t> Kids() const { return kids_; }

    // The lettered records once more, laid out for the computer's word search: what a visit reads
    // in eight bytes, and a node's children side by side in letter order, the nodes near the root
    // first (level by level), so that the part of the index a search mostly walks stays small in
    // the processor's caches. Record 0 is the root. Empty unless IsLettered(), and for an index too
    // large for the packed links (more than 2^26 records, far beyond any word list).
    struct Packed {
        uint32_t letters;  // bit k: a child with letter 'a' + k; bit 31: a word ends here
        uint32_t link;     // bits 0-25: where the children stand; bits 26-31: Flat::height, at most 63
        static constexpr uint32_t kWordEnd = 1u << 31;
        static constexpr uint32_t kMaxRecords = 1u << 26;
        bool Terminal() const { return (letters & kWordEnd) != 0; }
        uint32_t Mask() const { return letters & ~kWordEnd; }
        uint32_t Kids() const { return link & (kMaxRecords - 1); }
        int Height() const { return static_cast<int>(link >> 26); }
    };
    std::span<const Packed> Search() const { return packed_; }
    // Per packed record, the letters of its children's children (bit k for 'a' + k): read only
    // when a search needs two more letters, so kept apart from the records.
    std::span<const uint32_t> SearchNext() const { return packedNext_; }
    // Per packed record, the letters of its children where a word ends: a search with one
    // position left needs nothing else of them.
    std::span<const uint32_t> SearchEnds() const { return packedEnds_; }
    // Per packed record, bit d set when a word ends d letters below it (d < 32; bit 0: here).
    std::span<const uint32_t> SearchLengths() const { return packedLengths_; }

    class MemoryNode final : public INode {
    public:
        char16_t Letter() const override { return letter; }
        NodePtr FirstChild() const override { return library->At(firstChild); }
        NodePtr NextSibling() const override { return library->At(nextSibling); }
        bool Terminal() const override { return terminal; }
        NodePtr Get(char16_t letter) const override;

        const MemoryLibrary* library = nullptr;
        uint32_t firstChild = 0;
        uint32_t nextSibling = 0;
        char16_t letter = 0;
        bool terminal = false;
    };

private:
    void Build(std::span<const uint8_t> bytes, const std::string& name);
    void SumUp();
    void Letter();
    // Null for 0 (no node) except for the root itself.
    NodePtr At(uint32_t i) const;
    NodePtr Node0() const;
    std::shared_ptr<std::vector<MemoryNode>> nodes_;
    std::vector<Flat> flat_;
    std::vector<Lettered> lettered_;
    std::vector<uint32_t> kids_;
    std::vector<Packed> packed_;
    std::vector<uint32_t> packedNext_;
    std::vector<uint32_t> packedEnds_;
    std::vector<uint32_t> packedLengths_;
    std::vector<uint32_t> lengths_;  // per record of flat_, only while loading
    void Pack();
};

}  // namespace vm
