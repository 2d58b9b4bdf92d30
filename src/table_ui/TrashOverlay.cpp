/*
 * Borrows the candidate cards into a scrolling grid, lets one be selected, and returns them all
 * before reporting the result. SetupOverlay records in a Held where each candidate came from and
 * makes itself its cardMas, which brings the card's clicks to Clicked. Confirm and Cancel both go
 * through Close to give the cards back, then empty the stored state, hide the panel and run their
 * callback last.
 */
#include "table_ui/TrashOverlay.h"

#include "cards/BaseCard.h"
#include "cards/HandMaster.h"
#include "cards/PlayerDeck.h"
#include "game/PlayerBase.h"
#include "game/TurnMaster.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/ScrollView.h"
#include "cards/BasicCardImage.h"
#include "cards/CardAnimation.h"

TrashOverlay::TrashOverlay(vm::Node* parent) : BaseOverlay(parent, "TrashOverlay", {1600, 900}) {
    instance = this;
    titleText->text = "Select a card to Trash";
    view = background->AddChild<vm::ScrollView>("CardView");
    view->size = {900, 620};
    view->localPosition = {230, 20};
    view->raycastTarget = true;
    confirmButton = MakeButton(background, "ConfirmButton", "Trash", {-160, -380}, [this] { Confirm(); });
    cancelButton = MakeButton(background, "CancelButton", "Cancel", {160, -380}, [this] { Cancel(); });
}

TrashOverlay::~TrashOverlay() {
    if (instance == this) instance = nullptr;
    // The registered back action captures this object, so it must be withdrawn before the object
    // is gone.
    if (hooks.removeBackAction) hooks.removeBackAction(this, "Cancel");
}

void TrashOverlay::SetConfirmEnabled(bool on) { confirmButton->interactable = on; }

void TrashOverlay::SetupOverlay(std::function<void(BaseCard*)> callBack, std::function<void()> cancel, BaseCard* main,
                                const std::vector<BaseCard*>& other) {
    if (hooks.setBackAction) hooks.setBackAction([this] { Cancel(); }, this, "Cancel");
    PlaySound("overlayOpen");
    callBack_ = std::move(callBack);
    cancel_ = std::move(cancel);
    Show();
    ClearSelection();
    SetConfirmEnabled(false);
    main_ = Take(main, panel, mainPos, mainScale, true);
    // Each opening remembers the parents of its own candidates only.
    candidates_.clear();
    // Centre of the first column: a view 900 wide with cells of 170 gives -450 + 85 = -365.
    const float left = -view->size.x / 2 + cell.x / 2;
    for (size_t i = 0; i < other.size(); ++i) {
        BaseCard* c = other[i];
        if (!c) continue;
        Held h;
        // The card's place and master are recorded before it is moved, because the lines below
        // overwrite them.
        h.card = c;
        h.parent = c->parent();
        h.siblingIndex = c->GetSiblingIndex();
        h.master = c->cardMas;
        if (c->cardImage) h.pictureScale = c->cardImage->localScale;
        if (c->cardAnimation) {
            // Stopping an animation can change the picture's scale, so it is read again
            // afterwards.
            c->cardAnimation->CancelAnimation();
            if (c->cardImage) h.pictureScale = c->cardImage->localScale;
        }
        // Counts the cards accepted so far instead of using i, so a null entry leaves no gap. Card
        // 7 goes to column 2, row 1: x = -365 + 340 = -25, y = -120 - 240 = -360.
        const int n = static_cast<int>(candidates_.size());
        c->SetParent(view->content);
        c->localPosition = {left + cell.x * static_cast<float>(n % columns),
                            -cell.y / 2 - cell.y * static_cast<float>(n / columns), 0};
        c->cardMas = this;
        c->DisableWild(true);
        c->blockDrag = true;
        SetOutline(c, false);
        if (c->cardImage) c->cardImage->localScale = {candidateScale, candidateScale, 1};
        candidates_.push_back(h);
    }
    // Rounds up to whole rows: 7 cards in 5 columns give (7 + 4) / 5 = 2 rows and a content height
    // of 480.
    const int rows = (static_cast<int>(candidates_.size()) + columns - 1) / columns;
    view->contentHeight = cell.y * static_cast<float>(rows);
    view->SetScroll(0);
    // Cancelling waits until the setup is complete, so the main card already taken is given back
    // in the normal way.
    if (candidates_.empty()) Cancel();
}

bool TrashOverlay::IsCandidate(const BaseCard* b) const {
    for (const Held& h : candidates_)
        if (h.card == b) return true;
    return false;
}

void TrashOverlay::Clicked(BaseCard* b) {
    if (!Showing()) return;
    TouchSelect(b, IsCandidate(b));
}

// Returns the cards but leaves main_ and the callbacks to the caller, which still needs them. The
// candidates' dragging, outline and picture size are restored here as well.
void TrashOverlay::Close() {
    if (hooks.removeBackAction) hooks.removeBackAction(this, "Cancel");
    RemoveSelectionOutline();
    GiveBack(main_);
    for (const Held& h : candidates_) {
        GiveBack(h);
        h.card->blockDrag = false;
        SetOutline(h.card, false);
        // The pile or row lays it out again; its picture is back at its own size at once.
        if (h.card->cardImage) h.card->cardImage->localScale = h.pictureScale;
        if (h.card->cardAnimation) h.card->cardAnimation->scaling = false;
    }
    candidates_.clear();
}

void TrashOverlay::Confirm() {
    if (!Showing()) return;
    if (!selectedCard) {
        vm::Log::Info("Block Confirm due to no card being selected");
        return;
    }
    // Copied now, because ClearSelection runs before the callback needs the card.
    BaseCard* picked = selectedCard;
    Close();
    main_ = {};
    ResetPersistent();
    // The callback moves to a local and runs after everything is reset, so it can open this
    // overlay again without its new state being cleared.
    auto call = std::move(callBack_);
    cancel_ = nullptr;
    ClearSelection();
    Hide();
    PlaySound("overlayClose");
    if (call) call(picked);
}

void TrashOverlay::Cancel() {
    if (!Showing()) return;
    // The owner is read before main_ is emptied; without a main card or an owner, the player whose
    // turn it is stands in.
    PlayerBase* seat = main_.card ? main_.card->owner : nullptr;
    if (!seat && TurnMaster::instance) seat = TurnMaster::instance->GetPlayerTurn();
    Close();
    main_ = {};
    if (seat) {
        // The candidates may have come from the discard pile or the hand, so both are laid out
        // again.
        if (seat->playerDeck) seat->playerDeck->ResetDiscard();
        if (seat->handMaster) seat->handMaster->ResetHand();
    }
    ResetPersistent();
    auto call = std::move(cancel_);
    callBack_ = nullptr;
    ClearSelection();
    Hide();
    PlaySound("overlayClose");
    if (call) call();
}
