/*
 * Works out what a word of cards earns a computer seat, either as an estimate or for real.
 * ScoreHand gathers the effects of the seat's cards in the word and of its classics on the table,
 * settles the effects that need a decision, and then has EndScoring add everything up. Decisions
 * come before the sum because they change multipliers, wild flags and chosen sides that the sum
 * reads. Both modes share this path; doItForReal decides whether piles, offer row and classics
 * change too. The lists are members reused between calls, so one object handles one hand at a
 * time.
 */
#include "ai/AIScoring.h"

#include <algorithm>
#include <array>
#include <utility>

#include "ai/AIBuying.h"
#include "ai/AIDeck.h"
#include "ai/PlayerAI.h"
#include "cards/BaseCard.h"
#include "cards/CardPool.h"
#include "cards/DeckMaster.h"
#include "cards/PersistentCardManager.h"
#include "game/Game_Rules.h"
#include "game/PlayerStats.h"
#include "scoring/CardStatsCounter.h"

namespace {
bool Contains(const std::vector<BaseCard*>& list, const BaseCard* c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}

void AddMarker(BaseCard* c, const char* m) {
    if (!c->HasMarker(m)) c->iconMarkers.push_back(m);
}
}  // namespace

// Prestige gains weight and coins lose it as p nears and passes t, all in whole numbers. With t =
// 60, p = 30, 4 prestige and 5 coins, prestige gives 30 * 4 / 60 = 2 and the coin weight is 90 /
// 60 = 1, so the score is 7. At p = 0 coins count double and prestige nothing; from p = 61 coins
// count nothing.
float AIScoring::AIScoreStats::GetScore(int p, int t) const {
    if (t <= 0) t = 1;  // the prestige number is never 0; guard the division all the same
    // 64-bit: with no prestige target the prestige number is near the int limit and 2 × t overflows.
    const long long tt = t, pp = p;
    const long long coinWeight = std::max((2 * tt - pp) / tt, 0LL);
    return static_cast<float>((pp * vic) / tt + static_cast<long long>(coins) * coinWeight);
}

AIScoring::AIScoring(PlayerAI* p) : player(p) {}

AIScoring::AIScoreStats AIScoring::ScoreHand(const std::vector<BaseCard*>& b, bool pre, bool forReal) {
    cardsBeingTrashed.clear();
    effectList.clear();
    choiceEffects.clear();
    nonChoiceEffects.clear();
    persisantList.clear();
    doItForReal = forReal;
    cards = b;
    perferVictory = pre;

    // Classics that are part of the word are left out here, or their effects would be collected
    // twice.
    if (PersistentCardManager::instance)
        for (BaseCard* c : PersistentCardManager::instance->persistentList)
            if (c->owner == player->Self() && !Contains(cards, c)) persisantList.push_back(c);

    auto collect = [this](BaseCard* c) {
        for (GainCardEffect& g : c->gainEffects) effectList.emplace_back(c, &g, false);
        for (ORCardEffect& o : c->orEffects) effectList.emplace_back(c, &o, true);
    };
    for (BaseCard* c : cards)
        if (c && c->owner == player->Self()) collect(c);  // another seat's classic only lends its letter
    for (BaseCard* c : persisantList) collect(c);

    // Runs parallel to effectList, and the two choice lists hold indexes into it, so effectList
    // must not be reordered or resized from here on.
    firstChosen_.assign(effectList.size(), 0);
    for (size_t i = 0; i < effectList.size(); ++i) {
        if (CardStatsCounter::IsChoiceEffect(effectList[i]))
            choiceEffects.push_back(i);
        else
            nonChoiceEffects.push_back(i);
    }
    // Uncovering goes first so that the decisions after it see the uncovered card as no longer
    // wild.
    SortChoiceEffects();
    PerformNextChoice();
    EndScoring();
    return score;
}

// An upper bound for one card, taken without looking at its neighbours or at combo conditions.
// Doubles and uncovers are reported separately because their worth lies in other cards.
AIScoring::Ceiling AIScoring::CeilingOf(const BaseCard& c) {
    Ceiling up;
    // Into coins or prestige, as EndScoring credits the kind.
    auto into = [&up](CardEffectEnum kind) -> int* {
        switch (kind) {
            case CardEffectEnum::Prestige:
            case CardEffectEnum::SacVic: return &up.vic;
            case CardEffectEnum::Coin:
            case CardEffectEnum::SacMoney:
            case CardEffectEnum::Trash: return &up.coins;
            default: return nullptr;
        }
    };
    for (const GainCardEffect& g : c.gainEffects) {
        if (int* to = into(g.effect)) *to += std::max(g.amount, 0);
        if (g.effect == CardEffectEnum::Double) ++up.doubles;
        if (g.effect == CardEffectEnum::Uncover) up.uncovers = true;
    }
    // Which side will be taken is unknown, so each resource gets its own best: "2 coins or 3
    // prestige" adds 2 coins and 3 prestige, while "1 coin or 2 coins" adds 2, not 3.
    for (const ORCardEffect& o : c.orEffects) {
        int coins = 0, vic = 0;
        for (auto [kind, amount] : {std::pair{o.effect, o.firstGain}, std::pair{o.otherEnum, o.secondGain}}) {
            int* to = into(kind);
            if (to == &up.coins) coins = std::max(coins, amount);
            if (to == &up.vic) vic = std::max(vic, amount);
        }
        up.coins += coins;
        up.vic += vic;
    }
    return up;
}

