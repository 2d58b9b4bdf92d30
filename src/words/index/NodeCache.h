#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <list>
#include <string>
#include <vector>

#include "words/index/ILibrary.h"
#include "words/index/LRUCache.h"
#include "words/index/NodePool.h"
#include "words/index/RandomNode.h"

namespace vm {

// Serves the nodes of an index file on demand: one seek and one 13-byte record per miss,
// the most recently used nodes kept in an LRU cache (1000 by default), the root held outside it.
// Like a buffered file stream, the file is read in 4 KB blocks, and a seek that lands inside
// the current block costs no system call.
// Opening a missing file, or needing a record the file does not hold, throws WordIndexError.
// Not safe for concurrent use: the file has one position.
class NodeCache final : public ILibrary {
public:
    static constexpr int DefaultCapacity = 1000;

    explicit NodeCache(const std::filesystem::path& filename, int capacity = DefaultCapacity);
    ~NodeCache() override;
    NodeCache(const NodeCache&) = delete;
    NodeCache& operator=(const NodeCache&) = delete;

    NodePtr Root() const override { return root; }
    // Null for 0, the link to no node.
    std::shared_ptr<const RandomNode> Get(uint32_t offset);
    std::shared_ptr<const RandomNode> Read(uint32_t offset);
    void Dispose();

    // Throws WordIndexError: the record breaks the ascending order of its sibling chain, which a
    // built index never does (and which would let a damaged file loop forever).
    [[noreturn]] static void Corrupt(const NodeCache& cache, uint32_t offset);
    const std::string& Name() const { return name; }

    // Records read from the file so far, root included.
    uint64_t RecordsRead() const { return recordsRead; }
    // Blocks fetched from the file system so far.
    uint64_t BlocksRead() const { return blocksRead; }
    uint64_t FileSize() const { return fileSize; }
    using Cached = std::shared_ptr<const RandomNode>;
    using CacheIndex = DenseIndex<std::list<LRUCacheItem<uint32_t, Cached>>::iterator>;
    using Cache_t = LRUCache<uint32_t, Cached, CacheIndex>;
    const Cache_t& Cache() const { return cache; }

private:
    std::string name;
    std::FILE* file = nullptr;
    uint64_t fileSize = 0;
    uint64_t recordsRead = 0;
    uint64_t blocksRead = 0;
    static constexpr std::size_t BlockSize = 4096;
    std::vector<uint8_t> block;
    uint64_t blockStart = 0;
    std::size_t blockLength = 0;
    std::shared_ptr<NodePool> pool = std::make_shared<NodePool>();
    std::shared_ptr<const RandomNode> root;
    Cache_t cache;
};

}  // namespace vm
