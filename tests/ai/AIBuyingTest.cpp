// How a computer seat spends its cents and uses its ink.
#include "AIFixture.h"

namespace {
using E = CardEffectEnum;

class AIBuyingTest : public AITable {
protected:
    // Both halves matter: the card must lie in the seat's discard pile and also be registered as
    // its own.
    bool Bought(const BaseCard* c) const { return ai->aiDeck->IsInDiscard(c) && ai->aiDeck->Owns(c); }
    // Cents for the turn, as the real scoring leaves them.
    void GiveCents(int cents) { ai->score->score = AIScoring::AIScoreStats(cents, 0, 0, 0); }
};

TEST_F(AIBuyingTest, SellsInkToAffordTheAdventureCard) {
    StartTable(vm::AIDiff::Hard);
    BaseCard* adv = Card("A", 6, {Gain(E::Coin, 1)}, CardThemes::Adventure);
    SetOfferRow({adv}, {"Adventure1"});  // the refill costs 3: nothing more is affordable
    GiveCents(5);
    ai->inkCount = 6;
    // SeedFor leaves the generator one draw past the wanted value, so the seed it returns has to
    // be set again. This stays directly before BuyStuff, because a draw in between would use up
    // the chosen value.
    vm::Random::InitState(SeedFor(0, 100, 10));
    // Two units of 3 ink are on offer, each worth one cent. The 5 cents and one unit pay the price
    // of 6, which leaves 3 ink and no cents.
    ai->buyer->BuyStuff(5, ai->inkCount / 3, false);
    EXPECT_TRUE(Bought(adv));
    EXPECT_EQ(ai->inkCount, 3);
    EXPECT_EQ(ai->Cents(), 0);
    EXPECT_EQ(ai->buyer->genres, std::vector<CardThemes>{CardThemes::Adventure});
}

TEST_F(AIBuyingTest, TheRandomDrawDecidesBetweenAdventureAndCoins) {
    struct Case {
        vm::AIDiff diff;
        int draw;
        bool adventure;
    };
    // Each pair of draws sits on both sides of a limit: Hard goes for Adventure below 25, Med and
    // Easy below 10.
    const Case cases[] = {
        {vm::AIDiff::Hard, 24, true}, {vm::AIDiff::Hard, 25, false},
        {vm::AIDiff::Med, 9, true},   {vm::AIDiff::Med, 10, false},
        {vm::AIDiff::Easy, 9, true},  {vm::AIDiff::Easy, 10, false},
    };
    for (const Case& c : cases) {
        StartTable(c.diff);
        // Both cards cost 3 and the seat has 3 cents, so it can buy just one of them; that is why
        // the second expectation is the exact opposite of the first.
        BaseCard* adv = Card("A", 3, {}, CardThemes::Adventure);
        BaseCard* coins = Card("C", 3, {Gain(E::Coin, 2)}, CardThemes::Horror);
        SetOfferRow({adv, coins}, {"Adventure1", "Adventure1"});
        GiveCents(3);
        vm::Random::InitState(SeedFor(0, 100, c.draw));
        ai->buyer->BuyStuff(3, 0, false);
        EXPECT_EQ(Bought(adv), c.adventure) << static_cast<int>(c.diff) << " draw " << c.draw;
        EXPECT_EQ(Bought(coins), !c.adventure) << static_cast<int>(c.diff) << " draw " << c.draw;
        // Each case opens a table of its own, so the world is torn down and rebuilt by hand; the
        // framework's own TearDown then ends the last one.
        TearDown();
        SetUp();
    }
}

TEST_F(AIBuyingTest, SearchesPickTheBestAffordableCard) {
    StartTable();
    BaseCard* noPrestige = Card("A", 2, {Gain(E::Coin, 3)}, CardThemes::Mystery);
    BaseCard* orCard = Card("B", 4, {}, CardThemes::Mystery, {ORCardEffect(E::Coin, E::Prestige, 2, 3)});
    BaseCard* dear = Card("C", 9, {Gain(E::Prestige, 6)}, CardThemes::Mystery);
    BaseCard* other = Card("D", 2, {Gain(E::Coin, 1)}, CardThemes::Romance);
    SetOfferRow({noPrestige, orCard, dear, other});
    ai->buyer->genres = {CardThemes::Mystery};
    // A limit of 3 admits only the cards costing 2, and neither gives prestige; a limit of 4 lets
    // the either-or card in.
    EXPECT_EQ(ai->buyer->BestPresOfGenre(CardThemes::Basic, 3), nullptr);  // never a card without prestige
    EXPECT_EQ(ai->buyer->BestPresOfGenre(CardThemes::Basic, 4), orCard);   // either-or counts as prestige too
    // Its 3 coins for a price of 2 beat the 2 coins the either-or card could give.
    EXPECT_EQ(ai->buyer->BestCoinOfGenre(CardThemes::Basic, 4), noPrestige);
    EXPECT_EQ(ai->buyer->BestCardOFTheme(CardThemes::Mystery, 20), dear);
    EXPECT_EQ(ai->buyer->BestCardOFTheme(CardThemes::Adventure, 20), nullptr);
    // SetOfferRow destroys the cards it takes away, so the pointers to the first row must not be
    // used from here on.
    SetOfferRow({Card("E", 2, {}, CardThemes::Horror), Card("F", 5, {Gain(E::Coin, 3)}, CardThemes::Horror)});
    BaseCard* worthless = dm->displayedCards[0];
    EXPECT_EQ(ai->buyer->BestCoinProduction(2), worthless);  // the only affordable card, worth no coins
    EXPECT_EQ(ai->buyer->BestCoinProduction(1), nullptr);
}

TEST_F(AIBuyingTest, SearchWithInkSaleSellsOnlyWhatABetterCardNeeds) {
    StartTable();
    BaseCard* two = Card("A", 2, {}, CardThemes::Adventure);
    BaseCard* four = Card("B", 4, {}, CardThemes::Adventure);
    SetOfferRow({two, four});
    ai->buyer->money = 2;
    ai->buyer->sellableInkMoney = 5;
    // The search is passed in as a function of the spending limit, so it can be tried with and
    // without ink money. Cash of 2 reaches only the first card; 2 + 5 = 7 reaches the one costing
    // 4, and 4 - 2 = 2 units cover the gap.
    auto pick = ai->buyer->SearchWithInkSale([&](int m) { return ai->buyer->BestCardOFTheme(CardThemes::Adventure, m); });
    EXPECT_EQ(pick.card, four);
    EXPECT_EQ(pick.units, 2);
    // Now the limit is at most 2 + 1 = 3, which finds nothing better than the card cash already
    // pays for, so no ink is sold.
    ai->buyer->sellableInkMoney = 1;
    pick = ai->buyer->SearchWithInkSale([&](int m) { return ai->buyer->BestCardOFTheme(CardThemes::Adventure, m); });
    EXPECT_EQ(pick.card, two);
    EXPECT_EQ(pick.units, 0);
}

TEST_F(AIBuyingTest, ASingleDeckSeatGivesUpWithMoreThan25UnitsOfInk) {
    StartTable();
    SetOfferRow({});
    for (int units : {25, 26}) {
        // Set again on each pass, since BuyStuff may clear it. The empty row and zero cents leave
        // nothing to buy, so the ink count is what differs between the passes.
        ai->buyer->singleDeck = true;
        ai->buyer->BuyStuff(0, units, false);
        EXPECT_EQ(ai->buyer->singleDeck, units <= 25) << units;
    }
}

TEST_F(AIBuyingTest, AdvertWhenTrailingByMoreThanThreeTenthsOfTheTarget) {
    StartTable();
    Game_Rules::AdvertsDisabled = false;
    Game_Rules::Victory_Count = 60;
    struct Case {
        int mine, leader, money;
        bool buys;
    };
    // With a target of 60 the gap has to exceed 18 points, unless another seat already stands at
    // 60: there a gap of 10 is enough, while 10 against 20 is not. The advert costs 6 cents and
    // brings 3 points.
    const Case cases[] = {
        {0, 18, 6, false},   // exactly 0.3 x 60 behind
        {0, 19, 6, true},
        {0, 19, 5, false},   // cannot afford the first advert
        {50, 60, 6, true},   // another seat has reached the target
        {10, 20, 9, false},
    };
    for (const Case& c : cases) {
        ai->playerStats->victoryPoints = c.mine;
        // The cases share one table, so the count goes back to 0 to make each purchase the first
        // advert again.
        ai->playerStats->advertBought = 0;
        human->playerStats->victoryPoints = c.leader;
        GiveCents(c.money);
        ai->buyer->money = c.money;
        ai->buyer->AdvertCheck();
        EXPECT_EQ(ai->playerStats->advertBought, c.buys ? 1 : 0) << c.mine << " vs " << c.leader;
        EXPECT_EQ(ai->playerStats->victoryPoints, c.mine + (c.buys ? 3 : 0));
        EXPECT_EQ(ai->Cents(), c.money - (c.buys ? 6 : 0));
    }
    Game_Rules::AdvertsDisabled = true;
    ai->playerStats->advertBought = 0;
    ai->buyer->money = 50;
    ai->buyer->AdvertCheck();
    EXPECT_EQ(ai->playerStats->advertBought, 0);
}

TEST_F(AIBuyingTest, SweepsWhenNothingOfItsGenresIsAffordable) {
    StartTable();
    std::vector<BaseCard*> dear;
    for (int i = 0; i < 4; ++i) dear.push_back(Card("A", 9, {}, CardThemes::Horror));
    BaseCard* mine = Card("M", 3, {}, CardThemes::Romance);
    // The four Horror cards are outside its genres and cost 9, so only the Romance card can hold
    // back a sweep. The long refill list lets the row fill up again afterwards.
    SetOfferRow({dear[0], dear[1], dear[2], dear[3], mine}, std::vector<std::string>(20, "Adventure1"));
    ai->buyer->genres = {CardThemes::Romance};
    ai->buyer->money = 3;
    ai->buyer->CheckSweep();
    EXPECT_TRUE(InRow(mine));  // a card of its genre is affordable: no sweep
    // One cent below the card's price of 3 is enough to bring on the sweep. InRow compares
    // pointers only, so asking about a removed card reads nothing from it.
    ai->buyer->money = 2;
    ai->buyer->CheckSweep();
    EXPECT_FALSE(InRow(mine));
    EXPECT_EQ(dm->displayedCards.size(), static_cast<size_t>(Game_Rules::DeckDisplayCount));
}

TEST_F(AIBuyingTest, InkUseDependsOnTheDifficulty) {
    struct Case {
        vm::AIDiff diff;
        bool focus;
        bool loneGenre;  // lone genre cards in hand whose partners wait in the draw pile
        int remover;
        int inkSpent;
    };
    // The last row spends the 2 ink of the plain Hard row plus one for each of the 5 remover, 7 in
    // all.
    const Case cases[] = {
        {vm::AIDiff::Easy, true, true, 0, 0},
        {vm::AIDiff::Med, true, false, 0, 1},
        {vm::AIDiff::Hard, true, false, 0, 2},
        {vm::AIDiff::Hard, false, false, 0, 0},
        {vm::AIDiff::Med, false, true, 0, 3},   // never more than three a turn
        {vm::AIDiff::Hard, true, false, 5, 7},  // remover on basic cards gives the ink back to use
    };
    for (const Case& c : cases) {
        StartTable(c.diff);
        const CardThemes genres[] = {CardThemes::Horror, CardThemes::Mystery, CardThemes::Romance, CardThemes::Adventure};
        for (int i = 0; i < 5; ++i) InHand(Card("B", 0));
        if (c.loneGenre)
            for (CardThemes g : genres) InHand(Card("G", 3, {}, g));
        // With lone genres the twelve cards cycle through the four genres, three of each, so every
        // genre card in hand has partners still to be drawn; otherwise the pile is all basic.
        for (int i = 0; i < 12; ++i) InDeck(Card("D", 0, {}, c.loneGenre ? genres[i % 4] : CardThemes::Basic));
        // Ten is more than the highest expected use of 7, so a case stops at its own limit and not
        // because the ink ran out.
        ai->inkCount = 10;
        ai->removerCount = c.remover;
        ai->smartyPants->UseInk(c.focus);
        EXPECT_EQ(10 - ai->inkCount, c.inkSpent) << static_cast<int>(c.diff) << " focus " << c.focus;
        EXPECT_EQ(ai->removerCount, 0);
        TearDown();
        SetUp();
    }
}
}  // namespace
