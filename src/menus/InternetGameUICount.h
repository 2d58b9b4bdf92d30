#pragma once
#include <array>

namespace vm {
class Label;
}

// The number badges on the three list tabs: a badge shows only while its number is above 0.
class InternetGameUICount {
public:
    std::array<vm::Label*, 3> counts{};
    std::array<int, 3> amounts{};
    void AddCount(int amount, int pos);
};
