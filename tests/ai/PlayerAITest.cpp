// The computer seat's turn driver: its personality, focus, the word it picks and lays out, its
// turn on the table, and its saved record.
#include "AIFixture.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "cards/JailCardManager.h"
#include "platform/Button.h"
#include "game/LogMaster.h"
#include "platform/Node.h"
#include "words/DictMaster.h"

namespace {
using E = CardEffectEnum;
using vm::AIDiff;

// Adds helpers to the shared table for testing the computer seat in parts: seats with a chosen
// personality draw, hand-written word records, and the word that a row of cards spells. Tests call
// the seat's steps directly, and several compare its choice with a slower search written out in
// the test.
class PlayerAITest : public AITable {
protected:
    std::unique_ptr<PlayerAI> NewSeat(int firstDraw) {
        // The seed is set directly before the seat is built, so that the seat's own first draw is
        // the wanted one. Any other draw in between would shift it.
        vm::Random::InitState(SeedFor(1, 100, firstDraw));
        return std::make_unique<PlayerAI>(gm->seatRoot, gm->seatLayout, gm->basicCards);
    }
    vm::AIWordLookup::WordInfo Info(const std::string& letters, const std::string& wilds) {
        vm::AIWordLookup::WordInfo w;
        // The two strings run side by side, and 'w' marks a wild position. Info("ax", ".w") asks
        // for a real A and a wild card standing for X, so wilds must be at least as long as
        // letters.
        for (size_t i = 0; i < letters.size(); ++i) {
            w.letters.push_back(std::string(1, letters[i]));
            w.wild.push_back(wilds[i] == 'w');
        }
        return w;
    }
    // Keeps the record alive for the call it is passed to.
    const vm::AIWordLookup::WordInfo* Ptr(vm::AIWordLookup::WordInfo w) {
        // Each record has its own allocation, so pointers handed out earlier stay valid when the
        // vector grows.
        kept_.push_back(std::make_unique<vm::AIWordLookup::WordInfo>(std::move(w)));
        return kept_.back().get();
    }
    std::vector<std::unique_ptr<vm::AIWordLookup::WordInfo>> kept_;
    std::string Word(const std::vector<BaseCard*>& cards) {
        std::string w;
        // A wild card counts as the letter it stands for, not the one printed on it.
        for (BaseCard* c : cards) w += c->wild ? c->wildLetter : c->letter;
        return w;
    }
};

// The cases sit on the edges of the draw bands. With 60 points to win, Hard gives 60/6 = 10 up to
// draw 10, 60/5 = 12 up to 30, 60/4 = 15 up to 70, then 60 * 0.41 cut down to 24, and 60/3 = 20
// for the draws from 91. For draw 80, Med raises the 24 to 30 and Easy to 36.
TEST_F(PlayerAITest, PrestigeNumberByDrawAndDifficulty) {
    StartTable();
    Game_Rules::Victory_Count = 60;
    struct Case {
        int draw;
        AIDiff diff;
        int number;
    };
    const Case cases[] = {
        {1, AIDiff::Hard, 10},  {10, AIDiff::Hard, 10}, {11, AIDiff::Hard, 12}, {30, AIDiff::Hard, 12},
        {31, AIDiff::Hard, 15}, {70, AIDiff::Hard, 15}, {71, AIDiff::Hard, 24}, {80, AIDiff::Hard, 24},
        {91, AIDiff::Hard, 20}, {99, AIDiff::Hard, 20}, {80, AIDiff::Easy, 36}, {80, AIDiff::Med, 30},
    };
    for (const Case& c : cases) {
        std::unique_ptr<PlayerAI> seat = NewSeat(c.draw);
        seat->SetDiff(c.diff);
        EXPECT_EQ(seat->prestiegeNumber, c.number) << "draw " << c.draw;
        vm::Node::Destroy(seat->seatRoot);
    }
}

// Another seat triggers focus at a fifth of the winning points: of 60, 11 is too few and 12 is
// enough. The number then drops from 24 to the seat's own 5 points, and to 1 when it has none.
TEST_F(PlayerAITest, FocusComesFromAnotherSeatAndTheNumberNeverFallsTo0) {
    StartTable();
    Game_Rules::Victory_Count = 60;
    ai->prestiegeNumber = 24;
    ai->focusPoints = false;
    ai->playerStats->victoryPoints = 5;
    human->playerStats->victoryPoints = 11;
    EXPECT_FALSE(ai->DetermineFocusPoints());
    EXPECT_EQ(ai->prestiegeNumber, 24);
    human->playerStats->victoryPoints = 12;
    EXPECT_TRUE(ai->DetermineFocusPoints());
    EXPECT_EQ(ai->prestiegeNumber, 5);
    ai->playerStats->victoryPoints = 0;
    EXPECT_TRUE(ai->DetermineFocusPoints());
    EXPECT_EQ(ai->prestiegeNumber, 1);
    // Its own prestige reaching the number puts the seat in focus too.
    human->playerStats->victoryPoints = 0;
    ai->prestiegeNumber = 8;
    ai->playerStats->victoryPoints = 8;
    EXPECT_TRUE(ai->DetermineFocusPoints());
    ai->playerStats->victoryPoints = 7;
    // Focus is worked out anew on each call, so falling back below the number ends it.
    EXPECT_FALSE(ai->DetermineFocusPoints());
}

TEST_F(PlayerAITest, LayoutTakesTheDearestCardAndFailsWithoutALetterOrAWildCard) {
    StartTable();
    BaseCard* a1 = InHand(Card("A", 1));
    BaseCard* a2 = InHand(Card("A", 4));
    BaseCard* t = InHand(Card("T", 9));
    std::vector<BaseCard*> cards{a1, a2, t};
    auto layout = ai->WordToCardLayout(cards, Ptr(Info("at", "..")), false);
    ASSERT_TRUE(layout);
    EXPECT_EQ(*layout, (std::vector<BaseCard*>{a2, t}));
    // The wild position takes the dearest card left, and stands for its letter.
    for (BaseCard* c : cards) c->wild = false;
    layout = ai->WordToCardLayout(cards, Ptr(Info("ax", ".w")), false);
    ASSERT_TRUE(layout);
    // The A takes the card of price 4 first. Of the remaining prices 1 and 9, the wild position
    // takes the 9, which is the T.
    EXPECT_EQ(*layout, (std::vector<BaseCard*>{a2, t}));
    EXPECT_TRUE(t->wild);
    EXPECT_EQ(t->wildLetter, "X");
    for (BaseCard* c : cards) c->wild = false;
    // A letter whose only card is already placed.
    EXPECT_FALSE(ai->WordToCardLayout(cards, Ptr(Info("tt", "..")), false));
    // An inked card cannot be made wild.
    t->inked = true;
    a1->inked = true;
    // The A uses the only card without ink, which leaves two inked cards for two wild positions,
    // so no layout is possible.
    EXPECT_FALSE(ai->WordToCardLayout(cards, Ptr(Info("axx", ".ww")), false));
    // A missing record gives an empty result, just like a word that cannot be laid out.
    EXPECT_FALSE(ai->WordToCardLayout(cards, nullptr, false));
}

// The plain rule the layout keeps to, written out: each letter the dearest free card showing it
// (letters compared without case), the earliest on ties; then each wild position the dearest free
// card without ink.
std::optional<std::vector<BaseCard*>> ReferenceLayout(std::vector<BaseCard*> pool, const vm::AIWordLookup::WordInfo& w) {
    // Whole strings are lowered, so a two-letter card "QU" matches "qu" as one unit. The cast
    // keeps tolower within the values it accepts.
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    std::vector<BaseCard*> out(w.letters.size(), nullptr);
    // Removes and returns the dearest card that fits, or null if there is none. The strict
    // comparison keeps the earliest of equal prices, and erasing keeps the order of the rest, so
    // later ties are settled the same way. The pool is the function's own copy, so the caller's
    // list stays whole.
    auto take = [&pool](auto fits) -> BaseCard* {
        auto best = pool.end();
        for (auto it = pool.begin(); it != pool.end(); ++it)
            if (fits(*it) && (best == pool.end() || (*it)->cost > (*best)->cost)) best = it;
        if (best == pool.end()) return nullptr;
        BaseCard* c = *best;
        pool.erase(best);
        return c;
    };
    // Real letters are served in a first pass, so that a wild position cannot use up a card that a
    // later letter needs. With T at 9 and A at 1, the word "xt" with a wild X gives T to the
    // letter and A to the X. A single pass would spend the T on the X and fail.
    for (size_t i = 0; i < out.size(); ++i)
        if (!w.wild[i] && !(out[i] = take([&](const BaseCard* b) { return lower(b->letter) == lower(w.letters[i]); })))
            return std::nullopt;
    for (size_t i = 0; i < out.size(); ++i)
        if (w.wild[i] && !(out[i] = take([](const BaseCard* b) { return !b->inked; }))) return std::nullopt;
    return out;
}

TEST_F(PlayerAITest, LayoutMatchesThePlainRuleOnManyHands) {
    StartTable();
    // Few letters and few prices, so that letters repeat and prices tie; two-letter cards and
    // upper and lower case on both sides.
    const std::vector<std::string> cardLetters{"A", "a", "E", "T", "Qu", "QU", "S", "e"};
    const std::vector<std::string> wordLetters{"a", "A", "e", "t", "qu", "Qu", "s", "x", "E"};
    // A fixed seed gives the same hands on every run. Range leaves out its upper bound, so a hand
    // has 1 to 9 cards, prices run from 0 to 3, and about one card in four is inked.
    vm::Random::InitState(77);
    int laidOut = 0;
    for (int hand = 0; hand < 300; ++hand) {
        std::vector<BaseCard*> cards;
        const int n = vm::Random::Range(1, 10);
        for (int i = 0; i < n; ++i) {
            BaseCard* c = InHand(Card(cardLetters[static_cast<size_t>(vm::Random::Range(0, 8))], vm::Random::Range(0, 4)));
            c->inked = vm::Random::Range(0, 4) == 0;
            cards.push_back(c);
        }
        for (int word = 0; word < 20; ++word) {
            vm::AIWordLookup::WordInfo w;
            const int m = vm::Random::Range(1, 7);
            for (int i = 0; i < m; ++i) {
                w.letters.push_back(wordLetters[static_cast<size_t>(vm::Random::Range(0, 9))]);
                w.wild.push_back(vm::Random::Range(0, 4) == 0);
            }
            for (BaseCard* c : cards) c->wild = false;
            const auto want = ReferenceLayout(cards, w);
            for (BaseCard* c : cards) c->wild = false;
            const auto got = ai->WordToCardLayout(cards, &w, false);
            // Both sides must also agree on failure. A word that neither can lay out passes here
            // and is then skipped.
            ASSERT_EQ(got.has_value(), want.has_value()) << "hand " << hand << " word " << word;
            if (!got) continue;
            ++laidOut;
            EXPECT_EQ(*got, *want) << "hand " << hand << " word " << word;
            for (size_t i = 0; i < w.letters.size(); ++i) {
                EXPECT_EQ((*got)[i]->wild, w.wild[i]);
                std::string upper = w.letters[i];
                for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                if (w.wild[i]) {
                    EXPECT_EQ((*got)[i]->wildLetter, upper);
                }
            }
        }
        // Each card leaves the deck before it is destroyed, so the deck never holds a dead pointer
        // and the next hand starts empty.
        for (BaseCard* c : cards) {
            ai->aiDeck->RemoveCard(c);
            pool->DestroyCard(c);
        }
    }
    // Guards against an empty success: if nearly all of the 6000 words failed to lay out, the
    // comparison of cards would prove little.
    EXPECT_GT(laidOut, 500);
}

TEST_F(PlayerAITest, SpellWordKeepsTheFirstOfEquallyScoredWords) {
    StartTable();
    for (const char* l : {"S", "T", "A", "R", "E"}) InHand(Card(l, 0, {Gain(E::Coin, 1)}));
    ai->playerStats->victoryPoints = 0;
    ai->SpellWord();
    ASSERT_TRUE(ai->wordInfo);
    // Replay the search: the chosen word is the first of those with the best score.
    std::vector<std::string> letters;
    std::vector<BaseCard*> cards;
    // Fills both lists, the letters for the word finder and the cards for the layout, from the
    // same candidates the seat can use.
    ai->Candidates(letters, cards);
    auto infos = vm::AIWordLookup::ExhustaveWordFinder(letters, vm::AIWordLookup::GetFinder(AIDiff::Hard));
    ASSERT_FALSE(infos.empty());
    float best = -1;
    std::optional<vm::AIWordLookup::WordInfo> first;
    for (const auto& info : infos) {
        // The seat's own search and the previous word leave wild marks behind, which would change
        // the score of this one.
        for (BaseCard* c : cards) c->wild = false;
        auto layout = ai->WordToCardLayout(cards, &info, false);
        if (!layout) continue;
        const float v = ai->score->ScoreHand(*layout, false, false).GetScore(0, ai->prestiegeNumber);
        // The first word that can be laid out is taken whatever its score. After that only a
        // strictly better one replaces it, so ties stay with the earlier word.
        if (!first || v > best) {
            best = v;
            first = info;
        }
    }
    EXPECT_EQ(*ai->wordInfo, *first);
    EXPECT_EQ(ai->aiDeck->scoringCards.size(), 5u);  // five real cards with a coin each
}

// Words that cannot beat the best so far go unestimated: on hands of every kind of effect, with
// classics of both seats in play, the seat must still pick what estimating every word picks.
TEST_F(PlayerAITest, SpellWordPicksTheFirstBestWordOnManyHands) {
    StartTable();
    PersistentCardManager* pcm = PersistentCardManager::instance;
    ASSERT_NE(pcm, nullptr);
    const char* letters[] = {"S", "T", "A", "R", "E", "N", "O", "L"};
    const CardThemes themes[] = {CardThemes::Basic, CardThemes::Adventure, CardThemes::Horror};
    // Makes one of eight kinds of effect. Amounts drawn from -1 to 3 include losses and zeros, so
    // a word can score below zero.
    auto effect = [](int k) -> GainCardEffect {
        switch (k) {
            case 0: return Gain(E::Coin, vm::Random::Range(-1, 4));
            case 1: return Gain(E::Prestige, vm::Random::Range(-1, 4));
            case 2: return Gain(E::Double, 1);
            case 3: return Gain(E::Uncover, 1);
            case 4: return Gain(E::SacVic, 3);
            case 5: return Gain(E::Trash, 2);
            case 6: return Gain(E::Coin, 3, true);
            default: return Gain(E::Ink, 1);
        }
    };
    auto card = [&] {
        std::vector<GainCardEffect> gains;
        for (int e = vm::Random::Range(0, 3); e > 0; --e) gains.push_back(effect(vm::Random::Range(0, 8)));
        std::vector<ORCardEffect> ors;
        // About half of the cards also carry a choice between two effects.
        if (vm::Random::Range(0, 2) == 0) ors.emplace_back(E::Coin, vm::Random::Range(0, 2) ? E::Prestige : E::Ink, 4, 3);
        BaseCard* c = Card(letters[vm::Random::Range(0, 8)], vm::Random::Range(0, 6), gains, themes[vm::Random::Range(0, 3)], ors);
        c->inked = vm::Random::Range(0, 3) == 0;
        return c;
    };
    vm::Random::InitState(2026);
    for (int hand = 0; hand < 120; ++hand) {
        for (int i = vm::Random::Range(3, 8); i > 0; --i) InHand(card());
        // Up to three classics come into play, each owned by either seat at random. A card must
        // join its owner's deck as well as the manager, and the clean-up below undoes both.
        for (int i = vm::Random::Range(0, 4); i > 0; --i) {
            BaseCard* c = card();
            (vm::Random::Range(0, 2) ? ai->playerDeck : human->playerDeck)->AddCard(c);
            pcm->AddPersistentCard(c);
        }
        ai->playerStats->victoryPoints = vm::Random::Range(0, 60);
        ai->prestiegeNumber = vm::Random::Range(5, 40);
        ai->focusPoints = vm::Random::Range(0, 2) == 0;
        // Read before the seat spells, so that the replay scores every word from the same starting
        // points.
        const int p = ai->Prestige();
        ai->SpellWord();

        std::vector<std::string> l;
        std::vector<BaseCard*> cards;
        ai->Candidates(l, cards);
        std::optional<vm::AIWordLookup::WordInfo> first;
        // The starting value does not matter, because the first word laid out is accepted through
        // the empty optional, even with a negative score.
        float best = 0;
        for (const auto& info : vm::AIWordLookup::ExhustaveWordFinder(l, vm::AIWordLookup::GetFinder(AIDiff::Hard))) {
            for (BaseCard* c : cards) c->wild = false;
            auto layout = ai->WordToCardLayout(cards, &info, false);
            if (!layout) continue;
            const float v = ai->score->ScoreHand(*layout, ai->focusPoints, false).GetScore(p, ai->prestiegeNumber);
            if (!first || v > best) {
                best = v;
                first = info;
            }
        }
        // Compares optionals, so a hand without any possible word must leave the seat without one
        // too.
        ASSERT_EQ(ai->wordInfo, first) << "hand " << hand;

        // The candidates include the classics of both seats, so each card is removed through its
        // owner and not through the computer's deck. A classic leaves the manager first, and only
        // then is the card destroyed.
        for (BaseCard* c : cards) {
            if (c->persistantActive) pcm->RemovePersistentCard(c);
            c->owner->playerDeck->RemoveCard(c);
            pool->DestroyCard(c);
        }
        // Empties the chosen row too, so that no destroyed card is carried into the next hand.
        ai->aiDeck->ClearScoingCards();
    }
}

TEST_F(PlayerAITest, HardcoreNeverReplaysAWordAndRecordsItsOwnAtOnce) {
    StartTable();
    Game_Rules::HardcoreEnabled = true;
    vm::DictMaster* dict = vm::DictMaster::instnace;
    ASSERT_NE(dict, nullptr);
    for (const char* l : {"S", "T", "A", "R", "E"}) InHand(Card(l, 0, {Gain(E::Coin, 1)}));
    ai->SpellWord();
    ASSERT_FALSE(ai->aiDeck->scoringCards.empty());
    // Copied now because the second call to SpellWord replaces the scoring cards.
    const std::string first = Word(ai->aiDeck->scoringCards);
    // The dictionary keeps played words in lower case while the cards show capitals, so a lowered
    // copy is compared.
    std::string lower = first;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    ASSERT_FALSE(dict->hardcoreWords.empty());
    EXPECT_EQ(dict->hardcoreWords.back(), lower);
    // The same five cards are offered again without their wild marks, so only the recorded word
    // can make the second choice differ.
    for (BaseCard* c : ai->aiDeck->hand) c->SetWild(false);
    ai->SpellWord();
    EXPECT_NE(Word(ai->aiDeck->scoringCards), first);
}

TEST_F(PlayerAITest, WithoutAWordTheSeatEarnsOnlyItsClassicsAndStillBuys) {
    StartTable();
    // Every single letter is a word; signs spell nothing, and inked cards cannot stand in as wilds.
    for (const char* l : {"#", "%", "&", "@", "+"}) InHand(Card(l, 0, {Gain(E::Coin, 5)}))->inked = true;
    BaseCard* classic = Card("=", 2, {Gain(E::Coin, 3)});
    ai->aiDeck->AddCard(classic);
    PersistentCardManager::instance->AddPersistentCard(classic);
    // Ink keeps the classic from standing in as a wild, and its sign spells nothing, so it cannot
    // supply a word either.
    classic->inked = true;
    ai->SpellWord();
    EXPECT_TRUE(ai->aiDeck->scoringCards.empty());
    ai->Scoring();
    // The five hand cards would bring 25 coins if they were scored. Only the classic's 3 arrive,
    // which is exactly the price of the offer below.
    EXPECT_EQ(ai->Cents(), 3);
    BaseCard* offer = Card("O", 3, {Gain(E::Coin, 1)});
    SetOfferRow({offer}, {"Adventure1"});
    ai->Buying();
    EXPECT_TRUE(ai->aiDeck->IsInDiscard(offer));
}

TEST_F(PlayerAITest, ATurnOnTheTablePassesOnWithoutThePause) {
    StartTable(AIDiff::Hard, 5);
    TurnMaster* tm = TurnMaster::instance;
    // Give the seat its cards back and let the table reach the computer's turn.
    ai->FirstTurn();
    // Either seat may be first. If it is the person, the turn is started and then ended through
    // the turn master, finishing the delay by hand instead of stepping through it.
    if (tm->GetPlayerTurn() != ai) {
        ASSERT_TRUE(tm->turnStartPanel->activeInHierarchy());
        tm->turnStartButton->Click();
        tm->BypassPlayerTurnEnd();
        tm->EndTurnDelayFinished();
    }
    ASSERT_EQ(tm->GetPlayerTurn(), ai);
    vm::Engine::Get().Step(1);  // the one frame of the overlay
    // A single step has to carry the computer's whole turn, from spelling to handing over.
    EXPECT_NE(tm->GetPlayerTurn(), ai);
    EXPECT_FALSE(tm->PauseRunning());
    EXPECT_EQ(tm->currentEndTurnDelay, 0);
    EXPECT_TRUE(ai->aiDeck->hand.empty());
    EXPECT_TRUE(tm->turnStartPanel->activeInHierarchy());  // the person's turn-start screen is up at once
    const auto& log = LogMaster::instance->logList;
    EXPECT_NE(std::find(log.begin(), log.end(), "AI 1 : Turn End"), log.end());
}

TEST_F(PlayerAITest, SavedSeatRoundTrip) {
    StartTable(AIDiff::Med);
    InDeck(Card("A", 0));
    InDeck(Card("B", 0));
    InDiscard(Card("C", 0));
    InHand(Card("D", 0));
    ai->inkCount = 7;
    ai->removerCount = 2;
    ai->playerStats->victoryPoints = 21;
    ai->playerStats->advertBought = 2;
    ai->prestiegeNumber = 17;
    ai->buyer->singleDeck = true;
    // A classic belongs to the seat's deck and to the manager at once. It is saved with its own
    // position, after the deck, discard and hand cards.
    BaseCard* classic = Card("E", 0);
    ai->aiDeck->AddCard(classic);
    PersistentCardManager::instance->AddPersistentCard(classic);
    const SavePlayer saved = ai->GetSave();
    EXPECT_TRUE(saved.ai);
    EXPECT_EQ(saved.dif, AIDiff::Med);
    ASSERT_EQ(saved.cards.size(), 5u);
    const SaveCardPositions order[] = {SaveCardPositions::Deck, SaveCardPositions::Deck, SaveCardPositions::Discard,
                                       SaveCardPositions::Hand, SaveCardPositions::Persistant};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(saved.cards[i].pos, order[i]) << i;

    PlayerBase* loaded = gm->LoadPlayer(saved);
    auto* back = dynamic_cast<PlayerAI*>(loaded);
    ASSERT_NE(back, nullptr);
    // Saving the loaded seat again must give an equal record, which covers every field that the
    // record compares. The checks after it read the live seat directly.
    EXPECT_EQ(back->GetSave(), saved);
    EXPECT_EQ(back->prestiegeNumber, 17);
    EXPECT_TRUE(back->buyer->singleDeck);
    EXPECT_EQ(back->inkCount, 7);
    EXPECT_EQ(back->playerStats->victoryPoints, 21);

    // A record without a prestige number gets a new personality, without the difficulty's share.
    SavePlayer fresh = saved;
    // A stored number of 0 means that none was saved, so loading draws a new one.
    fresh.aiPrestiegeNumb = 0;
    auto* generated = dynamic_cast<PlayerAI*>(gm->LoadPlayer(fresh));
    ASSERT_NE(generated, nullptr);
    const int v = Game_Rules::Victory_Count;
    // These are the five shares that the draw bands give a Hard seat. The record is Med, so a
    // number raised for its difficulty, such as 30 instead of 24 for 60 points, would not be the
    // expected one.
    const std::vector<int> numbers{v / 6, v / 5, v / 4, static_cast<int>(v * 0.41), v / 3};
    EXPECT_NE(std::find(numbers.begin(), numbers.end(), generated->prestiegeNumber), numbers.end());
    // An unknown card is skipped; the seat is still made.
    SavePlayer unknown = saved;
    // The first saved card is one of the two deck cards, so skipping it leaves one card in the
    // deck.
    unknown.cards[0].ID = "NoSuchCard";
    auto* partial = dynamic_cast<PlayerAI*>(gm->LoadPlayer(unknown));
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->aiDeck->deckList.size(), 1u);
}
}  // namespace
