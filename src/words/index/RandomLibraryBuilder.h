#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include "words/index/BuildNode.h"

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

// Splits UTF-8 text into trimmed lines the way the builder reads them (LF, CR or CR LF end a
// line; a leading byte-order mark is skipped; invalid bytes become U+FFFD; Unicode white space
// is trimmed). Returns only the lines made of a-z (or empty), as the builder would use them.
// Shared with the dictionary asset generator so both agree on what a word is.
class WordListReader {
public:
    explicit WordListReader(std::string text);
    // False at the end of the text; `word` is a valid, trimmed line otherwise.
    bool Next(std::string& word);

private:
    std::string text;
    std::size_t pos = 0;
};

}  // namespace vm
