/*
 * Plays words from submission to the Buy phase and checks the totals, log lines and flights they
 * leave behind. Submit collects the effects of the word and of the seat's own classics into one
 * list, with choice effects first, and fills a separate queue in collection order that is then
 * applied gain by gain. WaitForBuy is enough when the word offers no choice; FinishAndScore ends a
 * Choices phase and skips what is still open. On screen the gains wait for card animations, so
 * those tests step the engine, while instant speed finishes inside Submit.
 */
#include "ScoringFixture.h"
#include "game/PresentationSpeed.h"

// Words scored from submission to Buy: multipliers, collection, combos, adjacency, wild words.

struct MultiplierCase {
    const char* name;
    const char* target;  // the card in the middle, between two doubling cards
    // How many of the two neighbours are used on the target, from 0 to 2; an unused one stays an
    // open choice.
    int doublings;
    bool pickFirst;      // or-effects: which option is picked
    // Expected totals for the seat that played the word. Ink and remover are read from maps kept
    // per player, the other two from the seat's own counters.
    int money, prestige, ink, remover;
};

class MultiplierTest : public ScoringTest, public ::testing::WithParamInterface<MultiplierCase> {};

// Each doubling adds the printed amount once more instead of multiplying the result: a coin worth
// 1 gives 2 with one doubling and 3 with two, not 4.
TEST_P(MultiplierTest, DoublingMultipliesWhatItShould) {
    const MultiplierCase& k = GetParam();
    Seats(2);
    BaseCard* left = Card("Doubler");
    BaseCard* target = Card(k.target);
    BaseCard* right = Card("Doubler");
    Submit({left, target, right});
    // Holds even for rows without a doubling, since the doubling cards at both sides always have
    // the middle card as a possible target.
    ASSERT_EQ(Me()->currentPhase, PlayerPhases::Choices);
    if (k.doublings >= 1) Double(left, target);
    if (k.doublings >= 2) Double(right, target);
    // The card's name decides whether an or-overlay is answered, so a new row with an or-effect
    // needs a target name containing "Or" in exactly this case.
    if (std::string(k.target).find("Or") != std::string::npos) {
        choices->Clicked(target);
        ASSERT_EQ(overlays.lastKind, "or");
        overlays.pickBool(k.pickFirst);
    }
    // With fewer than two doublings a neighbour still has its choice open, so the first half is
    // only required when both were used.
    EXPECT_TRUE(choices->CheckAllChoicesMade() || k.doublings < 2);
    FinishAndScore();
    EXPECT_EQ(Money(), k.money);
    EXPECT_EQ(Prestige(), k.prestige);
    EXPECT_EQ(ink[Me()], k.ink);
    EXPECT_EQ(remover[Me()], k.remover);
}

