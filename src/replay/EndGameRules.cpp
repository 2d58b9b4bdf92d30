/*
 * Works out the end-of-game figures from the seats' live state: how a total splits into parts,
 * progress to the target, ink, the winners and the best turn. PartsText formats what PartsOf
 * computes, and Winners compares ink through SeatInk. Nothing is stored here, so each call
 * reflects the seats and rules at that moment.
 */
#include "replay/EndGameRules.h"

#include <algorithm>

#include "game/Game_Rules.h"
#include "game/InkManager.h"
#include "game/LiteraryMaster.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"

namespace EndGameRules {

PrestigeParts PartsOf(const PlayerBase* p) {
    PrestigeParts parts;
    if (!p) return parts;
    parts.total = p->playerStats->victoryPoints;
    if (LiteraryMaster::instance) parts.award = LiteraryMaster::instance->PrestigeFor(p);
    // Clamped so the loop stays inside Advert_Victory; the entries add up, so two adverts score
    // the first and second.
    const int adverts = std::clamp(p->playerStats->advertBought, 0, static_cast<int>(Game_Rules::Advert_Victory.size()));
    for (int i = 0; i < adverts; ++i) parts.adverts += Game_Rules::Advert_Victory[static_cast<size_t>(i)];
    // Cards is whatever remains, not a count of its own: a total of 49 with an award of 6 and no
    // adverts gives 43.
    parts.cards = parts.total - parts.award - parts.adverts;
    return parts;
}

std::string PartsText(const PlayerBase* p) {
    // Without the award and adverts there is nothing to add up.
    if (!p || Game_Rules::High_Score || (Game_Rules::LiteraryDisabled && Game_Rules::AdvertsDisabled)) return "";
    const PrestigeParts parts = PartsOf(p);
    std::string text = "Cards " + std::to_string(parts.cards);
    if (!Game_Rules::LiteraryDisabled) text += " + Award " + std::to_string(parts.award);
    if (!Game_Rules::AdvertsDisabled) text += " + Adverts " + std::to_string(parts.adverts);
    return text + " = " + std::to_string(parts.total);
}

float PrestigeFraction(const PlayerBase* p) {
    if (!p) return 0;
    // A target of 0 becomes 1 to avoid dividing by zero.
    const int target = Game_Rules::Victory_Count != 0 ? Game_Rules::Victory_Count : 1;
    return static_cast<float>(p->playerStats->victoryPoints) / static_cast<float>(target);
}

int SeatInk(const PlayerBase* p) {
    if (!p) return 0;
    // A computer seat's count is used even when it is 0; the ink manager is consulted only without
    // one.
    if (p->computerInk) return *p->computerInk;
    return p->inkManager ? p->inkManager->inkCount : 0;
}

std::vector<PlayerBase*> Winners(const std::vector<PlayerBase*>& seats) {
    std::vector<PlayerBase*> out;
    if (seats.empty()) return out;
    // Starts from a real seat rather than 0, so the maximum is right even if every total is
    // negative. Seats must not be null here.
    int top = seats.front()->playerStats->victoryPoints;
    for (const PlayerBase* p : seats) top = std::max(top, p->playerStats->victoryPoints);
    int firstInk = 0;
    for (const PlayerBase* p : seats)
        if (p->playerStats->victoryPoints == top) {
            firstInk = SeatInk(p);
            break;
        }
    for (PlayerBase* p : seats)
        if (p->playerStats->victoryPoints == top && SeatInk(p) >= firstInk) out.push_back(p);
    return out;
}

PlayerBase* BestTurnSeat(const std::vector<PlayerBase*>& seats) {
    PlayerBase* best = nullptr;
    int value = 0;
    // The strict comparison keeps the earlier seat on a tie: best turns of 5, 8 and 8 pick the
    // second seat. Seats without a recorded turn are passed over.
    for (PlayerBase* p : seats)
        if (p->mvpTurn && p->mvpTurn->victory > value) {
            best = p;
            value = p->mvpTurn->victory;
        }
    if (!best && !seats.empty()) best = seats.front();
    return best;
}

}  // namespace EndGameRules
