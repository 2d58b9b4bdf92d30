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

}  // namespace vm
