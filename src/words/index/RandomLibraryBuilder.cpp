/*
 * Reads a word list into a trie, merges equal sub-structures, numbers the remaining nodes and
 * writes one record per node to the index file. Build runs the steps in this order because each
 * relies on the one before: merging needs the complete trie, and WriteNode checks each node
 * against the number AssignOffsets gave it. The steps share root, whose nodes live in the arena
 * until the next Build clears it.
 */
#include "words/index/RandomLibraryBuilder.h"

#include <cerrno>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/Files.h"

namespace vm {

namespace {

// Falls back to EIO when errno is 0, since streams need not set it; callers zero errno first so
// that a stale code is not reported.
std::system_error IoError(const std::string& what) {
    int err = errno ? errno : EIO;
    return std::system_error(err, std::generic_category(), what);
}

}  // namespace

RandomLibraryBuilder::RandomLibraryBuilder(std::ostream& out_) : out(out_) {}
RandomLibraryBuilder::RandomLibraryBuilder() : out(std::cout) {}

void RandomLibraryBuilder::Build(const std::filesystem::path& wordsPath, const std::filesystem::path& indexPath) {
    errno = 0;
    std::ifstream words(wordsPath, std::ios::binary);
    if (!words) throw IoError("cannot open word list '" + wordsPath.string() + "'");
    Build(words, indexPath);
}

void RandomLibraryBuilder::Build(std::istream& reader, const std::filesystem::path& indexPath) {
    errno = 0;
    std::string text{std::istreambuf_iterator<char>(reader), std::istreambuf_iterator<char>()};
    if (reader.bad()) throw IoError("cannot read word list");

    arena.clear();
    root = &arena.emplace_back(arena, u'\0', nullptr);
    nextOffset = 0;
    long long words = 0;
    WordListReader lines(std::move(text));
    std::string word;
    while (lines.Next(word)) {
        if (words % 1000 == 0) out << word << '\n';
        Add(word);
        ++words;
    }
    out << "Done, added " << words << " words, " << BuildNode::Count << " nodes\n";
    out << "GetCount() is " << root->GetCount(1) << '\n';
    Deduplicate();
    out << "GetCount() is " << root->GetCount(2) << '\n';
    AssignOffsets();
    out << "Offsets assigned\n";

    out << "Attempting to create index of size " << static_cast<uint32_t>(nextOffset * static_cast<uint32_t>(Node::SIZE))
        << '\n';
    out.flush();
    // The index goes into an existing folder only, as a plain file would.
    std::error_code ec;
    // The error_code overload turns a failed lookup into false, so it ends in the same ENOENT
    // error; a bare file name has no parent and skips the check.
    if (indexPath.has_parent_path() && !std::filesystem::is_directory(indexPath.parent_path(), ec)) {
        errno = ENOENT;
        throw IoError("cannot create index file '" + indexPath.string() + "'");
    }
    // Built in memory and replaced whole, so an interrupted build never leaves a short index.
    std::ostringstream records(std::ios::binary);
    WriteNode(root, records, 0);
    std::string bytes = std::move(records).str();
    std::string error;
    errno = 0;
    if (!Files::WriteFileAtomic(indexPath, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), &error))
        throw IoError("cannot write index file '" + indexPath.string() + "': " + error);
}

void RandomLibraryBuilder::Add(std::string_view word) {
    BuildNode* n = root;
    // Widening through unsigned char keeps bytes from 0x80 up from sign-extending into 0xFFxx
    // letters.
    for (char ch : word) n = n->GetOrCreateChild(static_cast<char16_t>(static_cast<unsigned char>(ch)));
    // An empty word never enters the loop and marks the root itself.
    n->SetTerminal(true);
}

bool RandomLibraryBuilder::IsValid(std::string_view word) {
    for (char ch : word)
        if (ch < 'a' || ch > 'z') return false;
    return true;
}

void RandomLibraryBuilder::Deduplicate() {
    CanonicalNodes table;
    int processed = root->Deduplicate(table);
    out << "Deduplicated to " << table.size() << " nodes, processed " << processed << " nodes\n";
}

void RandomLibraryBuilder::AssignOffsets() {
    // Each node: itself, then its whole sibling chain, then its children; a shared node keeps
    // the first number it gets. Explicit stack: a long word makes the walk deep.
    nextOffset = 0;
    std::vector<BuildNode*> pending{root};
    bool rootDone = false;
    while (!pending.empty()) {
        BuildNode* n = pending.back();
        pending.pop_back();
        // Offset 0 means not numbered yet, but it is also the root's real number, so rootDone has
        // to tell the two apart.
        if (!n || n->Offset != 0 || (n == root && rootDone)) continue;
        if (n == root) rootDone = true;
        n->Offset = nextOffset++;
        // The sibling goes on top and is taken first: a root with children a and b, where a has
        // child c and b has child d, gets root 0, a 1, b 2, d 3, c 4.
        pending.push_back(n->FirstChild);
        pending.push_back(n->NextSibling);
    }
}

uint32_t RandomLibraryBuilder::WriteNode(BuildNode* bn, std::ostream& indexFile, uint32_t offset) {
    // Same walk as AssignOffsets, so records come out in number order.
    std::vector<BuildNode*> pending{bn};
    while (!pending.empty()) {
        BuildNode* n = pending.back();
        pending.pop_back();
        if (!n) continue;
        if (offset < n->Offset)
            throw std::invalid_argument("Offset " + std::to_string(offset) + " does not match node at " +
                                        std::to_string(n->Offset));
        // A smaller number marks a shared node met again: its record is already out, and its links
        // need no second walk.
        if (n->Offset < offset) continue;
        auto bytes = n->ToNode().Encode();
        indexFile.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ++offset;
        pending.push_back(n->FirstChild);
        pending.push_back(n->NextSibling);
    }
    return offset;
}

}  // namespace vm
