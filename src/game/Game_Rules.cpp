/*
 * Copies the settings a saved game carries out of and back into the calling thread's rules, and
 * restores the starting values for a new table.
 */
#include "game/Game_Rules.h"

SaveRules Game_Rules::GetSave() {
    SaveRules r;
    r.victoryCount = Victory_Count;
    r.advertsDisabled = AdvertsDisabled;
    r.literaryDisabled = LiteraryDisabled;
    r.hardCore = HardcoreEnabled;
    r.highScore = High_Score;
    return r;
}

void Game_Rules::Load(const SaveRules& r) {
    Victory_Count = r.victoryCount;
    AdvertsDisabled = r.advertsDisabled;
    LiteraryDisabled = r.literaryDisabled;
    HardcoreEnabled = r.hardCore;
    High_Score = r.highScore;
}

// These values repeat the initialisers in the header, so a changed default has to be changed in
// both places.
void Game_Rules::Reset() {
    Round_Limit = 10;
    High_Score = false;
    Victory_Count = 60;
    Advert_Victory = {3, 6, 10, 15, 20};
    Advert_Cost = {6, 9, 12, 15, 18};
    AdvertsDisabled = true;
    LiteraryDisabled = true;
    HardcoreEnabled = false;
    Literary_Victory = {5, 6, 7, 9, 12, 15};
    Literary_Length = {7, 8, 9, 10, 11, 12};
}
