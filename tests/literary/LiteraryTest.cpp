/*
 * Checks the award for long words: which lengths claim it, how it changes hands, what its texts
 * say, what it pays at game end and how it survives a save. Words enter through WorldSpelt with a
 * length and a player, and the outcome is held in two values, the holder's id and the level pos.
 * Parameterised cases cover the claims and take-overs, while the other tests follow the outcome
 * into texts, victory points and save records. The last test enters through the play area's hook
 * instead, to cover the wiring.
 */
#include "cards/PlayerAreaMaster.h"
#include "game/Game_Rules.h"
#include "game/LiteraryMaster.h"
#include "game/PlayerStats.h"
#include "game/TableBuilder.h"
#include "platform/Label.h"
#include "support/RulesTableFixture.h"

namespace {

using AwardTable = TwoPeopleRulesTable;

// Cases name players by index, while the award stores an ID, so expectations are converted through
// this function. The index is not checked against the number of seats.
PlayerBase* SeatNo(int i) { return GameMaster::instance->allPlayers[static_cast<size_t>(i)]; }

// A run of accepted words: (seat index in turn order, length), and where the award ends.
struct AwardCase {
    const char* what;
    std::vector<std::pair<int, int>> words;
    int holder;  // seat index, -1 unclaimed
    // The level is the word length minus 7, capped at 5: 7 cards give 0, 10 give 3, and both 12
    // and 13 give 5.
    int pos;
};

class LiteraryAward : public AwardTable, public ::testing::WithParamInterface<AwardCase> {};

TEST_P(LiteraryAward, ClaimsAndTakeOvers) {
    const AwardCase& k = GetParam();
    LiteraryMaster& lit = *LiteraryMaster::instance;
    for (auto [seat, length] : k.words) lit.WorldSpelt(length, SeatNo(seat));
    // The id has to be checked as well as pos, because pos is 0 both for an unclaimed award and
    // for one held at level 0.
    EXPECT_EQ(lit.id, k.holder < 0 ? -1 : SeatNo(k.holder)->ID) << k.what;
    EXPECT_EQ(lit.pos, k.pos) << k.what;
}

// After 7 and then 8 cards the level is 1, and another 8 changes nothing because a take-over needs
// a longer word. At the top, 13 beats 12 although pos stays 5, so pos alone cannot decide a
// take-over there.
INSTANTIATE_TEST_SUITE_P(
    Cases, LiteraryAward,
    ::testing::Values(AwardCase{"a 6-card word does nothing", {{0, 6}}, -1, 0},
                      AwardCase{"a 7-card word claims level 0", {{0, 6}, {0, 7}}, 0, 0},
                      AwardCase{"a longer word takes it over", {{0, 7}, {1, 8}}, 1, 1},
                      AwardCase{"a word as long as the level needs does not", {{0, 7}, {1, 8}, {0, 8}}, 1, 1},
                      AwardCase{"the holder raises its own level", {{0, 7}, {0, 9}}, 0, 2},
                      AwardCase{"a 10-card word claims level 3 at once", {{1, 10}}, 1, 3},
                      AwardCase{"12 cards is the top level", {{0, 12}, {1, 12}}, 0, 5},
                      AwardCase{"only a longer word takes the top level over", {{0, 12}, {1, 13}}, 1, 5}),
    [](const ::testing::TestParamInfo<AwardCase>& p) { return "Case" + std::to_string(p.index); });

class Literary : public AwardTable {
protected:
    LiteraryMaster& Lit() { return *LiteraryMaster::instance; }
};

TEST_F(Literary, TextsForTheHolderOthersAndAnUnclaimedAward) {
    // The award's root is shown only while the rule is on, so the rule is set before the first
    // refresh.
    Game_Rules::LiteraryDisabled = false;
    PlayerBase* me = Seat();
    // The wording depends on whether the holder is the seat being shown, so the test needs the
    // seat that is not Seat(), whichever index that has.
    PlayerBase* other = SeatNo(0) == me ? SeatNo(1) : SeatNo(0);
    Lit().UpdateText();
    EXPECT_TRUE(Lit().root->activeSelf());
    EXPECT_FALSE(Lit().playerImage->activeSelf());
    EXPECT_FALSE(Lit().mainImage->activeSelf());
    EXPECT_EQ(Lit().litText->text,
              "Unclamied. Play a word with 7 or more letters to gain this award and 5 Prestige.");

    Lit().WorldSpelt(7, me);
    EXPECT_TRUE(Lit().playerImage->activeSelf());
    EXPECT_TRUE(Lit().mainImage->activeSelf());
    // Seven letters is level 0, worth 5; the second half names the next step, 8 letters for 6.
    EXPECT_EQ(Lit().litText->text,
              "You have this award. You are gaining 5 Prestige at the end of the game. Play a word with 8 or more "
              "letters to gain this award and 6 Prestige.");

    // Twelve letters jump straight to the top level, worth 15. There is no next step to offer, so
    // the text ends differently.
    Lit().WorldSpelt(12, other);
    EXPECT_EQ(Lit().litText->text, other->GetPlayerString() +
                                       " has this award. They are gaining 15 Prestige at the end of the game Max "
                                       "level reached.");
    Lit().openButton->Click();
    EXPECT_TRUE(Lit().overlay->activeSelf());
    Lit().ToggleOverlay(false);
    EXPECT_FALSE(Lit().overlay->activeSelf());
}

TEST_F(Literary, SettledAtGameEndOnlyWithTheRuleOn) {
    struct Case {
        bool disabled;
        int length;
        int prestige;
        bool shown;
    };
    for (const Case& k : {Case{false, 10, 9, true}, Case{true, 10, 0, false}}) {
        Game_Rules::LiteraryDisabled = k.disabled;
        // Both cases run on the same table, so the holder left by the previous one is cleared
        // first; otherwise an equally long word would not claim the award again.
        Lit().Load(SaveLiterary{-1, 0});
        PlayerBase* p = SeatNo(1);
        // Zeroed so that the total after GameEnd is the award's payment alone: 10 letters are
        // level 3, which pays 9.
        p->playerStats->victoryPoints = 0;
        Lit().WorldSpelt(k.length, p);
        EXPECT_EQ(Lit().id, p->ID);  // moves either way
        EXPECT_EQ(Lit().root->activeSelf(), k.shown);
        Lit().GameEnd();
        EXPECT_EQ(p->playerStats->victoryPoints, k.prestige) << k.disabled;
    }
}

TEST_F(Literary, SaveAndLoadKeepHolderAndLevel) {
    Game_Rules::LiteraryDisabled = false;
    Lit().WorldSpelt(9, SeatNo(1));
    SaveLiterary s = Lit().GetSave();
    EXPECT_EQ(s, (SaveLiterary{SeatNo(1)->ID, 2}));
    // Clearing the award in between shows that the later values come from Load and not from the
    // word spelt above.
    Lit().Load(SaveLiterary{-1, 0});
    EXPECT_EQ(Lit().id, -1);
    EXPECT_FALSE(Lit().playerImage->activeSelf());
    Lit().Load(s);
    EXPECT_EQ(Lit().id, SeatNo(1)->ID);
    EXPECT_EQ(Lit().pos, 2);
    // A stored level out of range never reads past the tables.
    Lit().Load(SaveLiterary{SeatNo(0)->ID, 9});
    // The stored level 9 is treated as the top one, in the text here and in the 15 points paid
    // below.
    EXPECT_NE(Lit().litText->text.find("Max level reached."), std::string::npos);
    SeatNo(0)->playerStats->victoryPoints = 0;
    Lit().GameEnd();
    EXPECT_EQ(SeatNo(0)->playerStats->victoryPoints, 15);
}

TEST_F(Literary, AcceptedWordsReachTheAward) {
    // Asserted first because the next line calls the hook.
    ASSERT_TRUE(PlayerAreaMaster::instance->hooks.worldSpelt);
    PlayerAreaMaster::instance->hooks.worldSpelt(8, Seat(), "");
    EXPECT_EQ(Lit().id, Seat()->ID);
    EXPECT_EQ(Lit().pos, 1);
    // Only the presence of this hook is checked; settling itself is covered by calling GameEnd
    // directly.
    ASSERT_TRUE(TurnMaster::instance->hooks.settleLiterary);
}

}  // namespace
