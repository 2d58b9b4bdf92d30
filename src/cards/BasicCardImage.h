#pragma once
#include <string>

#include "platform/Image.h"
#include "cards/IDraggable.h"

namespace vm {
class Label;
}  // namespace vm

class BaseCard;
class CardAnimation;
class EffectUIText;
class IconUI;

// A card's picture: the child of the card object that is scaled and lifted, and the element the
// touch interpreter picks up. Its face (background, letter, cost, effect lines, ribbon, marker
// strip) is made from the card's data once and follows the card's wild, ink and marker state.
class BasicCardImage : public vm::Image, public IDraggable {
public:
    explicit BasicCardImage(std::string name = "CardImage", std::string picture = {});

    BaseCard* cardMaster = nullptr;
    CardAnimation* cardAnimation = nullptr;
    bool dragging = false;  // the card is being dragged

    vm::Image* outlineImage = nullptr;  // shown while outlined
    vm::Image* cardBack = nullptr;      // shown while face down
    vm::Image* letterText = nullptr;    // the letter picture
    vm::Image* costImage = nullptr;
    vm::Image* costImageBuyEffect = nullptr;
    vm::Image* buyIcon = nullptr;
    vm::Image* ribbon = nullptr;     // the genre ribbon
    vm::Image* ribbonPer = nullptr;  // the timeless ribbon
    EffectUIText* effectUIText = nullptr;
    IconUI* iconUI = nullptr;

    BaseCard* GetCardMaster() override { return cardMaster; }
    bool CanDrag() override;
    void StartDrag() override;

    void SetCardBack(bool b);
    void SetOutline(bool b);
    bool Outlined() const;
    // Makes the face from cardMaster's data, once.
    void BuildFace();
    bool FaceBuilt() const { return built_; }
    // Brings the face in line with the card's state (wild letter, ink, markers); cheap when nothing
    // changed, so it can run every frame.
    void SyncFace();
    void RefreshLook();
    // Brings a made face in line; set by the presentation when it makes the first face (the face's
    // parts are drawn there, not by the rules).
    static inline thread_local void (*syncFace)(BasicCardImage*) = nullptr;

    // Genre colour, for pictures that are missing.
    static vm::Color ThemeColor(int theme);
    // The picture a marker of the card's icon strip shows.
    static std::string MarkerPicture(const std::string& marker);

private:
    bool built_ = false;
    std::string state_;  // what the face showed when last brought in line
};
