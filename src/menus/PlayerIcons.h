#pragma once
#include <string>
#include <vector>

namespace vm {
class Image;
}

// The player icon table as the lobby shows it: the seat layout's icon pictures where the game has
// them, otherwise a coloured token with its own symbol, so every index has a distinct look.
namespace PlayerIcons {
constexpr int kCount = 15;
// Gives `img` the look of icon `index` (its picture, or a tinted token with a symbol child).
void Apply(vm::Image* img, int index, const std::vector<std::string>& pictures);
}  // namespace PlayerIcons
