#include "words/index/RandomLibraryBuilder.h"

#include <cerrno>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace vm {

namespace {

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

    errno = 0;
    std::ofstream file(indexPath, std::ios::binary | std::ios::trunc);
    if (!file) throw IoError("cannot create index file '" + indexPath.string() + "'");
    out << "Attempting to create index of size " << static_cast<uint32_t>(nextOffset * static_cast<uint32_t>(Node::SIZE))
        << '\n';
    out.flush();
    WriteNode(root, file, 0);
    file.flush();
    if (!file) throw IoError("cannot write index file '" + indexPath.string() + "'");
    file.close();
    if (!file) throw IoError("cannot write index file '" + indexPath.string() + "'");
}

void RandomLibraryBuilder::Add(std::string_view word) {
    BuildNode* n = root;
    for (char ch : word) n = n->GetOrCreateChild(static_cast<char16_t>(static_cast<unsigned char>(ch)));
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
        if (!n || n->Offset != 0 || (n == root && rootDone)) continue;
        if (n == root) rootDone = true;
        n->Offset = nextOffset++;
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
        if (n->Offset < offset) continue;
        auto bytes = n->ToNode().Encode();
        indexFile.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ++offset;
        pending.push_back(n->FirstChild);
        pending.push_back(n->NextSibling);
    }
    return offset;
}

// --- WordListReader ---

namespace {

bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Decodes one UTF-8 sequence at s[i]; malformed input yields U+FFFD and consumes one byte.
char32_t DecodeOne(std::string_view s, std::size_t& i) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c0 = b(i);
    if (c0 < 0x80) {
        ++i;
        return c0;
    }
    int len = c0 >= 0xF0 && c0 <= 0xF4 ? 4 : c0 >= 0xE0 ? (c0 < 0xF0 ? 3 : 0) : c0 >= 0xC2 ? 2 : 0;
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = c0 & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
    for (int k = 1; k < len; ++k) {
        unsigned char ck = b(i + static_cast<std::size_t>(k));
        if ((ck & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (ck & 0x3F);
    }
    bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<std::size_t>(len);
    return cp;
}

}  // namespace

WordListReader::WordListReader(std::string text_) : text(std::move(text_)) {
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;
}

bool WordListReader::Next(std::string& word) {
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        std::string_view line(text.data() + pos, (end == std::string::npos ? text.size() : end) - pos);
        if (end == std::string::npos) pos = text.size();
        else pos = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);

        std::u32string chars;
        for (std::size_t i = 0; i < line.size();) chars.push_back(DecodeOne(line, i));
        std::size_t first = 0, last = chars.size();
        while (first < last && IsWhiteSpace(chars[first])) ++first;
        while (last > first && IsWhiteSpace(chars[last - 1])) --last;
        bool valid = true;
        word.clear();
        for (std::size_t k = first; k < last && valid; ++k) {
            if (chars[k] < U'a' || chars[k] > U'z') valid = false;
            else word.push_back(static_cast<char>(chars[k]));
        }
        if (valid) return true;
    }
    return false;
}

}  // namespace vm
