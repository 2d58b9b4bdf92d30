#pragma once
#include <optional>
#include <string_view>

// The kind of a card effect. Values are stored in saved data; do not renumber.
enum class CardEffectEnum : int {
    Prestige = 0,
    Coin = 1,
    Ink = 2,
    Remover = 3,
    Double = 4,
    Jail = 5,
    Uncover = 6,
    SacMoney = 7,
    SacVic = 8,
    Trash = 9,
    Adventure = 10,
    Mystery = 11,
    Horror = 12,
    Romance = 13,
};

const char* CardEffectName(CardEffectEnum effect);
std::optional<CardEffectEnum> CardEffectFromName(std::string_view name);
