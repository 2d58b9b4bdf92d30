#pragma once

// The phases of a seat's turn. Values are stored in saved games; do not renumber.
enum class PlayerPhases : int {
    None = 0,
    Main = 1,
    Choices = 2,
    Score = 3,
    Buy = 4,
    End = 5,
};

const char* PlayerPhaseName(PlayerPhases p);
