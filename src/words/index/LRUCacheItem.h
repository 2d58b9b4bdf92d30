/*
 * Keeps the key beside the value so eviction can unindex it.
 */
#pragma once

namespace vm {

template <typename K, typename V>
struct LRUCacheItem {
    K key;
    V value;
};

}  // namespace vm
