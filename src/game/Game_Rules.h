#pragma once
#include <array>

#include "persistence/SaveRules.h"

// Rule settings of the current table: one set per thread, so each table running on its own thread
// has its own (TableContext). The lobby, loaded games and online configurations overwrite them.
class Game_Rules {
public:
    static constexpr int DeckDisplayCount = 7;
    static constexpr int HandCount = 5;
    static constexpr int NoVictoryTarget = 2147483647;

    static inline thread_local int Round_Limit = 10;
    static inline thread_local bool High_Score = false;
    static inline thread_local int Victory_Count = 60;
    static inline thread_local std::array<int, 5> Advert_Victory{3, 6, 10, 15, 20};
    static inline thread_local std::array<int, 5> Advert_Cost{6, 9, 12, 15, 18};
    static inline thread_local bool AdvertsDisabled = true;
    static inline thread_local bool LiteraryDisabled = true;
    static inline thread_local bool HardcoreEnabled = false;
    static inline thread_local std::array<int, 6> Literary_Victory{5, 6, 7, 9, 12, 15};
    static inline thread_local std::array<int, 6> Literary_Length{7, 8, 9, 10, 11, 12};

    // The five settings a game carries; Round_Limit stays what the table has.
    static SaveRules GetSave();
    static void Load(const SaveRules& r);

    // Back to the initial values (a new table context; a thread starts with them).
    static void Reset();
};
