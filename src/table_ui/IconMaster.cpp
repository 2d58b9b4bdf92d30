/*
 * Loads tables of asset names from a JSON manifest and turns card, seat and effect data into one
 * of those names. Construction ends in the JSON constructor, which fills the tables and registers
 * the object as this thread's `instance`; Current() hands out that object or a fallback. Lookups
 * work out an index and pass it to Entry(), so a short or absent table gives an empty name and a
 * log line instead of a read past the end. PlayerIconNumber, IsPlayerIcon and PictureToEffect go
 * the other way, from a picture name back to its meaning.
 */
#include "table_ui/IconMaster.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/Files.h"
#include "platform/Log.h"

namespace {
// An absent key or a value that is not an array gives an empty table. Elements that are not
// strings are dropped, which moves later ones down: ["a", null, "b"] puts "b" at index 1. An entry
// without a picture must therefore be an empty string to hold its place.
std::vector<std::string> List(const vm::Json& j, const char* key) {
    std::vector<std::string> out;
    if (auto it = j.find(key); it != j.end() && it->is_array())
        for (const auto& v : *it)
            if (v.is_string()) out.push_back(v.get<std::string>());
    return out;
}

std::string One(const vm::Json& j, const char* key) {
    if (auto it = j.find(key); it != j.end() && it->is_string()) return it->get<std::string>();
    return {};
}

// Accepts just the seven-character form "#RRGGBB" and gives grey for other shapes. Each pair of
// digits is read in base 16, so "#1A2B3C" becomes 26, 43, 60 with full opacity.
vm::Color Hex(const std::string& s) {
    if (s.size() != 7 || s[0] != '#') return vm::Color::Grey();
    auto h = [&](size_t i) { return static_cast<uint8_t>(std::stoi(s.substr(i, 2), nullptr, 16)); };
    return {h(1), h(3), h(5), 255};
}

// Both failures give an empty object, so construction still succeeds with every table empty and
// the game goes on without pictures.
vm::Json ReadManifest(const std::string& name) {
    auto text = vm::Files::ReadAssetText(name);
    if (!text) {
        vm::Log::Error("IconMaster: missing " + name + "; cards are drawn without pictures");
        return vm::Json::object();
    }
    // With exceptions turned off, a syntax error yields a discarded value, which the is_object()
    // test below also catches.
    vm::Json j = vm::Json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        vm::Log::Error("IconMaster: " + name + " is not a JSON object; cards are drawn without pictures");
        return vm::Json::object();
    }
    return j;
}
}  // namespace

// The fallback is built on the first call made while no instance is registered, then kept for the
// life of the thread. A registered instance takes precedence whenever there is one.
IconMaster& IconMaster::Current() {
    if (instance) return *instance;
    static thread_local std::unique_ptr<IconMaster> fallback;
    if (!fallback) {
        fallback = std::make_unique<IconMaster>();
        // The constructor has just registered the fallback. Undoing that keeps `instance` null
        // while no other table exists, so code testing it directly does not mistake the fallback
        // for a scene's table.
        instance = nullptr;  // the fallback is not a scene's
    }
    return *fallback;
}

IconMaster::IconMaster(const std::string& manifest) : IconMaster(ReadManifest(manifest)) {}

IconMaster::IconMaster(const vm::Json& j) {
    basicLetters = List(j, "basicLetters");
    advLetters = List(j, "advLetters");
    horrorLetters = List(j, "horrorLetters");
    mysteryLetters = List(j, "mysteryLetters");
    romanceLetters = List(j, "romanceLetters");
    backgrounds = List(j, "backgrounds");
    backgroundsInked = List(j, "backgroundsInked");
    spines = List(j, "spines");
    spinesWithoutWildBut = List(j, "spinesWithoutWildBut");
    spinesWithInk = List(j, "spinesWithInk");
    wildButtons = List(j, "wildButtons");
    ribbons = List(j, "ribbons");
    persisantBackground = List(j, "persisantBackground");
    persisantIcon = One(j, "persisantIcon");
    prices = List(j, "prices");
    pricesWithBuyEffect = List(j, "pricesWithBuyEffect");
    moneySprites = List(j, "moneySprites");
    pointSprites = List(j, "pointSprites");
    sacSpriteMoney = List(j, "sacSpriteMoney");
    sacSpriteVic = One(j, "sacSpriteVic");
    inkSprite = One(j, "inkSprite");
    inkRemover = One(j, "inkRemover");
    doubleSprite = One(j, "doubleSprite");
    jailSprite = One(j, "jailSprite");
    uncoverSprite = One(j, "uncoverSprite");
    trashSprite = One(j, "trashSprite");
    trashCan = One(j, "trashCan");
    specialIcons = List(j, "specialIcons");
    themeIcons = List(j, "themeIcons");
    playerIcons = List(j, "playerIcons");
    playerColorPictures = List(j, "playerColorPictures");
    for (const std::string& c : List(j, "playerColors")) playerColors.push_back(Hex(c));
    goldVers = List(j, "goldVers");
    cardBack = One(j, "cardBack");
    wildOverlay = One(j, "wildOverlay");
    // The newest table takes over, even if an older one on this thread is still alive.
    instance = this;
}

