#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include "words/index/BuildNode.h"
#include "words/index/WordListReader.h"

namespace vm {

// Turns a plain word list (UTF-8, one word per line) into a word index file: a trie whose
// identical sub-structures are stored once, written as 13-byte records numbered from the root.
// Progress goes to `out` (standard output by default). I/O failures throw std::system_error;
// internal inconsistencies throw std::logic_error / std::invalid_argument.
class RandomLibraryBuilder {
public:
    explicit RandomLibraryBuilder(std::ostream& out);
    RandomLibraryBuilder();

    void Build(const std::filesystem::path& wordsPath, const std::filesystem::path& indexPath);
    void Build(std::istream& reader, const std::filesystem::path& indexPath);

    void Add(std::string_view word);
    // True when every character is one of a-z; the empty word passes.
    static bool IsValid(std::string_view word);

    void Deduplicate();
    void AssignOffsets();
    uint32_t WriteNode(BuildNode* bn, std::ostream& indexFile, uint32_t offset);

    BuildNode* root = nullptr;
    uint32_t nextOffset = 0;

private:
    std::ostream& out;
    BuildNodeArena arena;
};

}  // namespace vm
