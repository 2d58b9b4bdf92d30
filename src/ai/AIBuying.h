#pragma once
#include <vector>

#include "cards/CardThemes.h"

class AIDeck;
class BaseCard;
class PlayerAI;

// How a computer seat spends its cents: sweeps, adverts, and cards around the genres it already
// collects, selling ink when that affords a better card.
class AIBuying {
public:
    AIBuying(PlayerAI* player, AIDeck* deck);

    PlayerAI* player;
    AIDeck* deck;
    int money = 0;
    std::vector<CardThemes> genres;  // collected, in the order first seen; only grows
    int sellableInkMoney = 0;
    bool focusPoints = false;
    bool cardBaught = false;
    bool singleDeck = false;

    void BuyStuff(int cents, int inkSell, bool focusPoints);
    void CheckSweep();
    void GenreCount();
    void NoGenreBuy();
    void OneGenreBuy();
    void TwoGenreBuy();
    void AdvertCheck();

    // Searches over the offer row; a card qualifies only if it costs at most `money`.
    BaseCard* BestCardOFTheme(CardThemes theme, int money) const;
    BaseCard* BestCoinProduction(int money) const;
    // These two search the collected genres; the genre argument is not used.
    BaseCard* BestCoinOfGenre(CardThemes theme, int money) const;
    BaseCard* BestPresOfGenre(CardThemes theme, int money) const;

    // Coins (prestige) a card earns; either-or effects count on both sides, combos as if met.
    static int CoinValue(const BaseCard* c);
    static int PrestigeValue(const BaseCard* c);

    // A card a search finds with up to sellableInkMoney more cents, and the 3-ink units to sell.
    struct Pick {
        BaseCard* card = nullptr;
        int units = 0;
    };
    template <class Search>
    Pick SearchWithInkSale(Search search) const {
        Pick p{search(money), 0};
        for (int i = 0; i <= sellableInkMoney; ++i) {
            BaseCard* c = search(money + i);
            if (c && c != p.card) p = {c, i};
        }
        return p;
    }

private:
    // The genre buys with no or one genre: an Adventure card on a lucky draw, else coins.
    void EarlyBuy(int hardChance, int otherChance);
    void Purchase(const Pick& p);
    bool Collects(CardThemes t) const;
    int purchases_ = 0;
};
