#pragma once

#include <stdexcept>
#include <string>

namespace vm {

// A word index file that cannot be opened or read, or that lacks a record a link points to.
class WordIndexError : public std::runtime_error {
public:
    explicit WordIndexError(const std::string& what);
};

}  // namespace vm
