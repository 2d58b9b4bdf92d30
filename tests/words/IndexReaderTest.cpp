/*
 * Checks the reading side of the word index: the LRU cache alone, NodeCache walking and caching
 * records, and WordFinder looking words up through it. Good indexes come from BuildIndex, which
 * runs the real builder, while damaged ones are cut from a good file or spelled out with Bytes.
 * The damage tests show that records are read on demand, so an error appears at the step that
 * follows a bad link and not when the file is opened.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "TempDir.h"
#include "words/index/LRUCache.h"
#include "words/index/NodeCache.h"
#include "words/index/RandomLibraryBuilder.h"
#include "words/index/WordFinder.h"
#include "words/index/WordIndexError.h"

using namespace vm;

namespace {

// The list is stored beside the index under the name plus .txt, so indexes with different names
// can share one folder. The returned path is usable only while dir lives.
std::filesystem::path BuildIndex(const TempDir& dir, const std::string& list, const std::string& name = "w.index") {
    auto words = dir.Write(name + ".txt", list);
    std::ostringstream out;
    RandomLibraryBuilder(out).Build(words, dir.path / name);
    return dir.path / name;
}

// Takes numbers so that zero bytes can be listed; a plain string literal passed as a C string
// would end at the first one.
std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s.push_back(static_cast<char>(v));
    return s;
}

}  // namespace

TEST(LRUCache, EvictsTheLeastRecentlyUsed) {
    LRUCache<int, std::string> c(3);
    c.add(1, "one");
    c.add(2, "two");
    c.add(3, "three");
    EXPECT_EQ(c.get(1), "one");  // 1 is now the most recent
    c.add(4, "four");            // evicts 2
    EXPECT_FALSE(c.get(2));
    EXPECT_EQ(c.get(3), "three");
    c.add(5, "five");  // evicts 1
    EXPECT_FALSE(c.get(1));
    EXPECT_EQ(c.size(), 3u);
    std::vector<int> order;
    for (auto& item : c.items()) order.push_back(item.key);
    // Oldest first. Adding 4 leaves 3, 1, 4; the get of 3 moves it to the end, and adding 5 drops
    // 1. The failed gets change nothing.
    EXPECT_EQ(order, (std::vector<int>{4, 3, 5}));
    c.RemoveFirst();
    EXPECT_FALSE(c.contains(4));
    EXPECT_EQ(c.size(), 2u);
}

TEST(NodeCache, WalksTheWorkedExample) {
    TempDir dir;
    NodeCache nc(BuildIndex(dir, "ab\nac\nb\nbd\n"));
    NodePtr root = nc.Root();
    EXPECT_EQ(root->Letter(), u'\0');
    EXPECT_FALSE(root->NextSibling());
    NodePtr a = root->FirstChild();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Letter(), u'a');
    EXPECT_FALSE(a->Terminal());
    EXPECT_EQ(a->NextSibling()->Letter(), u'b');
    EXPECT_TRUE(a->NextSibling()->Terminal());
    NodePtr c = a->Get(u'c');
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->Terminal());
    EXPECT_FALSE(c->Get(u'a'));  // a leaf has no children
    EXPECT_FALSE(a->Get(u'd'));

    // A word needs a path from the root and a word-end flag on its last node. The empty word stops
    // at the root, whose flag is not set here.
    WordFinder f(nc);
    struct Case { const char* word; bool in; } cases[] = {
        {"ab", true}, {"ac", true}, {"b", true}, {"bd", true}, {"a", false},  // prefix, not a word
        {"abc", false},                                                       // continues past a leaf
        {"", false}, {"x", false}, {"bdd", false}};
    for (auto& k : cases) EXPECT_EQ(f.IsInLibrary(std::string_view(k.word)), k.in) << k.word;
}

TEST(NodeCache, RootFlagAcceptsTheEmptyWord) {
    TempDir dir;
    NodeCache nc(BuildIndex(dir, "a\n\n"));
    EXPECT_TRUE(WordFinder(nc).IsInLibrary(std::string_view("")));
}

TEST(NodeCache, GetZeroIsNoneAndTouchesNothing) {
    TempDir dir;
    NodeCache nc(BuildIndex(dir, "ab\n"));
    uint64_t reads = nc.RecordsRead();
    EXPECT_EQ(nc.Get(0), nullptr);
    EXPECT_EQ(nc.RecordsRead(), reads);
    // The root was read by the constructor but is held outside the cache, so the cache is still
    // empty.
    EXPECT_EQ(nc.Cache().size(), 0u);
}

TEST(NodeCache, ThousandNodeCacheEvictsLeastRecentlyUsedRecord) {
    // One long word: a chain of 1100 distinct records.
    std::string list;
    for (int k = 0; k < 1100; ++k) list.push_back(static_cast<char>('a' + k % 26));
    TempDir dir;
    NodeCache nc(BuildIndex(dir, list));
    ASSERT_GT(nc.FileSize() / 13, 1002u);
    for (uint32_t k = 1; k <= 1000; ++k) nc.Get(k);
    EXPECT_EQ(nc.RecordsRead(), 1001u);  // root + 1000 misses
    nc.Get(1);                           // hit: 1 becomes most recent
    EXPECT_EQ(nc.RecordsRead(), 1001u);
    nc.Get(1001);  // miss: evicts 2, the least recently used
    EXPECT_EQ(nc.Cache().size(), 1000u);
    EXPECT_TRUE(nc.Cache().contains(1));
    EXPECT_FALSE(nc.Cache().contains(2));
    nc.Get(2);  // read again: a distinct node with equal contents
    // 1001 after the loop, one more for record 1001 and one for record 2.
    EXPECT_EQ(nc.RecordsRead(), 1003u);
}

TEST(NodeCache, MissingFileFailsClearly) {
    TempDir dir;
    try {
        NodeCache nc(dir.path / "none.index");
        FAIL();
    } catch (const WordIndexError& e) {
        EXPECT_NE(std::string(e.what()).find("none.index"), std::string::npos);
    }
    auto empty = dir.Write("empty.index", "");
    // The braces matter: NodeCache(empty) as a statement would declare a new variable called empty
    // instead of opening the file.
    EXPECT_THROW(NodeCache{empty}, WordIndexError);
}

TEST(NodeCache, TruncatedFileFailsAtTheNodeThatNeedsTheRecord) {
    TempDir dir;
    auto full = TempDir::Read(BuildIndex(dir, "ab\nac\nb\nbd\n"));
    // Cut inside record 5 ("c"): everything up to record 4 still reads.
    auto cut = dir.Write("cut.index", std::string(full.begin(), full.begin() + 13 * 5 + 4));
    // Opening succeeds although the length is not a whole number of records, because the root is
    // intact and later records are not checked yet.
    NodeCache nc(cut);
    NodePtr a = nc.Root()->FirstChild();
    NodePtr b = a->FirstChild();
    EXPECT_EQ(b->Letter(), u'b');
    try {
        b->NextSibling();
        FAIL();
    } catch (const WordIndexError& e) {
        EXPECT_NE(std::string(e.what()).find("record 5"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(WordFinder(nc).IsInLibrary(std::string_view("ab")));
    EXPECT_THROW(WordFinder(nc).IsInLibrary(std::string_view("ac")), WordIndexError);
}

TEST(NodeCache, LinkPastTheEndIsAnError) {
    TempDir dir;
    // Root whose first child is record 0xFFFFFFFF; and a letter that is not a 16-bit character.
    auto f = dir.Write("bad.index", Bytes({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 7}));
    NodeCache nc(f);
    EXPECT_TRUE(nc.Root()->Terminal());  // any non-zero byte is a word end
    EXPECT_THROW(nc.Root()->FirstChild(), WordIndexError);
    // The second record's letter is 0x0001F600, lowest byte first. It does not fit in char16_t, so
    // it is read as the replacement character.
    auto g = dir.Write("odd.index", Bytes({0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0,  //
                                           0x00, 0xF6, 0x01, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    NodeCache odd(g);
    EXPECT_EQ(odd.Root()->FirstChild()->Letter(), u'\uFFFD');
}

TEST(NodeCache, SiblingChainOutOfOrderIsAnErrorNotALoop) {
    TempDir dir;
    // Root -> b, whose next sibling a points back to b: a cycle a built index never has.
    auto f = dir.Write("loop.index", Bytes({0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0,          //
                                            'b', 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1,        //
                                            'a', 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1}));
    NodeCache nc(f);
    EXPECT_TRUE(nc.Root()->Get(u'b'));
    EXPECT_FALSE(nc.Root()->Get(u'a'));  // the walk stops once past the letter
    // b is below z, so the walk goes on to a. Since a sorts before b, the ascending order of
    // siblings is broken, and that raises the error before the cycle can repeat.
    EXPECT_THROW(nc.Root()->Get(u'z'), WordIndexError);
}