IconMaster::~IconMaster() {
    // When a new table is built before the old one is destroyed, `instance` already points to the
    // new one and must be left alone.
    if (instance == this) instance = nullptr;
}

// The sign is tested before the cast, because a negative index would turn into a huge unsigned
// one. Callers rely on this and pass results such as amount - 1 unchecked.
std::string IconMaster::Entry(const std::vector<std::string>& table, int i, const char* tableName) {
    if (i >= 0 && static_cast<size_t>(i) < table.size()) return table[static_cast<size_t>(i)];
    vm::Log::Info(std::string("IconMaster: no entry ") + std::to_string(i) + " in " + tableName);
    return {};
}

// Takes exactly one ASCII letter of either case: "C" and "c" both give index 2. Anything else
// returns no picture without logging. The letter tables must therefore run from a to z without
// gaps.
std::string IconMaster::GetLetter(const std::string& s, CardThemes genre) const {
    if (s.size() != 1) return {};
    // std::tolower is undefined for negative values, which a plain char can hold, hence the cast
    // through unsigned char.
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
    if (c < 'a' || c > 'z') return {};
    const std::vector<std::string>* set = &basicLetters;
    switch (genre) {
        case CardThemes::Adventure: set = &advLetters; break;
        case CardThemes::Horror: set = &horrorLetters; break;
        case CardThemes::Mystery: set = &mysteryLetters; break;
        case CardThemes::Romance: set = &romanceLetters; break;
        case CardThemes::Basic: break;
    }
    return Entry(*set, c - 'a', "letters");
}

// Kinds with a picture per amount count from 1, so Coin with amount 3 reads entry 2 and amount 0
// falls to Entry's out-of-range path. The other kinds ignore the amount.
std::string IconMaster::EffectToIcon(CardEffectEnum kind, int amount) const {
    switch (kind) {
        case CardEffectEnum::Coin: return Entry(moneySprites, amount - 1, "moneySprites");
        case CardEffectEnum::Prestige: return Entry(pointSprites, amount - 1, "pointSprites");
        case CardEffectEnum::SacMoney: return Entry(sacSpriteMoney, amount - 1, "sacSpriteMoney");
        case CardEffectEnum::Ink: return inkSprite;
        case CardEffectEnum::Remover: return inkRemover;
        case CardEffectEnum::Double: return doubleSprite;
        case CardEffectEnum::Jail: return jailSprite;
        case CardEffectEnum::Uncover: return uncoverSprite;
        case CardEffectEnum::SacVic: return sacSpriteVic;
        case CardEffectEnum::Trash: return trashSprite;
        // The order in specialIcons is Romance, Adventure, Mystery, Horror. It matches neither the
        // spines nor the ribbons, so an index cannot be carried from one table to another.
        case CardEffectEnum::Adventure: return Entry(specialIcons, 1, "specialIcons");
        case CardEffectEnum::Mystery: return Entry(specialIcons, 2, "specialIcons");
        case CardEffectEnum::Horror: return Entry(specialIcons, 3, "specialIcons");
        case CardEffectEnum::Romance: return Entry(specialIcons, 0, "specialIcons");
    }
    return {};
}

// The enum's numeric value is the index here and in the two background lookups below. Renumbering
// CardThemes would change the pictures unless the manifest is reordered with it.
std::string IconMaster::GetThemeIcon(CardThemes genre) const {
    return Entry(themeIcons, static_cast<int>(genre), "themeIcons");
}

std::string IconMaster::GetThemeBackWithoutWild(CardThemes genre) const {
    return Entry(backgrounds, static_cast<int>(genre), "backgrounds");
}

