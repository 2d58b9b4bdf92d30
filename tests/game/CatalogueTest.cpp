/*
 * Checks the card catalogue, both the shipped data and a few made-up lines with known mistakes.
 * Tests about card content read the shared catalogue from CardCatalogue::Main(), while the two
 * loading tests fill a local CardCatalogue through LoadText, so the shared one stays as it was.
 * Get and Sum let an expectation name a card and an effect total instead of a position in a list.
 * IDs, list sizes, letters and amounts are pinned here, so editing the catalogue data can require
 * a matching edit in these tests.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "cards/CardCatalogue.h"
#include "cards/CardCreator.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace {
// An unknown id records a failure but does not stop the test: the caller gets one shared default
// template, so its later expectations run without a null dereference.
const CardTemplate& Get(const char* id) {
    const CardTemplate* t = CardCatalogue::Main().Find(id);
    EXPECT_NE(t, nullptr) << id;
    static CardTemplate none;
    return t ? *t : none;
}
// Both the effect and the combo flag must match. Adventure19 gives 2 for Coin without the flag and
// 1 with it; no match gives 0.
int Sum(const std::vector<GainCardEffect>& v, CardEffectEnum e, bool combo) {
    int s = 0;
    for (const auto& g : v)
        if (g.effect == e && g.themeComboEffect == combo) s += g.amount;
    return s;
}
}  // namespace

TEST(CatalogueTest, EveryLineOfTheShippedCatalogueLoads) {
    auto text = vm::Files::ReadAssetText("cards/catalogue.csv");
    ASSERT_TRUE(text);
    CardCatalogue c;
    std::vector<std::string> errors;
    EXPECT_TRUE(c.LoadText(*text, &errors));
    // The streamed part is evaluated when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
    size_t rows = 0;
    for (size_t at = 0; at < text->size();) {
        size_t nl = text->find('\n', at);
        // The last line may lack a newline: the search then returns npos, substr takes the rest,
        // and at jumps to the text size to end the loop.
        std::string line = text->substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        at = nl == std::string::npos ? text->size() : nl + 1;
        if (line.empty() || line[0] == '#') continue;
        ++rows;
        auto cols = CardCreator::SplitRow(line);
        ASSERT_GE(cols.size(), 31u) << line;
        std::string row;
        // The first three columns belong to the catalogue line itself, so 31 columns leave the 28
        // fields that CardCreator::Parse takes. The comma goes in from the second joined field on.
        for (size_t i = 3; i < cols.size(); ++i) row += (i > 3 ? "," : "") + cols[i];
        std::string why;
        EXPECT_TRUE(CardCreator::Parse(row, &why)) << cols[0] << ": " << why;
    }
    EXPECT_EQ(rows, c.TemplateCount());
}

TEST(CatalogueTest, ListsIdsAndLetters) {
    const CardCatalogue& c = CardCatalogue::Main();
    ASSERT_EQ(c.allCards.size(), 140u);
    const char* genres[] = {"Adventure", "Romance", "Mystery", "Horror"};
    std::set<char> letters;
    for (size_t i = 0; i < 140; ++i) {
        const CardTemplate* t = c.allCards[i];
        // Each genre holds 35 cards and the numbers run on across genres: index 34 is Adventure34,
        // 35 is Romance35 and 139 is Horror139.
        EXPECT_EQ(t->ID, std::string(genres[i / 35]) + std::to_string(i));
        EXPECT_EQ(CardThemeName(t->theme), std::string(genres[i / 35]));
        EXPECT_GE(t->cost, 2);
        EXPECT_LE(t->cost, 11);
        letters.insert(t->letter[0]);
    }
    EXPECT_EQ(letters.size(), 26u);

    // Unique IDs, each found by the lookup.
    std::set<std::string> ids;
    for (const auto* list : {&c.allCards, &c.startingCards, &c.basicDeckCards})
        for (const CardTemplate* t : *list) {
            ids.insert(t->ID);
            EXPECT_EQ(c.GetCardPre(t->ID), t);
        }
    EXPECT_EQ(ids.size(), c.TemplateCount());

    ASSERT_EQ(c.seatBasicCards.size(), 8u);
    const std::string seatLetters = "AEILNRST";
    for (size_t i = 0; i < 8; ++i) {
        const CardTemplate* t = c.seatBasicCards[i];
        EXPECT_EQ(t->ID, "B" + std::to_string(i));
        EXPECT_EQ(t->letter, std::string(1, seatLetters[i]));
        EXPECT_EQ(t->theme, CardThemes::Basic);
        EXPECT_EQ(t->cost, 0);
        ASSERT_EQ(t->gainEffects.size(), 1u);
        EXPECT_TRUE(t->gainEffects[0].ValueCompare(GainCardEffect(CardEffectEnum::Coin, 1)));
    }
    EXPECT_GE(c.startingCards.size(), 10u);
    for (const CardTemplate* t : c.startingCards) {
        EXPECT_EQ(t->ID[0], 'B');
        EXPECT_EQ(seatLetters.find(t->letter), std::string::npos) << t->ID;
    }
    for (const CardTemplate* t : c.basicDeckCards) {
        EXPECT_EQ(t->ID[0], 'B');
        EXPECT_EQ(t->theme, CardThemes::Basic);
    }
    EXPECT_EQ(c.basicDeckCards.size(), c.startingCards.size() + 8);
    EXPECT_EQ(Get("B10").letter, "D");
    EXPECT_EQ(Get("B18").letter, "B");
    EXPECT_EQ(Sum(Get("B18").gainEffects, CardEffectEnum::Prestige, false), 1);
}

TEST(CatalogueTest, TutorialCardsAreAsTheTutorialNeedsThem) {
    EXPECT_EQ(Get("Adventure0").letter, "A");
    const CardTemplate& classic = Get("Adventure12");
    EXPECT_EQ(classic.letter, "I");
    EXPECT_TRUE(classic.persistentCard);
    EXPECT_EQ(Sum(classic.gainEffects, CardEffectEnum::Prestige, false), 2);
    EXPECT_EQ(classic.cost, 3);
    const CardTemplate& n = Get("Adventure19");
    EXPECT_EQ(n.letter, "N");
    EXPECT_EQ(Sum(n.gainEffects, CardEffectEnum::Coin, false), 2);
    EXPECT_EQ(Sum(n.gainEffects, CardEffectEnum::Coin, true), 1);
    EXPECT_EQ(Sum(n.gainEffects, CardEffectEnum::Prestige, true), 1);
    EXPECT_LE(n.cost, 4);
    for (const char* id : {"Romance54", "Romance69", "Mystery71", "Mystery83", "Mystery100", "Horror120", "Horror124"})
        EXPECT_NE(CardCatalogue::Main().Find(id), nullptr) << id;
}

TEST(CatalogueTest, EachGenreHasItsSpecialAndTimelessClassics) {
    const CardCatalogue& c = CardCatalogue::Main();
    std::map<CardThemes, int> specials, classics;
    for (const CardTemplate* t : c.allCards) {
        classics[t->theme] += t->persistentCard;
        // The four special effects sit next to each other in the enum from Adventure on, in the
        // order Adventure, Mystery, Horror, Romance. That differs from the ID order, so Horror
        // maps to Adventure + 2; reordering the enum breaks this sum.
        const auto special = static_cast<CardEffectEnum>(static_cast<int>(CardEffectEnum::Adventure) +
                                                         (t->theme == CardThemes::Adventure ? 0
                                                          : t->theme == CardThemes::Mystery ? 1
                                                          : t->theme == CardThemes::Horror  ? 2
                                                                                            : 3));
        // Counts effects, not cards: two matching effects on one card add 2.
        for (const auto& g : t->gainEffects) specials[t->theme] += g.effect == special;
    }
    for (CardThemes th : {CardThemes::Adventure, CardThemes::Romance, CardThemes::Mystery, CardThemes::Horror}) {
        EXPECT_GE(specials[th], 2) << CardThemeName(th);
        EXPECT_GE(classics[th], 2) << CardThemeName(th);
    }
}

TEST(CatalogueTest, UnknownIdIsReportedAndBadLinesAreSkipped) {
    vm::LogCapture log;
    EXPECT_EQ(CardCatalogue::Main().GetCardPre("adventure0"), nullptr);  // IDs are case-sensitive
    EXPECT_TRUE(log.Contains("Cant find Card adventure0"));

    const std::string row = ",,,,1,,,,,,,,,,,,,,,,,,,,,,,2";  // a 28-field row without genre and letter
    // Seven data lines, of which five are wrong. row.substr(1) drops the comma that the genre and
    // letter already bring; X5 cuts at 5 instead, so its x replaces the 1 in the fifth field. The
    // first X1 also checks a lower-case letter and a carriage return.
    std::string text = "# comment\n"
                       "X1,supply,," + std::string("Mystery,q") + row.substr(1) + "\r\n" +
                       "X1,supply,,Mystery,Q" + row.substr(1) + "\n" +       // duplicate
                       "X2,shop,,Mystery,Q" + row.substr(1) + "\n" +         // unknown list
                       "X3,supply,Fly:1,Mystery,Q" + row.substr(1) + "\n" +  // unknown effect
                       "X4,supply,,Mystery,QQ" + row.substr(1) + "\n" +      // not a letter
                       "X5,supply,,Mystery,Q,,,x" + row.substr(5) + "\n" +   // coins not a number
                       "X6,supply,Mystery:2;buy:Coin:3,Mystery,M" + row.substr(1) + "\n";
    CardCatalogue c;
    std::vector<std::string> errors;
    // One bad line makes the result false, yet the good ones, X1 and X6, are still loaded.
    EXPECT_FALSE(c.LoadText(text, &errors));
    EXPECT_EQ(errors.size(), 5u);
    ASSERT_EQ(c.allCards.size(), 2u);
    EXPECT_EQ(c.allCards[0]->letter, "Q");
    const CardTemplate* x6 = c.Find("X6");
    ASSERT_NE(x6, nullptr);
    EXPECT_EQ(Sum(x6->gainEffects, CardEffectEnum::Mystery, false), 2);
    EXPECT_EQ(Sum(x6->buyEffects, CardEffectEnum::Coin, false), 3);
}
