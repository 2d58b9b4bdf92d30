#include "replay/EndGameRules.h"

#include <algorithm>

#include "game/Game_Rules.h"
#include "game/InkManager.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"

namespace EndGameRules {

float PrestigeFraction(const PlayerBase* p) {
    if (!p) return 0;
    const int target = Game_Rules::Victory_Count != 0 ? Game_Rules::Victory_Count : 1;
    return static_cast<float>(p->playerStats->victoryPoints) / static_cast<float>(target);
}

int SeatInk(const PlayerBase* p) {
    if (!p) return 0;
    if (p->computerInk) return *p->computerInk;
    return p->inkManager ? p->inkManager->inkCount : 0;
}

std::vector<PlayerBase*> Winners(const std::vector<PlayerBase*>& seats) {
    std::vector<PlayerBase*> out;
    if (seats.empty()) return out;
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
    for (PlayerBase* p : seats)
        if (p->mvpTurn && p->mvpTurn->victory > value) {
            best = p;
            value = p->mvpTurn->victory;
        }
    if (!best && !seats.empty()) best = seats.front();
    return best;
}

}  // namespace EndGameRules
