#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Small streams built to make a careless decoder spend far more memory or time than their size;
// the tests and the benchmark use them alike.
namespace Hostile {

// Arrays of Object, each claiming two billion elements, each the first element of the one before.
std::vector<uint8_t> NestedArrays(size_t size);
// One class of `members` Object members, each instance's first member another instance of it.
std::vector<uint8_t> NestedClasses(size_t size, int members);
// A saved game whose log is one line of `length` characters referenced `count` times.
std::vector<uint8_t> SharedLogLine(size_t length, int count);
// An array of `count` arrays, each of its own element class.
std::vector<uint8_t> ManyElementTypes(int count);
// An array of `count` instances of as many classes, all named "C".
std::vector<uint8_t> SameNamedClasses(int count);

}  // namespace Hostile
