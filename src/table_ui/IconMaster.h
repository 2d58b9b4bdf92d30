#pragma once
#include <string>
#include <vector>

#include "cards/CardThemes.h"
#include "persistence/CardEffectEnum.h"
#include "platform/Json.h"
#include "platform/Vec.h"

// Every picture of the table, by table, and the lookups that pick one for a card's data. The tables
// come from the art generator's manifest (assets/art/icons.json). A picture is an asset name; an
// empty name means "no picture".
class IconMaster {
public:
    static inline thread_local IconMaster* instance = nullptr;
    // The scene's icon table, or one loaded once for code that runs outside a scene.
    static IconMaster& Current();

    explicit IconMaster(const std::string& manifest = "art/icons.json");
    explicit IconMaster(const vm::Json& tables);
    ~IconMaster();
    IconMaster(const IconMaster&) = delete;
    IconMaster& operator=(const IconMaster&) = delete;

    std::vector<std::string> basicLetters, advLetters, horrorLetters, mysteryLetters, romanceLetters;
    std::vector<std::string> backgrounds, backgroundsInked;  // by genre
    std::vector<std::string> spines, spinesWithoutWildBut, spinesWithInk;
    std::vector<std::string> wildButtons;
    std::vector<std::string> ribbons;
    std::vector<std::string> persisantBackground;
    std::string persisantIcon;
    std::vector<std::string> prices, pricesWithBuyEffect;
    std::vector<std::string> moneySprites, pointSprites, sacSpriteMoney;
    std::string sacSpriteVic, inkSprite, inkRemover, doubleSprite, jailSprite, uncoverSprite, trashSprite, trashCan;
    std::vector<std::string> specialIcons;
    std::vector<std::string> themeIcons;
    std::vector<std::string> playerIcons;
    std::vector<std::string> playerColorPictures;
    std::vector<vm::Color> playerColors;
    std::vector<std::string> goldVers;
    std::string cardBack, wildOverlay;

    std::string GetLetter(const std::string& s, CardThemes genre) const;
    std::string EffectToIcon(CardEffectEnum kind, int amount) const;
    std::string GetThemeIcon(CardThemes genre) const;
    std::string GetThemeBackWithoutWild(CardThemes genre) const;
    std::string GetThemeBackInked(CardThemes genre) const;
    std::string ThemeToSpine(CardThemes genre) const;
    std::string GetWildButton(bool inked) const;
    std::string GetRibbon(CardThemes genre, bool timeless) const;
    std::string GetPersisantBackground(CardThemes genre) const;
    std::string PlayerIcon(int i) const;
    // The icon number of a picture (0 when it is none of them), and whether it is a player icon.
    int PlayerIconNumber(const std::string& picture) const;
    bool IsPlayerIcon(const std::string& picture) const;
    vm::Color PlayerColor(int seatId) const;
    std::string PlayerColorPicture(int seatId) const;
    // The effect kind a marker picture stands for.
    CardEffectEnum PictureToEffect(const std::string& picture) const;
    // Cost picture of a card: entry cost - 2 of the plain or the buy-effect prices.
    std::string Price(int cost, bool withBuyEffect) const;
    // The gold symbol that flies to a counter.
    std::string GoldVersion(CardEffectEnum kind) const;

    // Entry i of a table, or no picture (with a diagnostic) when it has no such entry.
    static std::string Entry(const std::vector<std::string>& table, int i, const char* tableName);
};
