/*
 * Converts card effects to and from their names; a name's position in the table is its enum value,
 * so both must change together.
 */
#include "persistence/CardEffectEnum.h"

#include <array>

namespace {
constexpr std::array<const char*, 14> kNames{"Prestige", "Coin",     "Ink",    "Remover", "Double",
                                             "Jail",     "Uncover",  "SacMoney", "SacVic", "Trash",
                                             "Adventure", "Mystery", "Horror", "Romance"};
}

const char* CardEffectName(CardEffectEnum effect) {
    // A negative value becomes a huge index here, so it too falls back to "Prestige".
    auto i = static_cast<size_t>(effect);
    return i < kNames.size() ? kNames[i] : "Prestige";
}

std::optional<CardEffectEnum> CardEffectFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<CardEffectEnum>(i);
    return std::nullopt;
}