// A combo needs a different card of the same theme that is not wild. Partners are looked up in
// effectList, so the seat's classics on the table count, but a card without effects does not.
bool AIScoring::CheckThemeEffect(const ScoringEffect& effect) const {
    if (!effect.Combo()) return true;
    return std::any_of(effectList.begin(), effectList.end(), [&](const ScoringEffect& e) {
        return !e.wild && e.theme == effect.theme && e.card != effect.card;
    });
}

void AIScoring::SortChoiceEffects() {
    // A stable partition (uncovering first) through a kept buffer: estimates run by the hundred a turn.
    auto uncover = [this](size_t i) { return !effectList[i].orEffect && effectList[i].Kind() == CardEffectEnum::Uncover; };
    sortBuffer_.clear();
    size_t front = 0;
    for (size_t i : choiceEffects) {
        // Writing into the list being read is harmless because front never passes the read
        // position. Effects 0 (double), 2 (uncover), 5 (trash) become 2, 0, 5.
        if (uncover(i))
            choiceEffects[front++] = i;
        else
            sortBuffer_.push_back(i);
    }
    std::copy(sortBuffer_.begin(), sortBuffer_.end(), choiceEffects.begin() + static_cast<std::ptrdiff_t>(front));
}

void AIScoring::PerformNextChoice() {
    decisions.clear();
    for (size_t i : choiceEffects) {
        ScoringEffect& e = effectList[i];
        // Taken is the default; Decide sets it back to false to decline.
        e.choiceFinished = true;
        // Asked at the effect's own turn, since an uncover settled earlier in this loop may have
        // changed the wild flags.
        if (!Counts(e)) continue;
        decided_ = nullptr;
        if (e.orEffect)
            ChooseCoinOrPrestige(i);
        else
            Decide(i);
        // A double with no neighbour to act on keeps choiceFinished true, so a targeted effect is
        // recorded as taken only if it also found a card.
        if (keepDecisions)
            decisions.push_back({e.card, e.cardEffect, e.choiceFinished && (e.orEffect || decided_ || !Targeted(e.Kind())),
                                 decided_, firstChosen_[i] != 0});
    }
    choiceEffects.clear();
}

bool AIScoring::Targeted(CardEffectEnum kind) {
    return kind == CardEffectEnum::Double || kind == CardEffectEnum::Uncover || kind == CardEffectEnum::Trash ||
           kind == CardEffectEnum::Jail;
}

void AIScoring::Decide(size_t index) {
    ScoringEffect& e = effectList[index];
    switch (e.Kind()) {
        case CardEffectEnum::Double: {
            BaseCard* best = BestNeighbour(e.card, false);
            if (!best) break;
            decided_ = best;
            // Each double adds one to the multiplier instead of doubling it, so two on the same
            // card add 2. It reaches every effect of that card, either-or effects included.
            for (ScoringEffect& o : effectList)
                if (o.card == best) o.multiplyer += 1;
            if (doItForReal) AddMarker(best, "double");
            break;
        }
        case CardEffectEnum::Jail: {
            // Jailing earns nothing in the score, so a plain estimate skips the search.
            if (!(doItForReal || keepDecisions) || !DeckMaster::instance) break;
            // Takes the first genre in this order that the seat does not collect and that has a
            // card costing at most 10 in the row, and of that genre the dearest card.
            for (CardThemes t : {CardThemes::Adventure, CardThemes::Horror, CardThemes::Mystery, CardThemes::Romance}) {
                const auto& g = player->buyer->genres;
                if (std::find(g.begin(), g.end(), t) != g.end()) continue;
                if (BaseCard* c = player->buyer->BestCardOFTheme(t, 10)) {
                    decided_ = c;
                    if (!doItForReal) break;
                    player->GameLog(player->GetPlayerString() + " Discards " + c->GetCardString());
                    DeckMaster::instance->DiscardCard(c);
                    DeckMaster::instance->ShowNewCard();
                    break;
                }
            }
            break;
        }
        case CardEffectEnum::Uncover: {
            BaseCard* best = BestNeighbour(e.card, true);
            if (!best) break;
            decided_ = best;
            // Cleared on the card and on its collected effects, because BestNeighbour reads the
            // card's flag while CheckThemeEffect reads the copy in the effect. A later uncover
            // then passes over this card, and a later double may choose it.
            best->wild = false;
            for (ScoringEffect& o : effectList)
                if (o.card == best) o.wild = false;
            if (doItForReal) {
                best->SetWild(false);
                AddMarker(best, "uncover");
            }
            break;
        }
        // Giving up a card for coins is always declined, which makes EndScoring credit nothing for
        // it.
        case CardEffectEnum::SacMoney: e.choiceFinished = false; break;
        case CardEffectEnum::SacVic: {
            const PlayerBase* owner = e.card->owner;
            const int prestige = owner ? owner->playerStats->victoryPoints : 0;
            const float share = static_cast<float>(prestige) / static_cast<float>(Game_Rules::Victory_Count);
            // Accepted only above three quarters of the target: with 60 to reach, 46 points accept
            // and 45 decline.
            e.choiceFinished = share > 0.75f;
            break;
        }
        case CardEffectEnum::Trash: {
            BaseCard* c = GetBestCardToTrash();
            if (!c) {
                e.choiceFinished = false;
                break;
            }
            // Remembered in estimates too, so that a second trash effect in the same word has to
            // find another card.
            cardsBeingTrashed.push_back(c);
            decided_ = c;
            if (doItForReal) {
                player->aiDeck->RemoveCard(c);
                // The log line needs the card's text, so it is written before the card is
                // destroyed.
                player->GameLog(player->GetPlayerString() + " Trashed " + c->GetCardString());
                if (CardPool::instance) CardPool::instance->DestroyCard(c);
            }
            break;
        }
        default: break;  // Romance and the rest: nothing to decide
    }
}

