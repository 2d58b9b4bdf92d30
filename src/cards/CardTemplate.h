#pragma once
#include <string>
#include <vector>

#include "cards/CardThemes.h"
#include "cards/GainCardEffect.h"
#include "cards/ORCardEffect.h"

// A catalogue entry: the printed data every card instance of this ID is made from.
class CardTemplate {
public:
    std::string ID;
    std::string letter;
    CardThemes theme = CardThemes::Basic;
    int cost = 0;
    bool persistentCard = false;
    std::vector<ORCardEffect> orEffects;
    std::vector<GainCardEffect> gainEffects;
    std::vector<GainCardEffect> buyEffects;
};
