// The rules button opens the glossary of every icon, each kind explained once.
#include <algorithm>
#include <set>

#include "TableFixture.h"
#include "table_ui/AbilityGlossary.h"
#include "table_ui/IconHelp.h"

// Opens the glossary through its button, reads the lines it shows, and closes it again through its
// own close button.
TEST_F(TableTest, TheRulesButtonOpensAGlossaryExplainingEachKindOnce) {
    auto* button = Find<vm::Button>("GlossaryButton");
    ASSERT_NE(button, nullptr);
    button->Click();
    AbilityGlossary* g = AbilityGlossary::instance;
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->Open());
    // Taken while the glossary is open, since Lines() is expected to be empty once it has closed.
    const std::vector<std::string> lines = g->rules->Lines();
    // A set drops repeats, so equal sizes mean that no line occurs twice; one repeated line among
    // ten would give 9 against 10.
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), lines.size());
    for (const char* text : {"Gain 1 Cent.", "Gain Ink.", "Gain Ink Remover.", "Double an adjacent card.",
                             "Jail offer row card.", "Uncover an adjacent card.",
                             "Trash from discard or hand to gain 1 Cent.", "Trash this card to gain Prestige.",
                             "Timeless Classic cards stay out until an opponent uses them",
                             // every genre's condition and ability, and the marks on a face
                             "Requires another Adventure card in word", "Requires another Mystery card in word",
                             "Requires another Horror card in word", "Requires another Romance card in word",
                             "Every other player loses 1 Ink.", "The card's price in Cents.",
                             "Hold a card, or right-click it, to read what it does."})
        EXPECT_NE(std::find(lines.begin(), lines.end(), text), lines.end()) << text;
    // Only the start and end of the line are matched, so the amount in between is left open. "Gain
    // 1 Cent." has the right start but the wrong end and is not counted; a second prestige line
    // with another amount would make the count 2.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Gain ", 0) == 0 && l.ends_with("Prestige point."); }), 1);

    g->closeButton->Click();
    EXPECT_FALSE(g->Open());
    EXPECT_TRUE(g->rules->Lines().empty());
}