void AIScoring::ChooseCoinOrPrestige(size_t index) {
    ScoringEffect& e = effectList[index];
    const ORCardEffect* o = e.Or();
    const auto isInk = [](CardEffectEnum k) { return k == CardEffectEnum::Ink || k == CardEffectEnum::Remover; };
    // A choice offering ink or a remover is settled by its own rule, whatever perferVictory says.
    if (isInk(o->effect) || isInk(o->otherEnum)) {
        TakeInkOrRemover(index);
        return;
    }
    const CardEffectEnum wanted = perferVictory ? CardEffectEnum::Prestige : CardEffectEnum::Coin;
    // If neither side is the wanted kind, the first is taken. For "coins or prestige" with
    // perferVictory set, the second side matches and the entry becomes 0.
    firstChosen_[index] = o->effect == wanted ? 1 : (o->otherEnum == wanted ? 0 : 1);
    if (doItForReal) e.Or()->firstChosen = firstChosen_[index] != 0;
}

void AIScoring::TakeInkOrRemover(size_t index) {
    ScoringEffect& e = effectList[index];
    const ORCardEffect* o = e.Or();
    // Ink wins on either side. Without ink the first side is taken, so "coins or remover" yields
    // the coins.
    firstChosen_[index] = o->effect == CardEffectEnum::Ink ? 1 : (o->otherEnum == CardEffectEnum::Ink ? 0 : 1);
    if (doItForReal) e.Or()->firstChosen = firstChosen_[index] != 0;
}

