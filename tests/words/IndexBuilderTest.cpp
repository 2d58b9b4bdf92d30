/*
 * Runs small word lists through RandomLibraryBuilder and checks the index bytes, the progress text
 * and the errors. Whole-build tests go through BuildFrom, which works in a scratch folder, and
 * decode the result with Records to compare it node by node. Three others build BuildNode trees by
 * hand in an arena to pin down the hash formula, the freeze after hashing and the numbering check
 * in WriteNode.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <system_error>

#include "TempDir.h"
#include "words/index/BuildNodeComparer.h"
#include "words/index/Node.h"
#include "words/index/RandomLibraryBuilder.h"

using namespace vm;

namespace {

struct Built {
    std::vector<uint8_t> bytes;
    std::string progress;
};

Built BuildFrom(const std::string& list) {
    TempDir dir;
    auto words = dir.Write("words.txt", list);
    std::ostringstream out;
    RandomLibraryBuilder builder(out);
    builder.Build(words, dir.path / "out.index");
    // Both results are made before dir goes out of scope and deletes the folder.
    return {TempDir::Read(dir.path / "out.index"), out.str()};
}

// A tail shorter than one record is ignored, so a test that cares about the exact length checks
// the byte count too.
std::vector<Node> Records(const std::vector<uint8_t>& bytes) {
    std::vector<Node> r;
    for (std::size_t at = 0; at + Node::SIZE <= bytes.size(); at += Node::SIZE) r.push_back(Node::Decode(&bytes[at]));
    return r;
}

// child and sibling are record numbers, with 0 for no link: record 0 is the root, which no node
// points to.
Node Rec(char16_t l, uint32_t child, uint32_t sibling, bool terminal) { return Node{l, child, sibling, terminal}; }

}  // namespace

TEST(IndexBuilder, WorkedExampleAbAcBBd) {
    Built b = BuildFrom("ab\nac\nb\nbd\n");
    // Six records of 13 bytes. The root's children a and b are records 1 and 2, then comes b's
    // child d as 3, then a's children b and c as 4 and 5. The two b nodes stay apart because their
    // links differ.
    ASSERT_EQ(b.bytes.size(), 78u);
    std::vector<Node> expected{Rec(0, 1, 0, false), Rec(u'a', 4, 2, false), Rec(u'b', 3, 0, true),
                               Rec(u'd', 0, 0, true), Rec(u'b', 0, 5, true), Rec(u'c', 0, 0, true)};
    EXPECT_EQ(Records(b.bytes), expected);
    // Record 1 starts at byte 13: letter, child 4 and sibling 2 take four bytes each, lowest byte
    // first, and the word-end flag is the last byte.
    std::vector<uint8_t> record1(b.bytes.begin() + 13, b.bytes.begin() + 26);
    EXPECT_EQ(record1, (std::vector<uint8_t>{0x61, 0, 0, 0, 0x04, 0, 0, 0, 0x02, 0, 0, 0, 0}));
}

TEST(IndexBuilder, SharedSuffixIsWrittenOnceAndReferencedByItsNumber) {
    Built b = BuildFrom("at\nit");
    // Unshared, the list would need five nodes with the root; a and i both name record 3 for their
    // t, which leaves four.
    std::vector<Node> expected{Rec(0, 1, 0, false), Rec(u'a', 3, 2, false), Rec(u'i', 3, 0, false), Rec(u't', 0, 0, true)};
    EXPECT_EQ(Records(b.bytes), expected);
    EXPECT_EQ(b.bytes.size(), 52u);
}

TEST(IndexBuilder, EmptyListIsOneZeroRecord) {
    EXPECT_EQ(BuildFrom("").bytes, std::vector<uint8_t>(13, 0));
}

TEST(IndexBuilder, SameFileRegardlessOfOrderRepeatsAndSkippedLines) {
    std::vector<uint8_t> sorted = BuildFrom("a\nb\ncat\ncats\ndog\n").bytes;
    // Unsorted, repeated, CR and CR LF endings, a byte-order mark, padding white space (ASCII and
    // no-break space), and lines that are not plain lower-case words.
    const char* variants[] = {
        "dog\ncats\nb\ncat\na\n",
        "a\na\nb\nb\ncat\ncats\ncats\ndog\ndog",
        ("\xEF\xBB\xBF" "a\r\nb\rcat\r\ncats\ndog\r\n"),
        "  a \t\n\tb\ncat\xC2\xA0\ncats\ndog\nCat\ndon't\nre-do\nab c\nx1\ncaf\xC3\xA9\n\xFF\n",
    };
    for (const char* v : variants) EXPECT_EQ(BuildFrom(v).bytes, sorted) << v;
}

TEST(IndexBuilder, EmptyLineIsAWordAtTheRoot) {
    auto with = Records(BuildFrom("a\n\nb\n").bytes);
    EXPECT_TRUE(with[0].terminal);
    auto trailingBreakOnly = Records(BuildFrom("a\nb\n").bytes);
    EXPECT_FALSE(trailingBreakOnly[0].terminal);
    // White space is trimmed first, so this line counts as the empty word, while an empty file has
    // no line at all.
    auto blank = Records(BuildFrom("   \n").bytes);
    ASSERT_EQ(blank.size(), 1u);
    EXPECT_TRUE(blank[0].terminal);
}

TEST(IndexBuilder, PrefixWordHasTerminalAndChild) {
    auto r = Records(BuildFrom("b\nbd\n").bytes);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[1], Rec(u'b', 2, 0, true));
    EXPECT_EQ(r[2], Rec(u'd', 0, 0, true));
}

TEST(IndexBuilder, ProgressLines) {
    std::string list;
    std::vector<std::string> words;
    for (int i = 0; i < 2001; ++i) {
        std::string w;
        // Writes i in base 26, lowest digit first, which gives distinct words: 0 is a, 26 is ab
        // and 2000 is yyc.
        for (int n = i; ; n /= 26) {
            w.push_back(static_cast<char>('a' + n % 26));
            if (n < 26) break;
        }
        words.push_back(w);
        list += w + "\n";
        // The capital letter makes this line invalid, so it must not shift the count of valid
        // words.
        if (i == 5) list += "Skipped\n";
    }
    // Count is shared by the whole process and may include nodes of earlier tests, so this build's
    // nodes are the difference.
    int before = BuildNode::Count;
    Built b = BuildFrom(list);
    std::istringstream lines(b.progress);
    std::vector<std::string> got;
    for (std::string l; std::getline(lines, l);) got.push_back(l);
    ASSERT_EQ(got.size(), 9u);
    // The 1st, 1001st and 2001st valid words.
    EXPECT_EQ(got[0], words[0]);
    EXPECT_EQ(got[1], words[1000]);
    EXPECT_EQ(got[2], words[2000]);
    int created = BuildNode::Count - before;
    EXPECT_EQ(got[3], "Done, added 2001 words, " + std::to_string(BuildNode::Count) + " nodes");
    EXPECT_EQ(got[4], "GetCount() is " + std::to_string(created));
    EXPECT_TRUE(got[5].starts_with("Deduplicated to ")) << got[5];
    EXPECT_TRUE(got[6].starts_with("GetCount() is ")) << got[6];
    EXPECT_EQ(got[7], "Offsets assigned");
    EXPECT_EQ(got[8], "Attempting to create index of size " + std::to_string(b.bytes.size()));
}

TEST(IndexBuilder, DuplicatesCountAgainInProgress) {
    Built b = BuildFrom("at\nat\nit\n");
    EXPECT_NE(b.progress.find("Done, added 3 words, "), std::string::npos);
    EXPECT_NE(b.progress.find("Deduplicated to 3 nodes, processed 4 nodes"), std::string::npos);
    EXPECT_EQ(b.bytes, BuildFrom("at\nit\n").bytes);
}

TEST(IndexBuilder, IoFailuresThrowWithThePath) {
    TempDir dir;
    std::ostringstream out;
    RandomLibraryBuilder builder(out);
    try {
        builder.Build(dir.path / "missing.txt", dir.path / "x.index");
        FAIL() << "no error";
    } catch (const std::system_error& e) {
        EXPECT_NE(std::string(e.what()).find("missing.txt"), std::string::npos);
    }
    auto words = dir.Write("w.txt", "a\n");
    EXPECT_THROW(builder.Build(words, dir.path / "no" / "such" / "x.index"), std::system_error);
}

TEST(IndexBuilder, FrozenNodesRefuseChanges) {
    BuildNodeArena arena;
    BuildNode& root = arena.emplace_back(arena, u'\0', nullptr);
    BuildNode* a = root.GetOrCreateChild(u'a');
    a->SetTerminal(true);
    // Hashing the root also hashes its descendants, so a is frozen too although only the root was
    // passed.
    BuildNodeComparer::GetHashCode(&root);
    try {
        root.GetOrCreateChild(u'b');
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Hash already calculated");
    }
    try {
        a->SetTerminal(false);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Hashcode already calculated");
    }
}

TEST(IndexBuilder, HashFollowsTheFormula) {
    BuildNodeArena arena;
    BuildNode& root = arena.emplace_back(arena, u'\0', nullptr);
    BuildNode* a = root.GetOrCreateChild(u'a');
    BuildNode* b = root.GetOrCreateChild(u'b');
    BuildNode* at = a->GetOrCreateChild(u't');
    at->SetTerminal(true);
    b->SetTerminal(true);
    // The letter fills both 16-bit halves and is multiplied by 7, plus 97 for a word end. A child
    // adds a step of times 13 plus its hash, a sibling one of times 17 plus its hash. For t this
    // gives 7602292 * 7 + 97 = 53216141. The times 17 step for a exceeds 32 bits, so the sums are
    // unsigned and wrap.
    uint32_t ht = (0x74u | (0x74u << 16)) * 7u + 97u;
    uint32_t hb = (0x62u | (0x62u << 16)) * 7u + 97u;
    uint32_t ha = ((0x61u | (0x61u << 16)) * 7u * 13u + ht) * 17u + hb;
    uint32_t hroot = 0u * 13u + ha;
    EXPECT_EQ(static_cast<uint32_t>(BuildNodeComparer::GetHashCode(&root)), hroot);
    EXPECT_EQ(static_cast<uint32_t>(a->hashCode), ha);
    EXPECT_EQ(at->Path(), u"at");
    EXPECT_EQ(root.Path(), u"");
}

TEST(IndexBuilder, WriteNodeRejectsAMismatchedNumbering) {
    std::ostringstream out, file;
    RandomLibraryBuilder builder(out);
    BuildNodeArena arena;
    BuildNode& n = arena.emplace_back(arena, u'a', nullptr);
    n.Offset = 3;
    try {
        builder.WriteNode(&n, file, 1);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Offset 1 does not match node at 3");
    }
}

TEST(IndexBuilder, VeryLongWordNeedsNoDeepRecursion) {
    std::string longWord(200000, 'a');
    auto r = Records(BuildFrom(longWord + "\n" + longWord + "b\n").bytes);
    // The root, 200000 a's and one b. The a's do not merge, since each has a chain of a different
    // length below it.
    EXPECT_EQ(r.size(), 200002u);
}
