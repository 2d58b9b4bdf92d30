#pragma once
#include <set>
#include <string>
#include <vector>

#include "cards/CardThemes.h"
#include "persistence/CardEffectEnum.h"
#include "platform/Node.h"

namespace vm {
class Image;
class Label;
}  // namespace vm

class BaseCard;
class PlayerBase;

// One line of a rules panel: a picture and what it means.
struct IconInfoUI {
    vm::Node* root = nullptr;
    vm::Image* image = nullptr;
    vm::Label* text = nullptr;
    std::vector<vm::Image*> extras;  // pictures attached to the line
};

// The rules panel: what a card's icons mean, each kind explained once. The zoom view fills it for
// one card; the glossary for its sample cards.
class IconHelp : public vm::Node {
public:
    IconHelp(vm::Vec2 panelSize, int slots, float lineStep = 58, int fontSize = 26);

    std::vector<IconInfoUI> allInfoSlots;
    std::set<CardEffectEnum> effectList;  // kinds already explained
    std::set<CardThemes> genreList;       // genre conditions already explained
    vm::Label* themeText = nullptr;
    vm::Label* letterText = nullptr;
    vm::Image* ownerColour = nullptr;
    vm::Image* ownerIcon = nullptr;

    // Genre, letter, the owner when it is not the seat at play, then the card's rules.
    void AddCard(BaseCard* card, const PlayerBase* seatAtPlay = nullptr);
    void AddCardAbilityInfo(const BaseCard& card);
    // Fills the first hidden slot; false when every slot is in use.
    bool AddIconHelp(const std::string& picture, const std::string& text);
    // `pos` from the line's picture centre; `scale` of the line's picture size.
    void AddAnotherSpriteToLastIcon(const std::string& picture, vm::Vec3 pos, float scale);
    void ClearAll();
    // The lines in use, in order, as text (tests and the game log of the tutorial).
    std::vector<std::string> Lines() const;

    static std::string EffectToString(CardEffectEnum kind, int amount);
    static std::string ThemeToString(CardThemes genre);

private:
    void Explain(CardEffectEnum kind, int amount);
    IconInfoUI* last_ = nullptr;
};