void AIScoring::EndScoring() {
    AIScoreStats s;
    auto credit = [&s](CardEffectEnum kind, int amount, int m) {
        switch (kind) {
            case CardEffectEnum::Prestige: s.vic += amount * m; break;
            case CardEffectEnum::Coin: s.coins += amount * m; break;
            // Ink and removers ignore the multiplier, so a doubled card gives no more of them.
            case CardEffectEnum::Ink: s.ink += amount; break;
            case CardEffectEnum::Remover: s.remover += amount; break;
            default: break;
        }
    };
    std::vector<BaseCard*> sacrificed;
    for (size_t i = 0; i < effectList.size(); ++i) {
        ScoringEffect& e = effectList[i];
        // Asked again with the final wild flags, so a combo whose partner was uncovered during the
        // decisions now pays.
        if (!Counts(e)) continue;
        const int m = static_cast<int>(e.multiplyer);
        if (e.orEffect) {
            const ORCardEffect* o = e.Or();
            if (firstChosen_[i])
                credit(o->effect, o->firstGain, m);
            else
                credit(o->otherEnum, o->secondGain, m);
            continue;
        }
        const int amount = e.Gain()->amount;
        switch (e.Kind()) {
            case CardEffectEnum::Prestige:
            case CardEffectEnum::Coin:
            case CardEffectEnum::Ink:
            case CardEffectEnum::Remover: credit(e.Kind(), amount, m); break;
            case CardEffectEnum::SacMoney:
            case CardEffectEnum::SacVic:
                // A declined sacrifice neither pays nor moves the card.
                if (!e.choiceFinished) break;
                credit(e.Kind() == CardEffectEnum::SacMoney ? CardEffectEnum::Coin : CardEffectEnum::Prestige, amount, m);
                if (doItForReal) {
                    player->aiDeck->RemoveFromPiles(e.card);
                    // Destruction waits until the loop is over, because later entries of
                    // effectList may still point to this card and its effects. A card with two
                    // such effects is listed once, so it is destroyed once.
                    if (e.Kind() == CardEffectEnum::SacVic && !Contains(sacrificed, e.card)) sacrificed.push_back(e.card);
                }
                break;
            case CardEffectEnum::Trash:
                if (e.choiceFinished) s.coins += amount * m;
                break;
            default: break;
        }
    }
    if (doItForReal) {
        PersistentCardManager* classics = PersistentCardManager::instance;
        for (BaseCard* c : sacrificed) {
            // Taken off the table and out of the deck and the word before it is destroyed, so that
            // none of these lists keeps a pointer to it.
            if (c->persistantActive && classics) classics->RemovePersistentCard(c);
            player->aiDeck->RemoveCard(c);
            std::erase(player->aiDeck->scoringCards, c);
            if (CardPool::instance) CardPool::instance->DestroyCard(c);
        }
        for (BaseCard* c : cards) {
            // These cards are already destroyed; their pointers may be compared but not followed.
            if (Contains(sacrificed, c)) continue;
            // Another seat's classic used in the word leaves the table for its owner's discard
            // pile. The seat's own classics, if not wild and not yet on the table, leave the piles
            // and are placed there.
            if (c->persistantActive && c->owner != player) {
                if (classics) classics->RemovePersistentCard(c);
                if (c->owner && c->owner->playerDeck) c->owner->playerDeck->AddCardToDiscard(c);
            } else if (c->owner == player && c->persistentCard && !c->wild && !c->persistantActive && classics) {
                player->aiDeck->RemoveFromPiles(c);
                classics->AddPersistentCard(c);
            }
        }
    }
    // Adjacent searches this list, so neighbours can be found only while a hand is being scored;
    // afterwards GetAdj returns an empty list.
    cards.clear();
    score = s;
}

// Fills out with the right neighbour first, then the left, and returns how many there are: none
// for a card outside the word, one at either end.
size_t AIScoring::Adjacent(const BaseCard* b, BaseCard* out[2]) const {
    auto it = std::find(cards.begin(), cards.end(), b);
    if (it == cards.end()) return 0;
    const size_t i = static_cast<size_t>(it - cards.begin());
    size_t n = 0;
    if (i + 1 < cards.size()) out[n++] = cards[i + 1];
    if (i > 0) out[n++] = cards[i - 1];
    return n;
}

std::vector<BaseCard*> AIScoring::GetAdj(const BaseCard* b) const {
    BaseCard* adj[2];
    const size_t n = Adjacent(b, adj);
    return std::vector<BaseCard*>(adj, adj + n);
}

BaseCard* AIScoring::BestNeighbour(const BaseCard* b, bool wild) const {
    BaseCard* adj[2];
    const size_t n = Adjacent(b, adj);
    BaseCard* best = nullptr;
    // GetBestCard over the neighbours whose wild flag is `wild`.
    for (size_t k = 0; k < n; ++k) {
        BaseCard* c = adj[k];
        if (c->wild != wild) continue;
        // The first match is taken at any cost and replaced only by a dearer one, so on equal cost
        // the right neighbour wins.
        if (!best || (c->cost > best->cost && c->cost > 0)) best = c;
    }
    return best;
}

BaseCard* AIScoring::GetBestCard(const std::vector<BaseCard*>& b) {
    if (b.empty()) return nullptr;
    BaseCard* best = b.front();
    for (BaseCard* c : b)
        if (c->cost > best->cost && c->cost > 0) best = c;
    return best;
}

BaseCard* AIScoring::GetBestCardToTrash() const {
    // The first basic card of the hand outside the word and then the discard pile, else the
    // cheapest of them (the earliest on ties); none already on its way to the trash.
    BaseCard* cheapest = nullptr;
    // Returns true to end the search at once with a basic card; other cards only compete for
    // cheapest.
    auto consider = [&](BaseCard* c) {
        if (Contains(cardsBeingTrashed, c)) return false;
        if (c->theme == CardThemes::Basic) return true;
        if (!cheapest || c->cost < cheapest->cost) cheapest = c;
        return false;
    };
    // Cards of the word are passed over, since they are being scored and are still needed
    // afterwards.
    for (BaseCard* c : player->aiDeck->hand)
        if (!Contains(cards, c) && consider(c)) return c;
    for (BaseCard* c : player->aiDeck->discardList)
        if (consider(c)) return c;
    // Reached when no basic card was found: a genre card is given up then, or null is returned if
    // there was no candidate and the trash effect is declined.
    return cheapest;
}
