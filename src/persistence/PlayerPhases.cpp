/*
 * Maps each turn phase to a string literal.
 */
#include "persistence/PlayerPhases.h"

const char* PlayerPhaseName(PlayerPhases p) {
    switch (p) {
        case PlayerPhases::None: return "None";
        case PlayerPhases::Main: return "Main";
        case PlayerPhases::Choices: return "Choices";
        case PlayerPhases::Score: return "Score";
        case PlayerPhases::Buy: return "Buy";
        case PlayerPhases::End: return "End";
    }
    // Reached for a number outside the enumeration, such as 6, which reads as None.
    return "None";
}
