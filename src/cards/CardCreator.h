#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/CardThemes.h"
#include "cards/GainCardEffect.h"
#include "cards/ORCardEffect.h"

// Reads the printed data of a card from its comma-separated definition row (28 fields or more).
class CardCreator {
public:
    static constexpr int FieldCount = 28;

    struct ParsedCard {
        std::string letter;
        CardThemes theme = CardThemes::Basic;
        int cost = 0;
        std::vector<ORCardEffect> rCardEffect;
        std::vector<GainCardEffect> gainCard;
        std::vector<GainCardEffect> buyEffects;
        bool persistant = false;
    };

    // None when the row is rejected (too few fields, a set numeric field that is not a number);
    // `error` then says why.
    static std::optional<ParsedCard> Parse(std::string_view row, std::string* error = nullptr);

    // Every field, empty ones kept.
    static std::vector<std::string> SplitRow(std::string_view row);
};
