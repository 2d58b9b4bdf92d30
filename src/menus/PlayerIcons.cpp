/*
 * Dresses an image as a player icon, taking a supplied picture first and falling back to a tinted
 * token with a symbol. The same image can be dressed repeatedly, since its symbol child is found
 * by name and reused.
 */
#include "menus/PlayerIcons.h"

#include <array>

#include "platform/Image.h"
#include "platform/Label.h"

namespace PlayerIcons {
namespace {
// Entry i goes with entry i of kSymbols. Too few entries would still compile and leave zero
// colours or null symbols, so change kCount and both tables together.
constexpr std::array<vm::Color, kCount> kColours{{
    {196, 72, 60, 255},   {64, 118, 196, 255},  {70, 150, 88, 255},   {214, 164, 52, 255},  {138, 86, 176, 255},
    {44, 150, 150, 255},  {214, 110, 48, 255},  {120, 120, 128, 255}, {176, 70, 120, 255},  {92, 72, 160, 255},
    {60, 132, 110, 255},  {168, 120, 72, 255},  {48, 96, 140, 255},   {150, 60, 60, 255},   {96, 128, 60, 255},
}};
// Symbols the game's font draws.
constexpr std::array<const char*, kCount> kSymbols{
    "\xE2\x99\xA0", "\xE2\x99\xA3", "\xE2\x99\xA5", "\xE2\x99\xA6", "\xE2\x98\x85",
    "\xE2\x98\x80", "\xE2\x98\x82", "\xE2\x99\x9E", "\xE2\x99\x9B", "\xE2\x9C\x8E",
    "\xE2\x9C\xBF", "\xE2\x98\x98", "\xE2\x9A\x93", "\xE2\x99\xAA", "\xE2\x98\xBE"};
}  // namespace

void Apply(vm::Image* img, int index, const std::vector<std::string>& pictures) {
    vm::Label* symbol = nullptr;
    // The cast relies on the name "IconSymbol" being used for labels only.
    for (const auto& c : img->children())
        if (c->name == "IconSymbol") symbol = static_cast<vm::Label*>(c.get());
    // A negative index, one past the list, or an empty entry falls through to the token.
    if (index >= 0 && index < static_cast<int>(pictures.size()) && !pictures[static_cast<size_t>(index)].empty()) {
        img->picture = pictures[static_cast<size_t>(index)];
        img->color = vm::Color::White();
        if (symbol) symbol->SetActive(false);
        return;
    }
    // The remainder of a negative number can be negative in C++, hence the second step: -1 gives
    // -1, then 14, while 17 gives 2.
    int i = ((index % kCount) + kCount) % kCount;
    img->picture = "menus/token.svg";
    img->color = kColours[static_cast<size_t>(i)];
    if (!symbol) {
        symbol = img->AddChild<vm::Label>("IconSymbol", "", 32);
        symbol->raycastTarget = false;
        symbol->wrap = false;
    }
    symbol->SetActive(true);
    symbol->text = kSymbols[static_cast<size_t>(i)];
    symbol->size = img->size;
    symbol->fontSize = static_cast<int>(img->size.y * 0.5f);
    symbol->color = {250, 244, 230, 255};
}

}  // namespace PlayerIcons
