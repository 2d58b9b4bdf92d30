/*
 * Spends a computer seat's cents in rounds, going on until a round buys no card or a fixed cap is
 * reached. BuyStuff stores the budget, considers a sweep, then picks a strategy by how many genres
 * the seat has collected. The strategies search the offer row with growing budgets, as if more ink
 * were sold, and pass the card found to Purchase, which updates money and sellableInkMoney for the
 * next round. BuyStuff has to come first, because the other steps read the fields it sets.
 */
#include "ai/AIBuying.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "ai/AIDeck.h"
#include "ai/AIScoring.h"
#include "ai/PlayerAI.h"
#include "cards/BaseCard.h"
#include "cards/DeckMaster.h"
#include "game/GameMaster.h"
#include "game/Game_Rules.h"
#include "game/PlayerStats.h"
#include "platform/Log.h"

namespace {
// Without a DeckMaster the row is empty, so the searches return null; the empty list is static
// because a reference to it is returned.
const std::vector<BaseCard*>& OfferRow() {
    static const std::vector<BaseCard*> none;
    return DeckMaster::instance ? DeckMaster::instance->displayedCards : none;
}

// The first card with the highest value among those that qualify; `minValue` is the lowest value
// a card may have to be picked.
template <class Qualifies, class Value>
BaseCard* Best(int money, Qualifies qualifies, Value value, int minValue) {
    BaseCard* best = nullptr;
    int bestValue = 0;
    for (BaseCard* c : OfferRow()) {
        if (c->cost > money || !qualifies(c)) continue;
        const int v = value(c);
        if (v < minValue) continue;
        // Testing best for null lets the first card in even at zero or negative value; the strict
        // comparison keeps the earlier card on ties.
        if (!best || v > bestValue) {
            best = c;
            bestValue = v;
        }
    }
    return best;
}

int ValueOf(const BaseCard* c, CardEffectEnum kind) {
    int v = 0;
    for (const GainCardEffect& g : c->gainEffects)
        if (g.effect == kind) v += g.amount;
    // Both sides are added although a player gets one: "1 coin or 2 coins" is valued at 3 coins.
    for (const ORCardEffect& o : c->orEffects) {
        if (o.effect == kind) v += o.firstGain;
        if (o.otherEnum == kind) v += o.secondGain;
    }
    return v;
}

// Buying stops by itself when nothing is affordable; this only guards a supply of free cards.
constexpr int kMaxPurchasesPerTurn = 64;
}  // namespace

AIBuying::AIBuying(PlayerAI* p, AIDeck* d) : player(p), deck(d) {}

int AIBuying::CoinValue(const BaseCard* c) { return ValueOf(c, CardEffectEnum::Coin); }
int AIBuying::PrestigeValue(const BaseCard* c) { return ValueOf(c, CardEffectEnum::Prestige); }

bool AIBuying::Collects(CardThemes t) const { return std::find(genres.begin(), genres.end(), t) != genres.end(); }

BaseCard* AIBuying::BestCardOFTheme(CardThemes theme, int m) const {
    return Best(m, [theme](const BaseCard* c) { return c->theme == theme; }, [](const BaseCard* c) { return c->cost; },
                INT32_MIN);
}

// A card that earns no coins still qualifies, so null means that nothing in the row is affordable.
BaseCard* AIBuying::BestCoinProduction(int m) const {
    return Best(m, [](const BaseCard*) { return true; }, CoinValue, INT32_MIN);
}

BaseCard* AIBuying::BestCoinOfGenre(CardThemes, int m) const {
    return Best(m, [this](const BaseCard* c) { return Collects(c->theme); }, CoinValue, INT32_MIN);
}

// The minimum of 1 passes over cards without prestige, so this can return null while affordable
// cards of the collected genres remain.
BaseCard* AIBuying::BestPresOfGenre(CardThemes, int m) const {
    return Best(m, [this](const BaseCard* c) { return Collects(c->theme); }, PrestigeValue, 1);
}

