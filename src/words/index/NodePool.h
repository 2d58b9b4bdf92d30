#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace vm {

// Recycles the storage of decoded index nodes, so a cache miss once the search is warm costs no
// heap allocation. All blocks have the size of the first request; others go to the heap.
class NodePool {
public:
    NodePool() = default;
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    void* Allocate(std::size_t bytes);
    void Release(void* p, std::size_t bytes);

private:
    struct Free {
        Free* next;
    };
    static constexpr std::size_t SlabBlocks = 256;
    std::size_t blockSize = 0;
    Free* free = nullptr;
    std::vector<std::unique_ptr<std::byte[]>> slabs;
};

// Allocator over a shared NodePool, for std::allocate_shared. Each allocation keeps the pool
// alive, so nodes may outlive the cache that made them.
template <typename T>
class NodePoolAllocator {
public:
    using value_type = T;
    explicit NodePoolAllocator(std::shared_ptr<NodePool> pool_) : pool(std::move(pool_)) {}
    template <typename U>
    NodePoolAllocator(const NodePoolAllocator<U>& other) : pool(other.pool) {}

    T* allocate(std::size_t n) { return static_cast<T*>(pool->Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { pool->Release(p, n * sizeof(T)); }

    template <typename U>
    bool operator==(const NodePoolAllocator<U>& other) const { return pool == other.pool; }

    std::shared_ptr<NodePool> pool;
};

}  // namespace vm