// Ink shows the exception: as a plain effect it stays 1 when doubled, but chosen through an
// or-effect it becomes 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, MultiplierTest,
    ::testing::Values(MultiplierCase{"CoinPlain", "Coin1", 0, false, 1, 0, 0, 0},
                      MultiplierCase{"CoinDoubled", "Coin1", 1, false, 2, 0, 0, 0},
                      MultiplierCase{"CoinDoubledTwice", "Coin1", 2, false, 3, 0, 0, 0},
                      MultiplierCase{"PrestigeDoubled", "Prest1", 1, false, 0, 2, 0, 0},
                      MultiplierCase{"PlainInkNotDoubled", "Ink1", 1, false, 0, 0, 1, 0},
                      MultiplierCase{"InkOrRemoverDoubledInk", "InkOrRemover", 1, true, 0, 0, 2, 0},
                      MultiplierCase{"InkOrRemoverDoubledRemover", "InkOrRemover", 1, false, 0, 0, 0, 2},
                      MultiplierCase{"CoinOrPrestigeSecond", "CoinOrPrest", 0, false, 0, 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScoringTest, OrEffectSecondOptionFliesToPrestigeCounter) {
    Seats(2);
    BaseCard* c = Card("CoinOrPrest");
    Submit({c});
    choices->Clicked(c);
    ASSERT_EQ(overlays.lastKind, "or");
    EXPECT_EQ(overlays.text, "Gain 1 Coin Or 1 Prestige");
    overlays.pickBool(false);
    FinishAndScore();
    EXPECT_EQ(Prestige(), 1);
    // One flight only: the coin that was not picked must not fly.
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_EQ(flights[0].kind, CardEffectEnum::Prestige);
    EXPECT_EQ(flights[0].to, Me()->playerStats->vitoryText);
}

// Neither card needs a decision, so Submit itself carries the word past Choices and no click or
// finish is needed.
TEST_F(ScoringTest, WordWithoutChoicesScoresAtOnceAndLogsTheGains) {
    Seats(2);
    Submit({Card("Coin2"), Card("Prest1")});
    // No choice possible: Choices lasts no time, the queue is applied (on screen, so it waits).
    EXPECT_EQ(Me()->currentPhase, PlayerPhases::Score);
    WaitForBuy();
    EXPECT_EQ(Money(), 2);
    EXPECT_EQ(Prestige(), 1);
    // Asking for exactly one line also catches a gain that is applied or logged twice.
    EXPECT_EQ(LogCount("P0 Finished Scoring"), 1u);
    EXPECT_EQ(LogCount("P0 Gains: 2 Cents"), 1u);
    EXPECT_EQ(LogCount("P0 Gains: 1 Victory Points"), 1u);
}

TEST_F(ScoringTest, CollectsOwnCardsAndOwnClassicsButNotOpponents) {
    Seats(2);
    BaseCard* mine = Card("Coin1");
    BaseCard* theirs = Card("AdvClassic", seats[1]);  // lent to the word: only its letter counts
    BaseCard* myClassic = Classic("AdvClassic", Me());
    Classic("AdvClassic", seats[1]);  // an opponent's classic in the area scores nothing for me
    Submit({mine, theirs});
    // The list is optional and is read through a dereference below, so a missing one has to stop
    // the test here.
    ASSERT_TRUE(counter->allScoringEffects.has_value());
    std::vector<BaseCard*> cards;
    for (const auto& e : *counter->allScoringEffects) cards.push_back(e->card);
    // Compares the order as well: cards of the word come before the classic in the area, and
    // neither of the opponent's cards appears.
    EXPECT_EQ(cards, (std::vector<BaseCard*>{mine, myClassic}));
    WaitForBuy();
    // Only one of the three classics in play counts, so prestige is 1.
    EXPECT_EQ(Money(), 1);
    EXPECT_EQ(Prestige(), 1);  // the classic in the area scores though its view is closed
}

// Two orders are checked on one word. The full list moves choice effects to the front, while the
// queue keeps the order in which the cards lie in the word.
TEST_F(ScoringTest, ChoiceEffectsComeFirstAndOnlyScoringChoicesAreQueued) {
    Seats(2);
    BaseCard* coin = Card("Coin1");
    BaseCard* dbl = Card("Doubler");
    BaseCard* orCard = Card("CoinOrPrest");
    BaseCard* sac = Card("SacMoney3");
    Submit({coin, dbl, orCard, sac});
    const auto& all = *counter->allScoringEffects;
    // One effect per card, and a guard for the four index reads that follow.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0]->card, dbl);
    EXPECT_EQ(all[1]->card, orCard);
    EXPECT_EQ(all[2]->card, sac);
    EXPECT_EQ(all[3]->card, coin);
    std::vector<BaseCard*> queued;
    for (const auto& e : counter->scoreQueue) queued.push_back(e->card);
    // The coin moves from last in the list to first in the queue. The double is in the list but
    // not here, because it has no gain of its own to apply.
    EXPECT_EQ(queued, (std::vector<BaseCard*>{coin, orCard, sac}));  // collection order; Double acts at the choice
}

struct ComboCase {
    const char* name;
    const char* partner;  // the second Adventure card; "" = none
    // These choose where the partner lies, who owns it and whether it is wild. The wild flag
    // matters only in the word, and none of them is read when there is no partner.
    bool partnerInWord, partnerMine, partnerWild;
    // Zero also means that the cancel line is expected in the log.
    int money;
};

class ComboTest : public ScoringTest, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(ComboTest, CombinationNeedsAnotherPlainCardOfTheSeat) {
    const ComboCase& k = GetParam();
    Seats(2);
    // Must exist before the word is submitted, or a cancel line written early would be missed.
    vm::LogCapture log;
    BaseCard* combo = Card("AdvCombo");
    std::vector<BaseCard*> word{combo};
    // Looks at the first character, so an empty name leaves the combo card alone in the word.
    if (*k.partner) {
        PlayerBase* owner = k.partnerMine ? Me() : seats[1];
        if (k.partnerInWord) {
            BaseCard* p = Card(k.partner, owner, k.partnerWild);
            word.push_back(p);
        } else {
            Classic(k.partner, owner);
        }
    }
    Submit(word);
    FinishAndScore();
    EXPECT_EQ(Money(), k.money);
    // Ties the log to the result in both directions: a cancelled combination has to write the
    // line, and a paid one must not.
    EXPECT_EQ(log.Contains("Card Effect: Canceled Due to no other theme found"), k.money == 0);
}

// Only a plain card or a classic of the same seat pays 2. AdvDoubler brings a doubling choice of
// its own, which is skipped, so the sum stays 2 and not 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComboTest,
    ::testing::Values(ComboCase{"Alone", "", false, false, false, 0},
                      ComboCase{"WithPlainAdventureInWord", "AdvDoubler", true, true, false, 2},
                      ComboCase{"WithWildAdventureInWord", "AdvDoubler", true, true, true, 0},
                      ComboCase{"WithOwnClassicInArea", "AdvClassic", false, true, false, 2},
                      ComboCase{"WithOpponentsClassicInWord", "AdvClassic", true, false, false, 0},
                      ComboCase{"WithOpponentsClassicInArea", "AdvClassic", false, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A combo card does not count as its own partner, but each can serve the other: 2 + 2 = 4.
TEST_F(ScoringTest, TwoComboCardsOfOneGenreSatisfyEachOther) {
    Seats(2);
    Submit({Card("AdvCombo"), Card("AdvCombo")});
    WaitForBuy();
    EXPECT_EQ(Money(), 4);
}

TEST_F(ScoringTest, AdjacencyStopsAtTheWordsEndsAndAtOtherOwners) {
    Seats(2);
    std::vector<BaseCard*> w;
    for (int i = 0; i < 5; ++i) w.push_back(Card("Plain"));
    BaseCard* foreign = Card("AdvClassic", seats[1]);
    w.push_back(foreign);  // position 5: an opponent's classic lent to the word
    BaseCard* outside = Card("Plain");
    Submit(w);
    struct Case {
        BaseCard* card;
        BaseCard* left;
        BaseCard* right;
    };
    // w[0] has no left neighbour and w[4] no right one, since the next card belongs to the other
    // seat. The card outside the word gets the same answer as the first position, so a right
    // neighbour does not prove that a card is in the word.
    for (const Case& k : {Case{w[0], nullptr, w[1]}, Case{w[2], w[1], w[3]}, Case{w[4], w[3], nullptr},
                          Case{outside, nullptr, w[1]}}) {
        auto adj = counter->GetAdjcentCards(k.card);
        // An empty optional and a pair holding nulls mean different things: no slots at all, or
        // slots with nobody in them.
        ASSERT_TRUE(adj.has_value());
        EXPECT_EQ((*adj)[0], k.left);
        EXPECT_EQ((*adj)[1], k.right);
    }
    // The foreign card's own neighbours belong to someone else: no slot at all.
    EXPECT_FALSE(counter->GetAdjcentCards(foreign).has_value());
}

TEST_F(ScoringTest, WordOfOnlyWildCardsReachesBuyWithNothing) {
    Seats(2);
    std::vector<BaseCard*> word{Card("Coin2", nullptr, true), Card("Doubler", nullptr, true),
                                Card("CoinOrPrest", nullptr, true), Card("AdvSpecial", nullptr, true),
                                Card("SacMoney3", nullptr, true)};
    Submit(word);
    // Wild effects offer no choice: straight to scoring, every queued effect completes without gain.
    EXPECT_NE(Me()->currentPhase, PlayerPhases::Choices);
    // The first flag is the state now, the second the state at submission. They agree because
    // nothing was uncovered.
    for (const auto& e : *counter->allScoringEffects) EXPECT_TRUE(e->wild && e->startingWild);
    // Effects that give nothing must still report that they are done, or the queue would stop
    // before Buy.
    WaitForBuy();
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(Prestige(), 0);
    EXPECT_TRUE(flights.empty());
}

// With nothing collected there is no queue to wait for, so Buy is reached inside Submit without a
// single step.
TEST_F(ScoringTest, WordOfOnlyAnOpponentsClassicFinishesAtOnce) {
    Seats(2);
    Submit({Card("AdvClassic", seats[1])});
    EXPECT_EQ(Me()->currentPhase, PlayerPhases::Buy);
    // The list exists but is empty, which differs from a word whose effects were never collected.
    EXPECT_TRUE(counter->allScoringEffects->empty());
}

TEST_F(ScoringTest, LiftAndDropAreWaitedForOnScreen) {
    Seats(2);
    BaseCard* a = Card("Coin1");
    BaseCard* b = Card("Coin2");
    Submit({a, b});
    EXPECT_EQ(Me()->currentPhase, PlayerPhases::Score);
    // The first gain lands when its lift is over, not before.
    EXPECT_EQ(Money(), 0);
    // True only between the two landings: the first coin brings the total to 1, the second to 3.
    // It shows that the gains arrive one after the other.
    ASSERT_TRUE(vm::Engine::Get().StepUntil([&] { return Money() == 1; }, 200));
    EXPECT_EQ(Me()->currentPhase, PlayerPhases::Score);
    WaitForBuy();
    EXPECT_EQ(Money(), 3);
    for (BaseCard* c : {a, b}) {
        // Buy must not begin while a card is still waiting for its lift or drop.
        EXPECT_FALSE(c->cardAnimation->LiftPending() || c->cardAnimation->DropPending());
        EXPECT_EQ(c->cardImage->localPosition.y, 0.0f);  // dropped back
    }
}

// At instant speed the same word scores in the same order of events, with no frame stepped.
TEST_F(ScoringTest, InstantTableScoresTheWholeQueueAtOnceInTheSameOrder) {
    Seats(2);
    std::vector<std::string> normalLog;
    // Normal speed has to come first, because its log is what the instant pass is compared with.
    for (PresentationSpeed speed : {PresentationSpeed::Normal, PresentationSpeed::Instant}) {
        Presentation::speed = speed;
        // Both passes use the same seat. Without the reset the second would end at 6 money and 2
        // prestige.
        Me()->playerStats->currentMoney = 0;
        Me()->playerStats->turnVictoryPoints = 0;
        // Marks where this pass begins, so that only its own lines are copied and compared.
        const size_t before = logMaster->logList.size();
        // The first pass ends in Buy, so the seat has to go back before another word can be
        // submitted.
        Me()->ChangePhase(PlayerPhases::Main);
        BaseCard* a = Card("Coin1");
        BaseCard* b = Card("Coin2");
        BaseCard* c = Card("Prest1");
        Submit({a, b, c});
        if (speed == PresentationSpeed::Normal) {
            WaitForBuy();
        } else {
            // Nothing is stepped or waited for here, so the whole queue must have been applied
            // within Submit.
            EXPECT_EQ(Me()->currentPhase, PlayerPhases::Buy);
            for (BaseCard* card : {a, b, c}) EXPECT_FALSE(card->cardAnimation->AnyRunning());
        }
        EXPECT_EQ(Money(), 3);
        EXPECT_EQ(Prestige(), 1);
        std::vector<std::string> lines(logMaster->logList.begin() + static_cast<std::ptrdiff_t>(before),
                                       logMaster->logList.end());
        if (speed == PresentationSpeed::Normal)
            normalLog = lines;
        else
            EXPECT_EQ(lines, normalLog);
        // Clears the row so that this word's cards do not mix with the next word.
        playRow->ClearHand();
    }
    // The speed is shared by everything in the process; left at instant, it would change the
    // timing that later tests wait for.
    Presentation::speed = PresentationSpeed::Normal;
}

TEST_F(ScoringTest, SimpleFlyingCaptionIsDecorationOnly) {
    Seats(2);
    // Without the hook the applier shows its own simple caption, which is what this test looks at.
    applier->hooks.flyingEffect = nullptr;
    Submit({Card("Coin2")});
    ASSERT_TRUE(vm::Engine::Get().StepUntil([&] { return Money() == 2; }, 200));
    // The cast gives null both when no such node exists and when it is not a label.
    auto* caption = dynamic_cast<vm::Label*>(root->Find("FlyingGain"));
    ASSERT_NE(caption, nullptr);  // credited at once, the caption still on its way
    EXPECT_EQ(caption->text, "+2 Coin");
    // Lets the caption finish its way; afterwards it must have been removed from the tree.
    vm::Engine::Get().Step(120);
    EXPECT_EQ(root->Find("FlyingGain"), nullptr);
    EXPECT_EQ(Me()->currentPhase, PlayerPhases::Buy);
}

TEST_F(ScoringTest, UncoveringTheWildPartnerSatisfiesTheCombination) {
    Seats(2);
    BaseCard* combo = Card("AdvCombo");
    BaseCard* partner = Card("AdvDoubler", nullptr, true);
    BaseCard* uncover = Card("MysUncover");
    Submit({combo, partner, uncover});
    // The partner is still wild here, so the combination fails; the same check after the
    // uncovering succeeds.
    EXPECT_FALSE(counter->CheckThemeEffect(*counter->GetCardScoringEffects(combo)[0]));
    choices->Clicked(uncover);
    overlays.pickCard(partner);
    EXPECT_TRUE(counter->CheckThemeEffect(*counter->GetCardScoringEffects(combo)[0]));
    // The uncovered card's own double is now a live choice; it is skipped here.
    EXPECT_FALSE(choices->CheckAllChoicesMade());
    // The preview follows the uncovering at once, before any scoring, and agrees with the final
    // money.
    EXPECT_EQ(choices->previewMoney, 2);
    FinishAndScore();
    EXPECT_EQ(Money(), 2);
}
