#pragma once

#include <string>

namespace vm {

// What the word search needs of a card: the letters it adds to a word, in order.
class ICard {
public:
    virtual ~ICard() = default;
    virtual const std::u16string& Letters() const = 0;
};

}  // namespace vm
