#pragma once

namespace vm {

// Difficulty of a computer seat; the numbers are stored in saved games.
enum class AIDiff : int { Easy = 0, Med = 1, Hard = 2 };

}  // namespace vm
