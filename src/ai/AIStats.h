#pragma once
#include "game/PlayerStats.h"

// A computer seat's money, prestige and adverts; it shows no text on the table.
class AIStats : public PlayerStats {
public:
    AIStats(PlayerBase* player, vm::Node* seatRoot);
    void Setup() override {}
    void UpdateText() override {}
    void ShowText() override {}
    void HideText() override {}
};
