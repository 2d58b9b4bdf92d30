#include "words/index/NodeCache.h"

#include <cerrno>
#include <cstring>

#include "words/index/Node.h"
#include "words/index/WordIndexError.h"

namespace vm {

NodeCache::NodeCache(const std::filesystem::path& filename, int capacity) : name(filename.string()), cache(capacity) {
    errno = 0;
    file = std::fopen(filename.c_str(), "rb");
    if (!file) throw WordIndexError("cannot open word index '" + name + "': " + std::strerror(errno ? errno : ENOENT));
    std::error_code ec;
    auto size = std::filesystem::file_size(filename, ec);
    if (ec) {
        std::fclose(file);
        file = nullptr;
        throw WordIndexError("cannot open word index '" + name + "': " + ec.message());
    }
    fileSize = size;
    try {
        root = Read(0);
    } catch (...) {
        Dispose();
        throw;
    }
}

NodeCache::~NodeCache() { Dispose(); }

void NodeCache::Dispose() {
    if (file) std::fclose(file);
    file = nullptr;
}

std::shared_ptr<const RandomNode> NodeCache::Get(uint32_t offset) {
    if (offset == 0) return nullptr;
    if (auto* hit = cache.find(offset)) return *hit;
    auto node = Read(offset);
    cache.add(offset, node);
    return node;
}

std::shared_ptr<const RandomNode> NodeCache::Read(uint32_t offset) {
    uint64_t at = static_cast<uint64_t>(offset) * Node::SIZE;
    if (!file) throw WordIndexError("word index '" + name + "' is closed");
    if (at + Node::SIZE > fileSize)
        throw WordIndexError("word index '" + name + "' is truncated: record " + std::to_string(offset) +
                             " needs bytes " + std::to_string(at) + "-" + std::to_string(at + Node::SIZE - 1) +
                             " but the file has " + std::to_string(fileSize) + " bytes");
    uint8_t record[Node::SIZE];
    if (std::fseek(file, static_cast<long>(at), SEEK_SET) != 0 || std::fread(record, 1, Node::SIZE, file) != Node::SIZE)
        throw WordIndexError("cannot read record " + std::to_string(offset) + " of word index '" + name + "'");
    ++recordsRead;
    Node n = Node::Decode(record);
    return std::make_shared<const RandomNode>(this, n.letter, n.firstChild, n.nextSibling, n.terminal);
}

}  // namespace vm
