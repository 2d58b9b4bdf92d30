#pragma once

#include <cstddef>
#include <list>
#include <optional>
#include <unordered_map>

#include "words/index/LRUCacheItem.h"

namespace vm {

// Least-recently-used cache: the front of lruList is the least recently used entry, the back
// the most recent. Both a hit in get and an insertion count as a use. Once full, an insertion
// reuses the evicted entry's storage, so a full cache allocates nothing.
template <typename K, typename V>
class LRUCache {
public:
    explicit LRUCache(int capacity_) : capacity(capacity_) {
        if (capacity > 0) cacheMap.reserve(static_cast<std::size_t>(capacity));
    }

    // The value, moved to most recently used; nullopt (and no change) when absent.
    std::optional<V> get(const K& key) {
        V* v = find(key);
        if (!v) return std::nullopt;
        return *v;
    }

    // As get, without copying the value. The pointer is valid until the next add.
    V* find(const K& key) {
        auto it = cacheMap.find(key);
        if (it == cacheMap.end()) return nullptr;
        lruList.splice(lruList.end(), lruList, it->second);
        return &it->second->value;
    }

    // Callers add only keys that are not present.
    void add(const K& key, V val) {
        if (static_cast<int>(cacheMap.size()) >= capacity && !lruList.empty()) {
            // Same as RemoveFirst followed by an insertion, recycling the list and map nodes.
            auto item = lruList.begin();
            auto node = cacheMap.extract(item->key);
            item->key = key;
            item->value = std::move(val);
            lruList.splice(lruList.end(), lruList, item);
            node.key() = key;
            node.mapped() = item;
            cacheMap.insert(std::move(node));
            return;
        }
        lruList.push_back(LRUCacheItem<K, V>{key, std::move(val)});
        cacheMap.emplace(key, std::prev(lruList.end()));
    }

    void RemoveFirst() {
        if (lruList.empty()) return;
        cacheMap.erase(lruList.front().key);
        lruList.pop_front();
    }

    std::size_t size() const { return cacheMap.size(); }
    bool contains(const K& key) const { return cacheMap.contains(key); }
    // Least recently used first.
    const std::list<LRUCacheItem<K, V>>& items() const { return lruList; }

    const int capacity;

private:
    std::unordered_map<K, typename std::list<LRUCacheItem<K, V>>::iterator> cacheMap;
    std::list<LRUCacheItem<K, V>> lruList;
};

}  // namespace vm
