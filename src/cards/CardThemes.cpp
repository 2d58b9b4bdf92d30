/*
 * Converts genres to their names and back by direct comparison.
 */
#include "cards/CardThemes.h"

const char* CardThemeName(CardThemes theme) {
    switch (theme) {
        case CardThemes::Basic: return "Basic";
        case CardThemes::Adventure: return "Adventure";
        case CardThemes::Horror: return "Horror";
        case CardThemes::Mystery: return "Mystery";
        case CardThemes::Romance: return "Romance";
    }
    // Reached by a number outside the enum, for example one cast from an integer.
    return "Basic";
}

CardThemes CardThemeFromName(std::string_view name) {
    if (name == "Adventure") return CardThemes::Adventure;
    if (name == "Horror") return CardThemes::Horror;
    if (name == "Mystery") return CardThemes::Mystery;
    if (name == "Romance") return CardThemes::Romance;
    // The name "Basic" ends here as well, along with empty text.
    return CardThemes::Basic;
}
