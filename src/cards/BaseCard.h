#pragma once
#include <memory>
#include <string>
#include <vector>

#include "cards/CardThemes.h"
#include "cards/GainCardEffect.h"
#include "cards/ORCardEffect.h"
#include "persistence/SaveCardPositions.h"
#include "platform/Node.h"

namespace vm {
class Image;
class Label;
class Button;
}  // namespace vm

class PlayerBase;
class ICardMaster;
class HandHolder;
class CardAnimation;
class BasicCardImage;
class CardTemplate;

// One card on the table. The node is what rows place and glide; the face pictures are children.
// Cards always sit somewhere in the scene graph (a row, a pile, or the table's inactive pool), so
// plain pointers to them stay valid for the life of the table.
class BaseCard : public vm::Node {
public:
    BaseCard();
    ~BaseCard() override;

    // Copies the printed data of a catalogue template; the effect records are copied by value so
    // the working flags of one card never leak into another.
    void ApplyTemplate(const CardTemplate& t);

    std::string ID;
    std::string letter;
    CardThemes theme = CardThemes::Basic;
    int cost = 0;
    bool persistentCard = false;
    std::vector<ORCardEffect> orEffects;
    std::vector<GainCardEffect> gainEffects;
    std::vector<GainCardEffect> buyEffects;

    PlayerBase* owner = nullptr;
    ICardMaster* cardMas = nullptr;
    HandHolder* handHolder = nullptr;

    bool wild = false;
    std::string wildLetter;
    bool disableWild = true;
    bool inked = false;
    bool persistantActive = false;
    bool blockDrag = false;
    // Face down cards (draw pile) hide their face.
    bool faceUp = false;

    BasicCardImage* cardImage = nullptr;
    std::unique_ptr<CardAnimation> cardAnimation;
    // The card under the pointer is drawn over every row and pile it passes.
    bool DrawnOnTop() const override;

    // Face elements, children of the picture (made by SetCardImage).
    vm::Label* letterText = nullptr;   // the printed letter, or the wild letter while wild
    vm::Button* wildButton = nullptr;  // toggles wild
    vm::Image* wildOverlay = nullptr;  // shown while wild
    vm::Image* addedImage = nullptr;   // one extra marker picture (e.g. jailed)
    // Markers of the icon strip, by name: "letter:<L>", "ink", "remover".
    std::vector<std::string> iconMarkers;
    bool outlined = false;

    // The letter the card contributes to a word.
    const std::string& WordLetter() const { return wild ? wildLetter : letter; }

    // "(" + letter + ") " + genre name + " ".
    std::string GetCardString() const;
    SaveCardPositions GetPosition() const;
    bool CanDrag() const;

    // Wild rules.
    void SetWild();  // toggled by the wild button
    void SetWild(bool b);
    void SetWildWithoutOverlay(bool b);
    void ClearWildOverlayOnly();
    void SetWildLetter(const std::string& a);
    void DisableWild(bool b);
    void DisableWildChange(bool b);

    // Ink rules.
    void InkCard();
    void InkRemover();

    void AddImage(const std::string& pictureName, vm::Vec3 offset, float rotationDeg);
    void RemoveAddedImage();

    // Binds a fresh face: the picture (a child of the card), its letter, wild button and overlay,
    // and the card's animation.
    void SetCardImage(BasicCardImage* image);
    // Whether the card and its picture are exactly what SetCardImage made, plus state: no face made
    // by the presentation, no extra picture, nothing moving or dragged. Only such a card may be
    // handed out again by the pool.
    bool PlainForReuse() const;
    // Makes a plain card the new card of `t` that SetCardImage would have made, keeping its nodes.
    void ResetForReuse(const CardTemplate& t);
    void ShowFace(bool up);
    // Clears outline, icon markers and effect highlights (entering a discard pile).
    void ClearMarkers();
    bool HasMarker(const std::string& m) const;

    // Hooks the play area and the wild chooser fill in: called after the wild state toggles.
    static inline thread_local void (*wildToggled)(BaseCard*) = nullptr;
    static inline thread_local void (*openWildChooser)(BaseCard*) = nullptr;

private:
    void RefreshLetter();
    void RefreshWildButton();
    void AddMarker(const std::string& m);
    void RemoveMarker(const std::string& m);
};
