// The computer seat's own scoring: every decision kind, the tally, and the number that compares words.
#include "AIFixture.h"

namespace {
using E = CardEffectEnum;
using Stats = AIScoring::AIScoreStats;

TEST(AIScoreStats, GetScoreWeighsCoinsByHowFarThePrestigeNumberIs) {
    struct Case {
        int p, t;
        Stats s;
        float expected;
    };
    const Case cases[] = {
        {10, 15, {4, 3, 0, 0}, 6},    // 30 / 15 + 4 * 1
        {0, 15, {3, 5, 0, 0}, 6},     // no prestige yet: a cent counts twice, prestige nothing
        {15, 15, {3, 2, 0, 0}, 5},    // coin weight 1
        {16, 15, {3, 2, 0, 0}, 2},    // coin weight 0 (integer division); 32 / 15 = 2
        {31, 15, {9, 1, 0, 0}, 2},    // negative quotient raised to 0
        {5, 15, {0, 0, 7, 7}, 0},     // ink and remover never count
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.s.GetScore(c.p, c.t), c.expected) << "p=" << c.p << " t=" << c.t;
}

class AIScoringTest : public AITable {};

TEST_F(AIScoringTest, DoubleTakesTheDearerNeighbourAndTheRightOneOnTies) {
    StartTable();
    struct Case {
        const char* name;
        int leftCost, rightCost;
        int expectedCoins;  // left card earns 1, right card 2, the double card nothing itself
    };
    const Case cases[] = {
        {"right dearer", 2, 5, 1 + 4},
        {"left dearer", 5, 2, 2 + 2},
        {"equal costs: right", 3, 3, 1 + 4},
    };
    for (const Case& c : cases) {
        BaseCard* left = InHand(Card("A", c.leftCost, {Gain(E::Coin, 1)}));
        BaseCard* dbl = InHand(Card("D", 0, {Gain(E::Double, 1)}));
        BaseCard* right = InHand(Card("C", c.rightCost, {Gain(E::Coin, 2)}));
        EXPECT_EQ(ai->score->ScoreHand({left, dbl, right}, false, false).coins, c.expectedCoins) << c.name;
    }
}

TEST_F(AIScoringTest, DoubleAtTheEndsOfTheWordAndOnALoneCard) {
    StartTable();
    BaseCard* dbl = InHand(Card("D", 0, {Gain(E::Double, 1), Gain(E::Coin, 1)}));
    BaseCard* a = InHand(Card("A", 1, {Gain(E::Coin, 1), Gain(E::Ink, 1)}));
    BaseCard* b = InHand(Card("B", 9, {Gain(E::Coin, 5)}));
    // First card: only its right neighbour; the doubled ink stays plain.
    Stats first = ai->score->ScoreHand({dbl, a}, false, false);
    EXPECT_EQ(first.coins, 1 + 2);
    EXPECT_EQ(first.ink, 1);
    // Last card: only its left neighbour, though another card is dearer.
    EXPECT_EQ(ai->score->ScoreHand({b, a, dbl}, false, false).coins, 5 + 2 + 1);
    // Alone: nothing to double.
    EXPECT_EQ(ai->score->ScoreHand({dbl}, false, false).coins, 1);
    // A wild neighbour is not doubled.
    Wild(a, "q");
    EXPECT_EQ(ai->score->ScoreHand({dbl, a}, false, false).coins, 1);
}

TEST_F(AIScoringTest, UncoverMakesTheDearestWildNeighbourCount) {
    StartTable();
    BaseCard* cheap = InHand(Card("A", 1, {Gain(E::Coin, 1)}));
    BaseCard* unc = InHand(Card("U", 0, {Gain(E::Uncover, 1)}));
    BaseCard* dear = InHand(Card("B", 6, {Gain(E::Coin, 4)}));
    Wild(cheap, "x");
    Wild(dear, "y");
    Stats s = ai->score->ScoreHand({cheap, unc, dear}, false, false);
    EXPECT_EQ(s.coins, 4);
    EXPECT_FALSE(dear->wild);  // an estimate may leave the uncovered card not wild
    EXPECT_TRUE(cheap->wild);
    // Uncover runs before the double, so the uncovered card can then be doubled.
    BaseCard* w = InHand(Card("W", 5, {Gain(E::Coin, 3)}));
    BaseCard* u = InHand(Card("U", 0, {Gain(E::Uncover, 1)}));
    BaseCard* d = InHand(Card("D", 0, {Gain(E::Double, 1)}));
    Wild(w, "z");
    EXPECT_EQ(ai->score->ScoreHand({d, w, u}, false, false).coins, 6);
}

TEST_F(AIScoringTest, ComboCountsOnlyWithAnotherCardOfItsGenre) {
    StartTable();
    BaseCard* adv = InHand(Card("A", 3, {Gain(E::Coin, 2, true), Gain(E::Double, 1, true)}, CardThemes::Adventure));
    BaseCard* basic = InHand(Card("B", 9, {Gain(E::Coin, 1)}));
    // Alone in its genre: neither the combo coins nor the combo double.
    EXPECT_EQ(ai->score->ScoreHand({adv, basic}, false, false).coins, 1);
    BaseCard* other = InHand(Card("C", 2, {Gain(E::Prestige, 1)}, CardThemes::Adventure));
    EXPECT_EQ(ai->score->ScoreHand({adv, basic, other}, false, false).coins, 2 + 2);  // combo coins, basic doubled
    // A wild card of the genre does not make the pair.
    Wild(other, "c");
    EXPECT_EQ(ai->score->ScoreHand({adv, basic, other}, false, false).coins, 1);
}

TEST_F(AIScoringTest, SacrificeForPrestigeOnlyAboveThreeQuartersOfTheTarget) {
    StartTable();
    Game_Rules::Victory_Count = 60;
    struct Case {
        int prestige;
        int vic;
    };
    for (const Case c : {Case{45, 0}, Case{46, 4}, Case{0, 0}}) {
        ai->playerStats->victoryPoints = c.prestige;
        BaseCard* sac = InHand(Card("S", 2, {Gain(E::SacVic, 4)}));
        EXPECT_EQ(ai->score->ScoreHand({sac}, false, false).vic, c.vic) << c.prestige;
    }
    // Sacrificing for coins is never done.
    BaseCard* money = InHand(Card("M", 2, {Gain(E::SacMoney, 4)}));
    EXPECT_EQ(ai->score->ScoreHand({money}, false, false).coins, 0);
}

TEST_F(AIScoringTest, TrashPrefersABasicCardAndNeedsSomethingToTrash) {
    StartTable();
    BaseCard* trash = InHand(Card("T", 3, {Gain(E::Trash, 2)}));
    BaseCard* other = InHand(Card("O", 1, {}));
    // Every hand card is in the word and the discard pile is empty: not done, earns nothing.
    EXPECT_EQ(ai->score->ScoreHand({trash, other}, false, false).coins, 0);
    EXPECT_TRUE(ai->score->cardsBeingTrashed.empty());
    // The cheapest card when there is no basic one, the first basic one otherwise.
    BaseCard* dearGenre = InDiscard(Card("G", 6, {}, CardThemes::Horror));
    BaseCard* cheapGenre = InDiscard(Card("H", 2, {}, CardThemes::Mystery));
    EXPECT_EQ(ai->score->ScoreHand({trash, other}, false, false).coins, 2);
    EXPECT_EQ(ai->score->cardsBeingTrashed, std::vector<BaseCard*>{cheapGenre});
    BaseCard* basic = InDiscard(Card("B", 0, {}));
    ai->score->ScoreHand({trash}, false, false);
    EXPECT_EQ(ai->score->cardsBeingTrashed, std::vector<BaseCard*>{other});  // hand cards come first
    ai->score->ScoreHand({trash, other}, false, false);
    EXPECT_EQ(ai->score->cardsBeingTrashed, std::vector<BaseCard*>{basic});
    // For real the card leaves the seat.
    ai->score->ScoreHand({trash, other}, false, true);
    EXPECT_FALSE(ai->aiDeck->Owns(basic));
    EXPECT_FALSE(ai->aiDeck->IsInDiscard(basic));
    EXPECT_TRUE(ai->aiDeck->Owns(dearGenre));
}

TEST_F(AIScoringTest, JailLeavesTheOfferRowAloneInEstimatesAndSkipsCollectedGenres) {
    StartTable();
    BaseCard* adv = Card("A", 8, {}, CardThemes::Adventure);
    BaseCard* dearAdv = Card("B", 11, {}, CardThemes::Adventure);
    BaseCard* horror = Card("H", 4, {}, CardThemes::Horror);
    SetOfferRow({adv, dearAdv, horror}, {"Adventure0"});
    BaseCard* jail = InHand(Card("J", 2, {Gain(E::Jail, 1)}));
    ai->score->ScoreHand({jail}, false, false);
    EXPECT_TRUE(InRow(adv) && InRow(dearAdv) && InRow(horror));
    // The seat collects Adventure: the Horror card goes, and one new card takes its place.
    InDiscard(Card("C", 2, {}, CardThemes::Adventure));
    ai->buyer->GenreCount();
    ai->score->ScoreHand({jail}, false, true);
    EXPECT_FALSE(InRow(horror));
    EXPECT_TRUE(InRow(adv) && InRow(dearAdv));
    EXPECT_EQ(dm->displayedCards.size(), 3u);
}

TEST_F(AIScoringTest, EitherOrFollowsTheFocusAndInkIsAlwaysTaken) {
    StartTable();
    BaseCard* coinOrPres = InHand(Card("O", 2, {}, CardThemes::Basic, {ORCardEffect(E::Coin, E::Prestige, 2, 2)}));
    EXPECT_EQ(ai->score->ScoreHand({coinOrPres}, false, false), (Stats{2, 0, 0, 0}));
    EXPECT_EQ(ai->score->ScoreHand({coinOrPres}, true, false), (Stats{0, 2, 0, 0}));
    BaseCard* inkOrRemover = InHand(Card("I", 2, {}, CardThemes::Basic, {ORCardEffect(E::Remover, E::Ink, 1, 3)}));
    EXPECT_EQ(ai->score->ScoreHand({inkOrRemover}, true, false), (Stats{0, 0, 3, 0}));
    // An estimate leaves the card's own record alone; the real scoring writes the pick.
    coinOrPres->orEffects[0].firstChosen = false;
    ai->score->ScoreHand({coinOrPres}, false, false);
    EXPECT_FALSE(coinOrPres->orEffects[0].firstChosen);
    ai->score->ScoreHand({coinOrPres}, false, true);
    EXPECT_TRUE(coinOrPres->orEffects[0].firstChosen);
}

TEST_F(AIScoringTest, TimelessClassicsEarnEveryTurnAndMoveInAndOutOfPlay) {
    StartTable();
    PersistentCardManager* pcm = PersistentCardManager::instance;
    ASSERT_NE(pcm, nullptr);
    BaseCard* mineInPlay = Card("M", 4, {Gain(E::Prestige, 2)});
    ai->aiDeck->AddCard(mineInPlay);
    pcm->AddPersistentCard(mineInPlay);
    BaseCard* theirs = Card("T", 4, {Gain(E::Coin, 9)});
    human->playerDeck->AddCard(theirs);
    pcm->AddPersistentCard(theirs);
    BaseCard* newClassic = InHand(Card("N", 3, {Gain(E::Coin, 1)}));
    newClassic->persistentCard = true;
    BaseCard* plain = InHand(Card("P", 1, {Gain(E::Coin, 1)}));
    // The own classic in play earns though it is not in the word; another seat's only lends its letter.
    EXPECT_EQ(ai->score->ScoreHand({plain, theirs}, false, false), (Stats{1, 2, 0, 0}));
    EXPECT_TRUE(theirs->persistantActive);
    ai->score->ScoreHand({newClassic, theirs, plain}, false, true);
    EXPECT_TRUE(newClassic->persistantActive);
    EXPECT_FALSE(ai->aiDeck->IsInDiscard(newClassic));
    EXPECT_TRUE(std::find(ai->aiDeck->hand.begin(), ai->aiDeck->hand.end(), newClassic) == ai->aiDeck->hand.end());
    EXPECT_FALSE(theirs->persistantActive);
    EXPECT_TRUE(human->playerDeck->IsInDiscard(theirs));
    EXPECT_TRUE(mineInPlay->persistantActive);
}

TEST_F(AIScoringTest, GetAdjAndGetBestCard) {
    StartTable();
    BaseCard* a = InHand(Card("A", 0));
    BaseCard* b = InHand(Card("B", 0));
    BaseCard* c = InHand(Card("C", 0));
    ai->score->cards = {a, b, c};
    EXPECT_EQ(ai->score->GetAdj(b), (std::vector<BaseCard*>{c, a}));
    EXPECT_EQ(ai->score->GetAdj(a), (std::vector<BaseCard*>{b}));
    EXPECT_EQ(ai->score->GetAdj(c), (std::vector<BaseCard*>{b}));
    EXPECT_TRUE(ai->score->GetAdj(InHand(Card("D", 0))).empty());
    EXPECT_EQ(AIScoring::GetBestCard({a, b, c}), a);  // nothing costs more than 0: the first
    b->cost = 3;
    c->cost = 3;
    EXPECT_EQ(AIScoring::GetBestCard({a, b, c}), b);
}
}  // namespace
