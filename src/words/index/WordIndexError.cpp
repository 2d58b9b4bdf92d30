/*
 * Hands the message to std::runtime_error, so what() returns it unchanged.
 */
#include "words/index/WordIndexError.h"

namespace vm {

WordIndexError::WordIndexError(const std::string& what) : std::runtime_error(what) {}

}  // namespace vm
