/*
 * Serves index records from disk through one block buffer and an LRU cache. Get asks the cache
 * first and calls Read on a miss; Read takes the record from the current block or refills it, then
 * decodes it into a shared node. The root is read once by the constructor and stays out of the
 * cache. After Dispose, cached nodes are still returned, but a miss throws.
 */
#include "words/index/NodeCache.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "words/index/Node.h"
#include "words/index/WordIndexError.h"

namespace vm {

namespace {

uint64_t SizeOf(const std::filesystem::path& filename) {
    std::error_code ec;
    auto size = std::filesystem::file_size(filename, ec);
    if (ec) throw WordIndexError("cannot open word index '" + filename.string() + "': " + ec.message());
    return size;
}

}  // namespace

// The cache looks record numbers up in an array that grows to the highest record used.
NodeCache::NodeCache(const std::filesystem::path& filename, int capacity)
    : name(filename.string()), fileSize(SizeOf(filename)), cache(capacity) {
    // Cleared so that an old error is not reported; if fopen sets none, the message falls back to
    // ENOENT.
    errno = 0;
    file = std::fopen(filename.c_str(), "rb");
    if (!file) throw WordIndexError("cannot open word index '" + name + "': " + std::strerror(errno ? errno : ENOENT));
    std::setvbuf(file, nullptr, _IONBF, 0);  // the block below is the only buffer
    try {
        root = Read(0);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the file is closed here.
        Dispose();
        throw;
    }
}

NodeCache::~NodeCache() { Dispose(); }

void NodeCache::Corrupt(const NodeCache& cache, uint32_t offset) {
    throw WordIndexError("word index '" + cache.name + "' is damaged: record " + std::to_string(offset) +
                         " breaks the letter order of its sibling chain, or the chain is longer than " +
                         std::to_string(kMaxSiblings));
}

void NodeCache::Dispose() {
    if (file) std::fclose(file);
    // Null marks the file closed: another Dispose does nothing and Read throws.
    file = nullptr;
}

std::shared_ptr<const RandomNode> NodeCache::Get(uint32_t offset) {
    if (offset == 0) return nullptr;
    if (auto* hit = cache.find(offset)) return *hit;
    // Read may throw, and the cache is then left unchanged.
    auto node = Read(offset);
    cache.add(offset, node);
    return node;
}

std::shared_ptr<const RandomNode> NodeCache::Read(uint32_t offset) {
    // Widened first, since a large record number times 13 overflows 32 bits.
    uint64_t at = static_cast<uint64_t>(offset) * Node::SIZE;
    if (!file) throw WordIndexError("word index '" + name + "' is closed");
    if (at + Node::SIZE > fileSize)
        throw WordIndexError("word index '" + name + "' is truncated: record " + std::to_string(offset) +
                             " needs bytes " + std::to_string(at) + "-" + std::to_string(at + Node::SIZE - 1) +
                             " but the file has " + std::to_string(fileSize) + " bytes");
    if (at < blockStart || at + Node::SIZE > blockStart + blockLength) {
        uint64_t start = at / BlockSize * BlockSize;
        // Record 315 covers bytes 4095-4107, across the edge at 4096, so the block starts at 4095
        // instead of 0.
        if (at + Node::SIZE > start + BlockSize) start = at;  // a record across the block edge
        std::size_t length = static_cast<std::size_t>(std::min<uint64_t>(BlockSize, fileSize - start));
        block.resize(BlockSize);
        // Emptied first, so that after a failed read the old range cannot vouch for overwritten
        // bytes.
        blockLength = 0;
        if (std::fseek(file, static_cast<long>(start), SEEK_SET) != 0 || std::fread(block.data(), 1, length, file) != length)
            throw WordIndexError("cannot read record " + std::to_string(offset) + " of word index '" + name + "'");
        blockStart = start;
        blockLength = length;
        ++blocksRead;
    }
    ++recordsRead;
    Node n = Node::Decode(block.data() + (at - blockStart));
    return std::allocate_shared<const RandomNode>(NodePoolAllocator<RandomNode>(pool), this, n.letter, n.firstChild,
                                                  n.nextSibling, n.terminal);
}

}  // namespace vm
