#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Vec.h"
#include "cards/ICardMaster.h"

namespace vm {
class Node;
class Image;
class Label;
class Button;
}  // namespace vm

class BaseCard;
class PlayerBase;

// What every modal panel of the table shares: a full-screen blocker so touches never reach the
// table under it, the visible panel, showing and hiding with their sounds, taking cards in and
// giving them back exactly where they came from, and the one-card selection of the pickers.
//
// The scene places `panel` (normally at the screen centre); slots are in its coordinates.
class BaseOverlay : public ICardMaster {
public:
    // Table parts the overlays reach without owning them; the scene fills them in. Each is optional.
    struct Hooks {
        std::function<void(const std::string& clip)> playSound;  // "overlayOpen", "overlayClose", "allButtons"
        // The device back key: make `action` the current back action / withdraw it if it is the
        // same (target, method).
        std::function<void(std::function<void()> action, const void* target, const char* method)> setBackAction;
        std::function<void(const void* target, const char* method)> removeBackAction;
        std::function<void()> resetPersistentCards;  // the timeless-classic area puts its cards back
        std::function<void()> resetDisplayedCards;   // the offer row re-lays its cards
        std::function<void(PlayerBase*)> resetJail;  // the seat's jail re-lays its card
        std::function<void()> recalculatePlayArea;   // play-area preview and highlights
    };
    static inline thread_local Hooks hooks;

    BaseOverlay(vm::Node* parent, const std::string& name, vm::Vec2 panelSize);
    ~BaseOverlay() override;
    BaseOverlay(const BaseOverlay&) = delete;
    BaseOverlay& operator=(const BaseOverlay&) = delete;

    // Card touches are ignored unless the overlay says otherwise.
    void Clicked(BaseCard*) override {}
    void DragClick(BaseCard* b) override { Clicked(b); }

    bool Showing() const;
    // Whether any overlay of this thread's table is open (keys must not reach the table then).
    static bool AnyShowing();

    vm::Node* panel = nullptr;        // positioned by the scene
    vm::Image* blocker = nullptr;     // full screen, behind the panel
    vm::Image* background = nullptr; // the panel's picture
    vm::Label* titleText = nullptr;

    BaseCard* selectedCard = nullptr;

protected:
    struct Held {
        BaseCard* card = nullptr;
        vm::Node* parent = nullptr;
        int siblingIndex = -1;
        vm::Vec3 pictureScale{1, 1, 1};
        ICardMaster* master = nullptr;
    };

    void Show();
    void Hide();
    static void PlaySound(const char* clip);
    static void ResetPersistent();

    // Attaches the card under `slotParent`, glides it to `slot` (slotParent's coordinates), scales
    // its picture and removes its outline. With `becomeMaster`, touches on it come here.
    Held Take(BaseCard* card, vm::Node* slotParent, vm::Vec3 slot, float scale, bool becomeMaster);
    // Back under the remembered parent and sibling place, picture scale and card master as they were.
    void GiveBack(const Held& h);

    vm::Button* MakeButton(vm::Node* under, const std::string& name, const std::string& caption, vm::Vec3 pos,
                           std::function<void()> onClick, vm::Vec2 size = {240, 90});
    vm::Label* MakeLabel(vm::Node* under, const std::string& name, vm::Vec3 pos, vm::Vec2 size, int fontSize);

    // The pickers' touch rule. A candidate selects (outline, confirm enabled); the selected card
    // again deselects (no outline, confirm disabled); any other card only loses the outline of
    // the selection.
    void TouchSelect(BaseCard* b, bool candidate);
    void ClearSelection();
    void RemoveSelectionOutline();
    virtual void SetConfirmEnabled(bool) {}

    static void SetOutline(BaseCard* b, bool on);

private:
    static inline thread_local std::vector<BaseOverlay*> all_;
};
