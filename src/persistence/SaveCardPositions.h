#pragma once

// Where a seat's card lies, as stored in saved games. Values are part of the file format.
enum class SaveCardPositions : int {
    Deck = 0,
    Hand = 1,
    Discard = 2,
    Persistant = 3,
    Jail = 4,
};