void AIBuying::BuyStuff(int cents, int inkSell, bool focus) {
    cardBaught = false;
    focusPoints = focus;
    sellableInkMoney = inkSell;
    money = cents;
    purchases_ = 0;
    // Runs before GenreCount, so it judges the row by the genres known from earlier turns and does
    // nothing while there are none.
    CheckSweep();
    if (sellableInkMoney > 25 && singleDeck) {
        singleDeck = false;
        vm::Log::Info("I dont want to be single anymore :(");
    }
    while (!cardBaught) {
        // The flag reads backwards: true means no card was bought this round and ends the loop,
        // and Purchase sets it to false to ask for another.
        cardBaught = true;
        if (purchases_ >= kMaxPurchasesPerTurn) break;
        // Counted anew every round, so a genre that has just entered the deck can change the
        // strategy within the same turn.
        GenreCount();
        if (genres.empty())
            NoGenreBuy();
        else if (genres.size() == 1 && !singleDeck)
            OneGenreBuy();
        else
            TwoGenreBuy();
    }
}

// Sweeps only if no card of a collected genre is affordable with the cents in hand; ink that could
// be sold is not considered.
void AIBuying::CheckSweep() {
    DeckMaster* dm = DeckMaster::instance;
    if (!dm || genres.empty() || !dm->CheckSweepGenreAndCost()) return;
    for (BaseCard* c : dm->displayedCards)
        if (Collects(c->theme) && c->cost <= money) return;
    player->SweepOffer();
}

void AIBuying::GenreCount() {
    for (const BaseCard* c : deck->allCards)
        if (c->theme != CardThemes::Basic && !Collects(c->theme)) genres.push_back(c->theme);
}

void AIBuying::Purchase(const Pick& p) {
    const int cost = p.card->cost;
    player->SellInk(p.units);
    player->BuyCard(p.card);
    money -= cost;
    // Three ink make one unit and the remainder is dropped: 7 ink left gives 2.
    sellableInkMoney = player->inkCount / 3;
    cardBaught = false;
    ++purchases_;
}

// The draw is made only when an Adventure card is within reach. If it fails, the coin search still
// looks at the whole row and may pick that same card on its coins.
void AIBuying::EarlyBuy(int hardChance, int otherChance) {
    Pick adventure = SearchWithInkSale([this](int m) { return BestCardOFTheme(CardThemes::Adventure, m); });
    if (adventure.card) {
        const int chance = player->diff == vm::AIDiff::Hard ? hardChance : otherChance;
        if (player->Percent() < chance) {
            Purchase(adventure);
            return;
        }
    }
    Pick coins = SearchWithInkSale([this](int m) { return BestCoinProduction(m); });
    if (coins.card) Purchase(coins);
}

void AIBuying::NoGenreBuy() { EarlyBuy(25, 10); }

void AIBuying::OneGenreBuy() { EarlyBuy(15, 5); }

void AIBuying::TwoGenreBuy() {
    // The advert comes first and lowers the money the card search may spend. It leaves cardBaught
    // alone, so an advert without a card ends the turn's buying.
    AdvertCheck();
    Pick p = focusPoints ? SearchWithInkSale([this](int m) { return BestPresOfGenre(CardThemes::Basic, m); })
                         : SearchWithInkSale([this](int m) { return BestCoinOfGenre(CardThemes::Basic, m); });
    if (p.card) Purchase(p);
}

void AIBuying::AdvertCheck() {
    PlayerStats* stats = player->playerStats.get();
    // The limit of five also keeps advertBought a valid index into Advert_Cost below.
    if (Game_Rules::AdvertsDisabled || stats->advertBought >= 5) return;
    const int cost = Game_Rules::Advert_Cost[static_cast<size_t>(stats->advertBought)];
    if (money < cost) return;
    int leader = 0;
    if (GameMaster::instance)
        for (const PlayerBase* p : GameMaster::instance->allPlayers)
            if (p != player->Self()) leader = std::max(leader, p->playerStats->victoryPoints);
    const int target = Game_Rules::Victory_Count > 0 ? Game_Rules::Victory_Count : 1;
    // Buys when the leading opponent has reached the target, or leads by more than 30% of it. With
    // a target of 60 and 10 points of its own, the seat buys against 29 points (10 + 18 < 29) but
    // not against 28.
    const bool buy = leader / target >= 1 ||
                     static_cast<double>(stats->victoryPoints) + 0.3 * static_cast<double>(Game_Rules::Victory_Count) <
                         static_cast<double>(leader);
    if (!buy) return;
    money -= cost;
    player->BuyAdvert(cost);
}
