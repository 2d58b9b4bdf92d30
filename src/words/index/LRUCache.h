#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>
#include <unordered_map>
#include <vector>

#include "words/index/LRUCacheItem.h"

namespace vm {

// Key lookup of an LRUCache: any key type, through a hash map.
template <typename K, typename Pos>
class HashIndex {
public:
    void reserve(std::size_t n) { map.reserve(n); }
    Pos* find(const K& key) {
        auto it = map.find(key);
        return it == map.end() ? nullptr : &it->second;
    }
    void insert(const K& key, Pos pos) { map.emplace(key, pos); }
    void erase(const K& key) { map.erase(key); }
    std::size_t size() const { return map.size(); }
    bool contains(const K& key) const { return map.contains(key); }

private:
    std::unordered_map<K, Pos> map;
};

// Key lookup for small unsigned keys below a known bound (record numbers of one file): a plain
// array, so a lookup is one load. Keys at or past the bound are never present.
template <typename Pos>
class DenseIndex {
public:
    explicit DenseIndex(std::size_t keyBound = 0) : slots(keyBound), used(keyBound, 0) {}
    void reserve(std::size_t) {}
    Pos* find(uint32_t key) { return key < used.size() && used[key] ? &slots[key] : nullptr; }
    void insert(uint32_t key, Pos pos) {
        if (key >= used.size()) {
            slots.resize(key + std::size_t{1});
            used.resize(key + std::size_t{1}, 0);
        }
        if (!used[key]) ++count;
        slots[key] = pos;
        used[key] = 1;
    }
    void erase(uint32_t key) {
        if (key < used.size() && used[key]) {
            used[key] = 0;
            --count;
        }
    }
    std::size_t size() const { return count; }
    bool contains(uint32_t key) const { return key < used.size() && used[key]; }

private:
    std::vector<Pos> slots;
    std::vector<uint8_t> used;
    std::size_t count = 0;
};

// Least-recently-used cache: the front of lruList is the least recently used entry, the back
// the most recent. Both a hit in get and an insertion count as a use. Once full, an insertion
// reuses the evicted entry's list node, so a full cache allocates nothing.
template <typename K, typename V,
          typename Index = HashIndex<K, typename std::list<LRUCacheItem<K, V>>::iterator>>
class LRUCache {
public:
    using Position = typename std::list<LRUCacheItem<K, V>>::iterator;

    explicit LRUCache(int capacity_, Index index = Index()) : capacity(capacity_), cacheMap(std::move(index)) {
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
        Position* pos = cacheMap.find(key);
        if (!pos) return nullptr;
        lruList.splice(lruList.end(), lruList, *pos);
        return &(*pos)->value;
    }

    // Callers add only keys that are not present.
    void add(const K& key, V val) {
        if (static_cast<int>(cacheMap.size()) >= capacity && !lruList.empty()) {
            // RemoveFirst followed by the insertion, recycling the list node.
            auto item = lruList.begin();
            cacheMap.erase(item->key);
            item->key = key;
            item->value = std::move(val);
            lruList.splice(lruList.end(), lruList, item);
            cacheMap.insert(key, item);
            return;
        }
        lruList.push_back(LRUCacheItem<K, V>{key, std::move(val)});
        cacheMap.insert(key, std::prev(lruList.end()));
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
    Index cacheMap;
    std::list<LRUCacheItem<K, V>> lruList;
};

}  // namespace vm
