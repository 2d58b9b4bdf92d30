#pragma once
#include <string>
#include <vector>

class PlayerBase;

// The numbers the score displays show, kept with the rules so that a table without a screen can
// tell who won.
namespace EndGameRules {
// Prestige over the prestige target, as a float; not capped (the displays cap it at 1).
float PrestigeFraction(const PlayerBase* p);
// A computer seat's own ink count, otherwise its ink part's.
int SeatInk(const PlayerBase* p);
// Every seat with the highest prestige whose ink is at least that of the first such seat.
std::vector<PlayerBase*> Winners(const std::vector<PlayerBase*>& seats);
// The seat whose best turn scored the most prestige (the earliest on a tie, only above 0); the
// first seat when no best turn is worth more than 0; none without seats.
PlayerBase* BestTurnSeat(const std::vector<PlayerBase*>& seats);
// Where a seat's prestige came from: the literary award it holds, its adverts, and the rest (its
// words and purchases), so that the parts add up to the seat's total.
struct PrestigeParts {
    int cards = 0, award = 0, adverts = 0, total = 0;
};
PrestigeParts PartsOf(const PlayerBase* p);
// "Cards 43 + Award 6 + Adverts 0 = 49", naming only the rules in play; empty in a High Score
// game, where the total is a best turn, and when neither the award nor adverts are played.
std::string PartsText(const PlayerBase* p);
}  // namespace EndGameRules
