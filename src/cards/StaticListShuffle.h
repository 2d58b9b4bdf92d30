#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/Random.h"

// The game's list shuffle: one draw per round over the whole list length (not a textbook
// Fisher-Yates; the draw pattern is part of what makes games replay the same from a seed).
class StaticListShuffle {
public:
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        const int length = static_cast<int>(list.size());
        int n = length;
        while (n > 1) {
            int k = vm::Random::Range(0, length);
            --n;
            std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
        }
    }
};
