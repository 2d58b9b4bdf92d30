#include "platform/PooledAllocation.h"

#include <array>
#include <new>

namespace vm {
namespace {

// Sanitizer builds use the general allocator, so that a node used after its end is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 1024;       // bigger objects go to the general allocator
constexpr std::size_t kKeptPerSize = 4096;  // free blocks kept per size; the rest are given back

struct FreeBlock {
    FreeBlock* next;
};

struct SizeList {
    FreeBlock* head = nullptr;
    std::size_t count = 0;
};

// Each block is one allocation of its own, so blocks may be freed on another thread than the one
// that made them, and a thread that ends gives all of its kept blocks back.
struct Pool {
    std::array<SizeList, kLargest / kGrain> lists{};
    ~Pool();
};

enum class PoolState : unsigned char { Unused, Alive, Gone };
thread_local PoolState poolState = PoolState::Unused;

Pool& ThreadPool() {
    thread_local Pool pool;
    if (poolState == PoolState::Unused) poolState = PoolState::Alive;
    return pool;
}

Pool::~Pool() {
    poolState = PoolState::Gone;
    for (SizeList& l : lists)
        while (l.head) {
            FreeBlock* b = l.head;
            l.head = b->next;
            ::operator delete(static_cast<void*>(b));
        }
}

std::size_t Rounded(std::size_t size) { return (size + kGrain - 1) / kGrain * kGrain; }

}  // namespace

void* PooledAllocation::operator new(std::size_t size) { return PoolAllocate(size); }

void PooledAllocation::operator delete(void* p, std::size_t size) noexcept { PoolFree(p, size); }

void* PoolAllocate(std::size_t size) {
    const std::size_t rounded = Rounded(size);
    if (!kPooled || rounded > kLargest || poolState == PoolState::Gone) return ::operator new(rounded);
    SizeList& l = ThreadPool().lists[rounded / kGrain - 1];
    if (FreeBlock* b = l.head) {
        l.head = b->next;
        --l.count;
        return b;
    }
    return ::operator new(rounded);
}

void PoolFree(void* p, std::size_t size) noexcept {
    if (!p) return;
    const std::size_t rounded = Rounded(size);
    if (!kPooled || rounded > kLargest) {
        ::operator delete(p);
        return;
    }
    // A thread that has not pooled yet, or is taking its pool down (statics freed at exit), frees
    // at once.
    if (poolState != PoolState::Alive) {
        ::operator delete(p);
        return;
    }
    SizeList& l = ThreadPool().lists[rounded / kGrain - 1];
    if (l.count >= kKeptPerSize) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = l.head;
    l.head = b;
    ++l.count;
}

}  // namespace vm
