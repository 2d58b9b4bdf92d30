/*
 * Serves equal blocks from a free list whose links live inside the unused blocks, adding a slab of
 * 256 when the list runs dry; a released block is the next one handed out.
 */
#include "words/index/NodePool.h"

#include <algorithm>

namespace vm {

namespace {

constexpr std::size_t Align = alignof(std::max_align_t);

// With 16-byte alignment 40 becomes 48 and 1 becomes 16, so a block can hold a Free link.
std::size_t Round(std::size_t bytes) { return (std::max(bytes, sizeof(void*)) + Align - 1) / Align * Align; }

}  // namespace

void* NodePool::Allocate(std::size_t bytes) {
    if (blockSize == 0) blockSize = Round(bytes);
    if (Round(bytes) != blockSize) return ::operator new(bytes);
    if (!free) {
        slabs.push_back(std::make_unique<std::byte[]>(blockSize * SlabBlocks));
        std::byte* slab = slabs.back().get();
        for (std::size_t k = SlabBlocks; k-- > 0;) {
            auto* f = reinterpret_cast<Free*>(slab + k * blockSize);
            f->next = free;
            free = f;
        }
    }
    Free* f = free;
    free = f->next;
    return f;
}

void NodePool::Release(void* p, std::size_t bytes) {
    // Needs the size given to Allocate: it alone tells a pool block from a heap one.
    if (Round(bytes) != blockSize) {
        ::operator delete(p);
        return;
    }
    auto* f = static_cast<Free*>(p);
    f->next = free;
    free = f;
}

}  // namespace vm
