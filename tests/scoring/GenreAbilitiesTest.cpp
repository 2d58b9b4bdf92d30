#include "ScoringFixture.h"

// The genre specials, counted as the rules count them.

struct AdventureCase {
    const char* name;
    bool doubled;
    bool opponentsClassicInWord;
    int money;
};

class AdventureTest : public ScoringTest, public ::testing::WithParamInterface<AdventureCase> {};

TEST_P(AdventureTest, TwoCoinsPerPlainAdventureCard) {
    const AdventureCase& k = GetParam();
    Seats(2);
    BaseCard* special = Card("AdvSpecial");
    BaseCard* doubler = Card("AdvDoubler");
    std::vector<BaseCard*> word{special, doubler};
    if (k.opponentsClassicInWord) {
        word.push_back(Card("AdvClassic", seats[1]));  // lent by an opponent, still an Adventure card
    } else {
        word.push_back(Card("AdvPlain"));
        word.push_back(Card("AdvPlain", nullptr, true));  // wild: not counted
        Classic("AdvClassic", Me());                       // own classic in the area: counted
        Classic("AdvClassic", seats[1]);                   // opponent's classic in the area: not
    }
    Submit(word);
    if (k.doubled) Double(doubler, special);
    FinishAndScore();
    EXPECT_EQ(Money(), k.money);
    ASSERT_FALSE(flights.empty());
    EXPECT_EQ(flights[0].kind, CardEffectEnum::Coin);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdventureTest,
                         ::testing::Values(AdventureCase{"ThreeInWordOneClassic", false, false, 8},
                                           AdventureCase{"Doubled", true, false, 16},
                                           AdventureCase{"OpponentsClassicInWord", false, true, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScoringTest, MysteryCountsCardsWildAtSubmissionIncludingUncovered) {
    Seats(2);
    BaseCard* special = Card("MysSpecial");
    BaseCard* w1 = Card("Coin1", nullptr, true);
    BaseCard* uncover = Card("MysUncover");
    BaseCard* w2 = Card("Coin2", nullptr, true);
    Submit({special, w1, uncover, w2});
    choices->Clicked(uncover);
    ASSERT_EQ(overlays.lastKind, "adjacent");
    EXPECT_TRUE(overlays.uncover);
    EXPECT_EQ(overlays.text, "Select a Card to Uncover");
    EXPECT_EQ(overlays.adj, (std::array<BaseCard*, 2>{w1, w2}));
    overlays.pickCard(w2);
    EXPECT_FALSE(w2->wild);
    EXPECT_EQ(w2->wildLetter, "E");  // still shows the letter it was played as
    EXPECT_TRUE(w2->HasMarker(CardChoiceMaster::UncoverMarker));
    FinishAndScore();
    EXPECT_EQ(Prestige(), 2);
    EXPECT_EQ(Money(), 2);  // the uncovered card's own coins now count; the wild one's do not
}

struct HorrorCase {
    const char* name;
    int computerSeat;  // index of the seat played by the computer, or -1
};

class HorrorTest : public ScoringTest, public ::testing::WithParamInterface<HorrorCase> {};

TEST_P(HorrorTest, EveryOtherSeatLosesOneInkNotBelowZero) {
    Seats(4);
    std::map<PlayerBase*, int> computerInk;
    if (GetParam().computerSeat >= 0) {
        seats[static_cast<size_t>(GetParam().computerSeat)]->ai = true;
        applier->hooks.computerInkCount = [&](PlayerBase* p) { return &computerInk[p]; };
    }
    const int start[] = {2, 0, 1, 4};
    for (size_t i = 0; i < 4; ++i) (seats[i]->ai ? computerInk : ink)[seats[i]] = start[i];
    BaseCard* horror = Card("HorSpecial");
    horror->gainEffects[0].amount = 3;  // the printed amount is not used
    BaseCard* doubler = Card("Doubler");
    Submit({horror, doubler});
    Double(doubler, horror);  // doubling does not make it two ink
    FinishAndScore();
    auto inkOf = [&](size_t i) { return seats[i]->ai ? computerInk[seats[i]] : ink[seats[i]]; };
    EXPECT_EQ(inkOf(0), 2);
    EXPECT_EQ(inkOf(1), 0);
    EXPECT_EQ(inkOf(2), 0);
    EXPECT_EQ(inkOf(3), 3);
    EXPECT_EQ(LogCount("P0  causes all players to lose 1 ink"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, HorrorTest,
                         ::testing::Values(HorrorCase{"AllHuman", -1}, HorrorCase{"ComputerWithOne", 2},
                                           HorrorCase{"ComputerWithNone", 1}),
                         [](const auto& info) { return std::string(info.param.name); });
