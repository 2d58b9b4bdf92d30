#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "words/index/ILibrary.h"
#include "words/index/LRUCache.h"
#include "words/index/RandomNode.h"

namespace vm {

// Serves the nodes of an index file on demand: one seek and one 13-byte record per miss,
// the most recently used nodes kept in an LRU cache (1000 by default), the root held outside it.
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

    // Records read from the file so far, root included.
    uint64_t RecordsRead() const { return recordsRead; }
    uint64_t FileSize() const { return fileSize; }
    const LRUCache<uint32_t, std::shared_ptr<const RandomNode>>& Cache() const { return cache; }

private:
    std::string name;
    std::FILE* file = nullptr;
    uint64_t fileSize = 0;
    uint64_t recordsRead = 0;
    std::shared_ptr<const RandomNode> root;
    LRUCache<uint32_t, std::shared_ptr<const RandomNode>> cache;
};

}  // namespace vm
