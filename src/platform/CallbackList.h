#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PooledAllocation.h"

namespace vm {

// An event owned by the object that raises it. Handlers run synchronously in registration order.
// A handler added with a (target, method) key can be removed "if it is the same action" by that key,
// since std::function copies cannot be compared.
template <class... Args>
class CallbackList {
public:
    using Fn = std::function<void(Args...)>;

    uint64_t Add(Fn fn, const void* target = nullptr, std::string_view method = {}) {
        uint64_t id = ++nextId_;
        entries_.push_back({id, target, std::string(method), std::move(fn)});
        return id;
    }
    // Adds unless the same (target, method) is already registered.
    uint64_t AddOnce(Fn fn, const void* target, std::string_view method) {
        if (Contains(target, method)) return 0;
        return Add(std::move(fn), target, method);
    }
    void Remove(const void* target, std::string_view method) {
        std::erase_if(entries_, [&](const Entry& e) { return e.target == target && e.method == method; });
    }
    void RemoveTarget(const void* target) {
        std::erase_if(entries_, [&](const Entry& e) { return e.target == target; });
    }
    void RemoveId(uint64_t id) {
        std::erase_if(entries_, [&](const Entry& e) { return e.id == id; });
    }
    bool Contains(const void* target, std::string_view method) const {
        return std::any_of(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.target == target && e.method == method; });
    }
    void Clear() { entries_.clear(); }
    size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    // Handlers added during the call wait for the next one; handlers removed during it are skipped.
    void Invoke(Args... args) {
        if (entries_.empty()) return;
        // The ids of this call's handlers; most events have a few, kept off the heap.
        const size_t n = entries_.size();
        std::array<uint64_t, 8> onStack;
        std::vector<uint64_t> onHeap;
        uint64_t* ids = onStack.data();
        if (n > onStack.size()) {
            onHeap.resize(n);
            ids = onHeap.data();
        }
        for (size_t i = 0; i < n; ++i) ids[i] = entries_[i].id;
        for (size_t i = 0; i < n; ++i) {
            const uint64_t id = ids[i];
            auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
            if (it == entries_.end()) continue;
            Fn fn = it->fn;  // the handler may remove itself
            fn(args...);
        }
    }

private:
    struct Entry {
        uint64_t id;
        const void* target;
        std::string method;
        Fn fn;
    };
    std::vector<Entry, PoolAllocator<Entry>> entries_;
    uint64_t nextId_ = 0;
};

// A completion callback that runs at most once, however often it is fired.
template <class... Args>
class Once {
public:
    Once() = default;
    Once(std::function<void(Args...)> fn) : fn_(std::move(fn)) {}
    explicit operator bool() const { return static_cast<bool>(fn_); }
    void operator()(Args... args) {
        if (!fn_) return;
        auto fn = std::move(fn_);
        fn_ = nullptr;
        fn(args...);
    }
    void Reset() { fn_ = nullptr; }

private:
    std::function<void(Args...)> fn_;
};

}  // namespace vm
