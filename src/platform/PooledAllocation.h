#pragma once
#include <cstddef>

namespace vm {

// Base of the small objects a table makes and frees by the thousand (scene nodes, card moves):
// freed blocks wait in per-size lists of the freeing thread and are handed out again, instead of
// going back through the general allocator each time. A table's cards, rows and labels are made
// and taken down with every game, and most of their cost was the allocator's.
//
// Derived classes need a virtual destructor (or to be deleted as themselves), so that delete
// passes the size of the whole object.
struct PooledAllocation {
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
};

// The same lists for the small arrays such objects keep (a node's children, an event's handlers).
void* PoolAllocate(std::size_t bytes);
void PoolFree(void* p, std::size_t bytes) noexcept;

template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(PoolAllocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { PoolFree(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace vm
