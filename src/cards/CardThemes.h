#pragma once
#include <string>
#include <string_view>

// The genre of a card. Values are stored in saved games; do not renumber.
enum class CardThemes : int {
    Basic = 0,
    Adventure = 1,
    Horror = 2,
    Mystery = 3,
    Romance = 4,
};

// "Basic", "Adventure", ... exactly as shown in game-log lines.
const char* CardThemeName(CardThemes theme);

// Exact, case-sensitive: anything that is not one of the four genre names is Basic.
CardThemes CardThemeFromName(std::string_view name);
