/*
 * Checks how a comma-separated word list becomes yes-or-no answers, and that the word files the
 * game ships agree with each other. The first tests feed small in-memory lists to the checker and
 * look at its answer, its log lines, its refusal reason and its record of words already played.
 * The later ones read the built assets, walking each index as a letter tree and comparing its
 * words with the dictionary and the blocklist, so they need those assets built. Several tests
 * change process-wide state, such as the data folder, an environment variable or static flags.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "TempDir.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "words/AIDictCreatorAndroid.h"
#include "words/AIWordLookup.h"
#include "words/DictMaster.h"
#include "words/HardCoreTextFlash.h"
#include "words/WordSettings.h"
#include "words/index/NodeCache.h"
#include "platform/PartName.h"

using namespace vm;

namespace {

std::vector<uint8_t> Asset(std::string_view s) { return {s.begin(), s.end()}; }

}  // namespace

// A comma ends an entry, so "tail", with none after it, is dropped, while two commas in a row
// leave an empty entry. Bytes are kept as they come, including the single byte E9.
TEST(DictMaster, LoadsCommaTerminatedRawBytes) {
    bool hardcore = false;
    DictMaster dm(Asset("cat,,dog,caf\xE9,tail"), hardcore);
    EXPECT_EQ(DictMaster::instnace, nullptr) << "a part never names itself";
    {
        // The static pointer names this object only while the PartName lives; leaving the block
        // clears it.
        vm::PartName<DictMaster> name(&dm);
        EXPECT_EQ(DictMaster::instnace, &dm);
    }
    EXPECT_EQ(DictMaster::instnace, nullptr);
    EXPECT_EQ(dm.loadedDict(), (std::vector<std::string>{"cat", "", "dog", "caf\xE9"}));
    // A second load replaces the first list instead of adding to it. The line break is not trimmed
    // and becomes part of the entry "\ndog".
    dm.LoadDict(Asset("cat,\ndog,"));
    EXPECT_EQ(dm.loadedDict(), (std::vector<std::string>{"cat", "\ndog"}));
}

TEST(DictMaster, CheckWordCases) {
    bool hardcore = false;
    DictMaster dm(Asset("cat,,Dog,caf\xE9,"), hardcore);
    // The asked word is UTF-8 and is lower-cased before the search, the stored entries are not.
    // Thus C3 89 (capital E acute) becomes U+00E9 and matches the list byte E9. The last case is
    // U+20AC, which no single Latin-1 byte can hold.
    struct Case { const char* word; bool ok; } cases[] = {
        {"cat", true}, {"CAT", true}, {"dog", false},   // stored capitals never match
        {"", false},                                   // empty entries do not match the empty word
        {"caf\xC3\xA9", true}, {"CAF\xC3\x89", true},  // list bytes are Latin-1 characters
        {"ca", false}, {"cats", false}, {"\xE2\x82\xAC", false}};
    for (auto& c : cases) EXPECT_EQ(dm.CheckWord(c.word), c.ok) << c.word;
}

TEST(DictMaster, LogLines) {
    bool hardcore = false;
    DictMaster dm(Asset("cat,"), hardcore);
    LogCapture cap;
    EXPECT_TRUE(dm.CheckWord("CAT"));
    EXPECT_FALSE(dm.CheckWord("Dog"));
    // The first line shows the word as it was asked, the second its lower-case form.
    std::vector<std::string> expected{"Checking word: CAT", "Word: cat Approved", "Checking word: Dog", "Word: dog Denied"};
    EXPECT_EQ(cap.Messages(), expected);
    EXPECT_TRUE(dm.hardcoreWords.empty());  // not recorded without the rule
    // The same word passes a second time because the repeat rule is off.
    EXPECT_TRUE(dm.CheckWord("cat"));
}

TEST(DictMaster, UnterminatedAndLineBreakLists) {
    bool hardcore = false;
    DictMaster dm(Asset("cat,dog"), hardcore);
    EXPECT_TRUE(dm.CheckWord("cat"));
    // No comma follows "dog", so it never became an entry.
    EXPECT_FALSE(dm.CheckWord("dog"));
    dm.LoadDict(Asset("cat,\ndog,\n"));
    EXPECT_TRUE(dm.CheckWord("cat"));
    // Here the entry is "\ndog", which differs from "dog" by its first character.
    EXPECT_FALSE(dm.CheckWord("dog"));
}

TEST(DictMaster, HardcoreRefusesRepeatsWithTheFlash) {
    Engine::Get().Reset();
    bool hardcore = true;
    Node element("HardCoreTextFlash");
    HardCoreTextFlash flash(&element);
    DictMaster dm(Asset("cat,dog,"), hardcore, &flash);
    LogCapture cap;
    EXPECT_FALSE(dm.CheckWord("cow"));  // a denied word is not recorded
    EXPECT_TRUE(dm.hardcoreWords.empty());
    EXPECT_TRUE(dm.CheckWord("cat"));
    EXPECT_EQ(dm.hardcoreWords, std::vector<std::string>{"cat"});
    EXPECT_FALSE(element.activeSelf());
    cap.Clear();
    // The repeat is found on the lower-case form: "Cat" meets the recorded "cat".
    EXPECT_FALSE(dm.CheckWord("Cat"));
    // A repeat is refused with the flash instead of a "Denied" line, so only the opening line is
    // logged.
    EXPECT_EQ(cap.Messages(), std::vector<std::string>{"Checking word: Cat"});  // no denial line
    EXPECT_TRUE(flash.Showing());
    Engine::Get().Step(120);  // two seconds
    EXPECT_FALSE(element.activeSelf());
    // A word a computer seat played counts too.
    dm.hardcoreWords.push_back("dog");
    EXPECT_FALSE(dm.CheckWord("dog"));
    // The count stays at two, the accepted "cat" and the pushed "dog": a refused repeat is not
    // added again.
    EXPECT_EQ(dm.hardcoreWords.size(), 2u);
}

// The lookup finds exactly the list's entries, whatever their order, repeats or bytes.
TEST(DictMaster, LookupMatchesTheEntries) {
    const char* lists[] = {"dog,cat,ant,", "ant,ant,bee,,bee,", "b,a,\xE9t\xE9,zz,\x01,ab,a,", ",,,", "z,", ""};
    // Besides listed words these hold near misses: "an" is a prefix of "ant" and "ants" an
    // extension of it, and neither may match.
    const char* words[] = {"ant", "bee", "cat", "dog", "a", "ab", "b", "z", "zz", "\xE9t\xE9", "\x01", "", "an", "ants", "c"};
    for (const char* list : lists) {
        auto made = DictMaster::Parse(Asset(list));
        const std::vector<std::string> entries = made->Entries();
        for (const char* w : words) {
            // The test on the first character rules out the empty word, which a plain search would
            // find in lists such as ",,,".
            const bool listed = *w && std::find(entries.begin(), entries.end(), w) != entries.end();
            EXPECT_EQ(made->Contains(w), listed) << "list \"" << list << "\", word \"" << w << "\"";
        }
    }
}

// A list asset is mapped once per process and shared; a missing or unreadable one is logged and
// checks against no words.
TEST(DictMaster, AssetListsAreSharedAndMissingOnesLogged) {
    TempDir dir;
    std::filesystem::create_directories(dir.path / "words");
    dir.Write("words/list.txt", "moth,ant,bee,");
    std::filesystem::create_directories(dir.path / "words/folder.txt");
    setenv("VELLUMARK_ASSETS_DIR", dir.path.c_str(), 1);
    auto list = DictMaster::Asset("words/list.txt");
    ASSERT_TRUE(list);
    // Compares the pointers, not the contents: the second request must return the very same list.
    EXPECT_EQ(DictMaster::Asset("words/list.txt"), list);
    EXPECT_EQ(list->Entries(), (std::vector<std::string>{"moth", "ant", "bee"}));
    bool hardcore = false;
    DictMaster dm(list, hardcore);
    EXPECT_TRUE(dm.CheckWord("Bee"));
    EXPECT_FALSE(dm.CheckWord("wasp"));
    LogCapture cap;
    EXPECT_FALSE(DictMaster::Asset("words/none.txt"));
    // The path exists but is a folder, so it cannot be read as a list and is reported like a
    // missing one.
    EXPECT_FALSE(DictMaster::Asset("words/folder.txt"));
    unsetenv("VELLUMARK_ASSETS_DIR");
    // Pending log lines are delivered before the capture is searched for them.
    Log::DeliverPending();
    EXPECT_TRUE(cap.Contains("Dictionary word list missing: words/none.txt; every word will be refused"));
    EXPECT_TRUE(cap.Contains("Dictionary word list missing: words/folder.txt; every word will be refused"));
    // A null list is allowed and simply holds no words.
    DictMaster none(nullptr, hardcore);
    EXPECT_FALSE(none.CheckWord("bee"));
}

TEST(DictMaster, FamilyFriendlyWordsRefuseBlocklistedWordsAndSayWhy) {
    bool hardcore = true;
    DictMaster dm(Asset("cat,butt,"), hardcore);
    dm.SetBlocklist(DictMaster::Parse(Asset("butt,dung,")));
    LogCapture cap;
    // "butt" is in both lists, so the blocklist is what refuses it, again on the lower-case form.
    EXPECT_FALSE(dm.CheckWord("BUTT"));
    EXPECT_EQ(dm.lastRefusal, DictMaster::Refusal::NotFamilyFriendly);
    EXPECT_TRUE(cap.Contains("Word: butt Denied (family-friendly words)"));
    EXPECT_TRUE(dm.hardcoreWords.empty());  // a refused word is not recorded
    // A blocklisted word the dictionary does not hold is simply not a word.
    EXPECT_FALSE(dm.CheckWord("dung"));
    EXPECT_EQ(dm.lastRefusal, DictMaster::Refusal::NotInDictionary);
    EXPECT_TRUE(dm.CheckWord("cat"));
    EXPECT_EQ(dm.lastRefusal, DictMaster::Refusal::None);
    dm.SetBlocklist(nullptr);
    // Passes although the repeat rule is on, because the earlier refusal left no record of the
    // word.
    EXPECT_TRUE(dm.CheckWord("butt"));
}

TEST(WordSettings, FamilyFriendlyIsOnUntilSwitchedOffAndKeptInItsOwnFile) {
    TempDir dir;
    Files::SetDataFolder(dir.path);
    // With the environment override in force the settings would be written outside the temporary
    // folder, so the test stops here.
    if (Files::DataFolder() != dir.path) GTEST_SKIP() << "VELLUMARK_DATA_DIR overrides the data folder";
    EXPECT_TRUE(WordSettings::FamilyFriendly());  // no file: on
    ASSERT_TRUE(WordSettings::SetFamilyFriendly(false));
    EXPECT_FALSE(WordSettings::FamilyFriendly());
    EXPECT_TRUE(std::filesystem::exists(dir.path / "WordSettings.json"));
    ASSERT_TRUE(WordSettings::SetFamilyFriendly(true));
    EXPECT_TRUE(WordSettings::FamilyFriendly());
    // A damaged file leaves the option on and is replaced by the next change.
    dir.Write("WordSettings.json", "{\"familyFriendly\": fal");
    // The text breaks off inside "false"; the partial value is not taken as off.
    EXPECT_TRUE(WordSettings::FamilyFriendly());
    ASSERT_TRUE(WordSettings::SetFamilyFriendly(false));
    EXPECT_FALSE(WordSettings::FamilyFriendly());
    Files::SetDataFolder({});
}

namespace {
std::unordered_set<std::string> AssetWords(const char* name) {
    // A missing asset gives an empty set, so a caller that relies on the words must check the size
    // first.
    auto bytes = Files::ReadAsset(name);
    if (!bytes) return {};
    auto list = DictMaster::Parse(*bytes);
    const std::vector<std::string> entries = list->Entries();
    return {entries.begin(), entries.end()};
}

// Calls `each` with every word of an index file.
void IndexWords(const char* name, const std::function<void(const std::string&)>& each) {
    auto path = Files::AssetPath(name);
    // A fatal assertion leaves only this helper. The calling test is marked as failed but goes on
    // with its next index.
    ASSERT_FALSE(path.empty()) << name;
    NodeCache nc(path, 100000);
    std::string word;
    // Depth-first walk in which `word` always spells the path from the root to the current node. A
    // letter is pushed before going down and popped on return, so siblings start from the same
    // prefix. A node that ends a word is reported before the longer words below it.
    std::function<void(const NodePtr&)> walk = [&](const NodePtr& n) {
        if (n->Terminal()) each(word);
        for (NodePtr c = n->FirstChild(); c; c = c->NextSibling()) {
            word.push_back(static_cast<char>(c->Letter()));
            walk(c);
            word.pop_back();
        }
    };
    walk(nc.Root());
}
}  // namespace

TEST(WordAssets, NoOneLetterWordsButAAndIAndNoComputerWordIsBlocklisted) {
    const auto blocked = AssetWords("words/blocklist.txt");
    // With an empty blocklist the checks below would pass without testing anything.
    ASSERT_GT(blocked.size(), 100u) << "words/blocklist.txt not built";
    for (const char* name : {"words/dict.txt", "words/tutorialDict.txt"}) {
        for (const std::string& w : AssetWords(name)) {
            if (w.size() == 1) {
                EXPECT_TRUE(w == "a" || w == "i") << name << ": " << w;
            }
        }
    }
    for (const char* name : {AIWordLookup::HardIndex, AIWordLookup::MedIndex, AIWordLookup::EasyIndex}) {
        int single = 0, bad = 0;
        IndexWords(name, [&](const std::string& w) {
            // The counter moves only for an offending word, and at most five are printed for each
            // index.
            if (w.size() == 1 && w != "a" && w != "i" && single++ < 5) ADD_FAILURE() << name << ": " << w;
            if (blocked.contains(w) && bad++ < 5) ADD_FAILURE() << name << " holds the blocklisted " << w;
        });
    }
}

// A hand that spells a blocklisted word, in any order and with wild cards, never offers it (or any
// other blocklisted word) to a computer seat of any difficulty.
TEST(WordAssets, NoDifficultyFindsABlocklistedWordInAHandThatSpellsIt) {
    const auto blocked = AssetWords("words/blocklist.txt");
    const auto dict = AssetWords("words/dict.txt");
    ASSERT_FALSE(blocked.empty());
    AIWordLookup::SetUp();
    int hands = 0;
    for (const std::string& w : blocked) {
        // Five cards in hand and up to two timeless classics.
        if (w.size() < 2 || w.size() > 7 || !dict.contains(w)) continue;
        std::vector<std::string> letters;
        // The hand holds the word's letters backwards, "dung" as g, n, u, d, so the finder has to
        // reorder the cards to spell it.
        for (auto it = w.rbegin(); it != w.rend(); ++it) letters.emplace_back(1, *it);
        ++hands;
        for (AIDiff d : {AIDiff::Easy, AIDiff::Med, AIDiff::Hard})
            for (const auto& found : AIWordLookup::ExhustaveWordFinder(letters, AIWordLookup::GetFinder(d))) {
                std::string word;
                // A wild position also carries the letter it stands for, so the joined text is the
                // full word.
                for (const std::string& l : found.letters) word += l;
                EXPECT_FALSE(blocked.contains(word)) << "difficulty " << static_cast<int>(d) << " found " << word;
            }
    }
    // Makes sure the length and dictionary filters left enough hands for the result to mean
    // something.
    EXPECT_GT(hands, 100);
}

TEST(WordAssets, EveryIndexWordIsADictionaryWord) {
    auto dict = Files::ReadAsset("words/dict.txt");
    ASSERT_TRUE(dict) << "words/dict.txt not built";
    bool hardcore = false;
    DictMaster dm(*dict, hardcore);
    EXPECT_GT(dm.loadedDict().size(), 200000u);
    auto tutorial = Files::ReadAsset("words/tutorialDict.txt");
    ASSERT_TRUE(tutorial);
    dm.LoadDict(*tutorial);
    for (const char* w : {"brain", "tales", "strain"}) EXPECT_TRUE(dm.CheckWord(w)) << w;
    // The full dictionary must be loaded back before the entries are taken, or the indexes would
    // be compared with the tutorial list.
    dm.LoadDict(*dict);
    const std::vector<std::string> entries = dm.loadedDict();
    std::unordered_set<std::string> words(entries.begin(), entries.end());
    for (const char* name : {AIWordLookup::HardIndex, AIWordLookup::MedIndex, AIWordLookup::EasyIndex}) {
        auto path = Files::AssetPath(name);
        ASSERT_FALSE(path.empty()) << name;
        NodeCache nc(path, 100000);
        std::size_t count = 0, missing = 0;
        std::string word;
        std::function<void(const NodePtr&)> walk = [&](const NodePtr& n) {
            if (n->Terminal()) {
                ++count;
                // Prints the first five strays but keeps counting, so the check after the walk
                // sees the true total.
                if (!words.contains(word) && missing++ < 5) ADD_FAILURE() << name << ": " << word;
            }
            for (NodePtr c = n->FirstChild(); c; c = c->NextSibling()) {
                word.push_back(static_cast<char>(c->Letter()));
                walk(c);
                word.pop_back();
            }
        };
        walk(nc.Root());
        // A nearly empty index would have no strays either, so its size is checked too.
        EXPECT_GT(count, 10000u) << name;
        EXPECT_EQ(missing, 0u) << name;
    }
}

TEST(AIDictCreatorAndroid, CopiesOnlyOnAndroidAndOncePerProcess) {
    TempDir dir;
    Files::SetDataFolder(dir.path);
    if (Files::DataFolder() != dir.path) GTEST_SKIP() << "VELLUMARK_DATA_DIR overrides the data folder";
    // The platform flag is an ordinary static, which lets both branches run on any machine.
    AIDictCreatorAndroid::androidPlatform = false;
    AIDictCreatorAndroid::Run();
    AIDictCreatorAndroid::Run();
    EXPECT_FALSE(std::filesystem::exists(dir.path / "words.random.index"));
    EXPECT_FALSE(AIDictCreatorAndroid::loaded);

    AIDictCreatorAndroid::androidPlatform = true;
    AIDictCreatorAndroid::Run();
    EXPECT_TRUE(AIDictCreatorAndroid::loaded);
    for (const char* name : {AIWordLookup::HardIndex, AIWordLookup::MedIndex, AIWordLookup::EasyIndex})
        EXPECT_EQ(TempDir::Read(dir.path / name), *Files::ReadAsset(name)) << name;
    std::filesystem::remove(dir.path / "words.random.index");
    // Deleting the file first shows whether this call copies again: it would reappear if `loaded`
    // were ignored.
    AIDictCreatorAndroid::Run();  // already loaded: nothing copied
    EXPECT_FALSE(std::filesystem::exists(dir.path / "words.random.index"));
    // Both statics outlive the test, so they are put back for whatever runs next in the process.
    AIDictCreatorAndroid::androidPlatform = false;
    AIDictCreatorAndroid::loaded = false;
}