std::string IconMaster::GetThemeBackInked(CardThemes genre) const {
    return Entry(backgroundsInked, static_cast<int>(genre), "backgroundsInked");
}

// Spines have an order of their own, spelled out here so that it does not depend on the enum's
// values. A genre outside the cases gets the Basic spine.
std::string IconMaster::ThemeToSpine(CardThemes genre) const {
    int i = 1;
    switch (genre) {
        case CardThemes::Adventure: i = 0; break;
        case CardThemes::Basic: i = 1; break;
        case CardThemes::Horror: i = 2; break;
        case CardThemes::Mystery: i = 3; break;
        case CardThemes::Romance: i = 4; break;
    }
    return Entry(spines, i, "spines");
}

std::string IconMaster::GetWildButton(bool inked) const { return Entry(wildButtons, inked ? 1 : 0, "wildButtons"); }

// Each genre owns two neighbouring entries, the plain ribbon and then the timeless one: a timeless
// Mystery card reads 4 + 1 = 5. Basic returns early because it has no ribbon, which also keeps the
// log quiet.
std::string IconMaster::GetRibbon(CardThemes genre, bool timeless) const {
    int i = -1;
    switch (genre) {
        case CardThemes::Adventure: i = 0; break;
        case CardThemes::Horror: i = 2; break;
        case CardThemes::Mystery: i = 4; break;
        case CardThemes::Romance: i = 6; break;
        case CardThemes::Basic: return {};
    }
    return Entry(ribbons, i + (timeless ? 1 : 0), "ribbons");
}

// The table leaves out the genre whose value is 0, so the rest shift down by one; that genre
// itself gives -1 and no picture.
std::string IconMaster::GetPersisantBackground(CardThemes genre) const {
    return Entry(persisantBackground, static_cast<int>(genre) - 1, "persisantBackground");
}

std::string IconMaster::PlayerIcon(int i) const { return Entry(playerIcons, i, "playerIcons"); }

// A result of 0 can mean the first icon or no match at all; IsPlayerIcon tells the two apart.
int IconMaster::PlayerIconNumber(const std::string& picture) const {
    auto it = std::find(playerIcons.begin(), playerIcons.end(), picture);
    return it == playerIcons.end() || picture.empty() ? 0 : static_cast<int>(it - playerIcons.begin());
}

bool IconMaster::IsPlayerIcon(const std::string& picture) const {
    return !picture.empty() && std::find(playerIcons.begin(), playerIcons.end(), picture) != playerIcons.end();
}

// Entry() serves name tables, so this colour table does its own range check and answers grey for
// an unknown seat.
vm::Color IconMaster::PlayerColor(int seatId) const {
    if (seatId >= 0 && static_cast<size_t>(seatId) < playerColors.size()) return playerColors[static_cast<size_t>(seatId)];
    return vm::Color::Grey();
}

std::string IconMaster::PlayerColorPicture(int seatId) const {
    return Entry(playerColorPictures, seatId, "playerColorPictures");
}

// The empty tests matter when the manifest lacks a sprite: its name is then empty too, and an
// empty picture would otherwise match it. Any picture that is neither of the two gives Adventure.
CardEffectEnum IconMaster::PictureToEffect(const std::string& picture) const {
    if (!picture.empty() && picture == doubleSprite) return CardEffectEnum::Double;
    if (!picture.empty() && picture == uncoverSprite) return CardEffectEnum::Uncover;
    return CardEffectEnum::Adventure;
}

// The tables start at cost 2, so a cost of 5 reads entry 3. Zero or less returns quietly, while a
// cost of 1 gives index -1 and is logged.
std::string IconMaster::Price(int cost, bool withBuyEffect) const {
    if (cost <= 0) return {};
    return withBuyEffect ? Entry(pricesWithBuyEffect, cost - 2, "pricesWithBuyEffect") : Entry(prices, cost - 2, "prices");
}

// Entry 0 serves every kind without a gold symbol of its own.
std::string IconMaster::GoldVersion(CardEffectEnum kind) const {
    switch (kind) {
        case CardEffectEnum::Prestige: return Entry(goldVers, 1, "goldVers");
        case CardEffectEnum::Ink: return Entry(goldVers, 2, "goldVers");
        case CardEffectEnum::Remover: return Entry(goldVers, 3, "goldVers");
        default: return Entry(goldVers, 0, "goldVers");
    }
}
