#pragma once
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
}  // namespace EndGameRules
