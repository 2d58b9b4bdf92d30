/*
 * Borrows the asking card, the offer cards and perhaps a jailed card, and lets the player choose
 * one offer card to jail or discard. SetupOverlay() takes the cards and stores both callbacks;
 * Clicked() selects; Confirm() or Cancel() ends it. Both endings go through Close(), which gives
 * the cards back before one callback runs.
 */
#include "table_ui/JailCardOverlay.h"

#include "cards/BaseCard.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Log.h"

JailCardOverlay::JailCardOverlay(vm::Node* parent) : BaseOverlay(parent, "JailCardOverlay", {1500, 860}) {
    instance = this;
    titleText->text = "Select a card to Jail or Discard";
    discardOldText = MakeLabel(background, "DiscardOldText", {380, 20}, {420, 70}, 24);
    discardOldText->text = "Jailing a new card discards this one";
    confirmButton = MakeButton(background, "ConfirmButton", "Jail", {-300, -340}, [this] { Confirm(true); });
    discardButton = MakeButton(background, "DiscardButton", "Discard", {0, -340}, [this] { Confirm(false); });
    cancelButton = MakeButton(background, "CancelButton", "Cancel", {300, -340}, [this] { Cancel(); });
}

JailCardOverlay::~JailCardOverlay() {
    if (instance == this) instance = nullptr;
}

void JailCardOverlay::SetConfirmEnabled(bool on) {
    confirmButton->interactable = on;
    discardButton->interactable = on;
}

void JailCardOverlay::SetupOverlay(BaseCard* mainCard, BaseCard* jailedCard, const std::vector<BaseCard*>& offerCards,
                                   std::function<void(bool, BaseCard*)> confirmCall, std::function<void()> cancelCall) {
    PlaySound("overlayOpen");
    confirmCall_ = std::move(confirmCall);
    cancelCall_ = std::move(cancelCall);
    Show();
    ClearSelection();
    SetConfirmEnabled(false);
    main_ = Take(mainCard, panel, mainCardPos, mainScale, true);
    offer_.clear();
    for (size_t i = 0; i < offerCards.size(); ++i) {
        if (!offerCards[i]) continue;
        // A card beyond the listed positions is placed at the panel's origin.
        const vm::Vec3 slot = i < offerCardPos.size() ? offerCardPos[i] : vm::Vec3{};
        offer_.push_back(Take(offerCards[i], panel, slot, offerScale, true));
    }
    discardOldText->SetActive(jailedCard != nullptr);
    jailed_ = jailedCard ? Take(jailedCard, panel, jailedCardPos, offerScale, false) : Held{};
}

bool JailCardOverlay::IsOffered(const BaseCard* b) const {
    for (const Held& h : offer_)
        if (h.card == b) return true;
    return false;
}

void JailCardOverlay::Clicked(BaseCard* b) {
    if (!Showing()) return;
    TouchSelect(b, IsOffered(b));
}

// Undoes SetupOverlay(). The offer cards go back before the display hook runs, and the jailed card
// before the jail hook, which is called just when such a card was shown.
void JailCardOverlay::Close() {
    // The jail is the seat's whose card asked; the jailed card itself belongs to no seat.
    PlayerBase* seat = main_.card ? main_.card->owner : nullptr;
    for (Held& h : offer_) GiveBack(h);
    offer_.clear();
    if (hooks.resetDisplayedCards) hooks.resetDisplayedCards();
    GiveBack(main_);
    RemoveSelectionOutline();
    ResetPersistent();
    if (jailed_.card) {
        GiveBack(jailed_);
        if (hooks.resetJail) hooks.resetJail(seat);
    }
    main_ = {};
    jailed_ = {};
    Hide();
    PlaySound("overlayClose");
}

// Without a selection the overlay stays open and both callbacks are kept, so the player can still
// choose.
void JailCardOverlay::Confirm(bool b) {
    if (!Showing()) return;
    if (!selectedCard) {
        vm::Log::Info("No Card Selected");
        return;
    }
    // The card and the callback are saved first because closing clears the selection. The callback
    // runs last, when this overlay holds no cards, so it can open the overlay again without its
    // new state being wiped.
    BaseCard* picked = selectedCard;
    auto call = std::move(confirmCall_);
    cancelCall_ = nullptr;
    Close();
    ClearSelection();
    if (call) call(b, picked);
}

void JailCardOverlay::Cancel() {
    if (!Showing()) return;
    auto call = std::move(cancelCall_);
    confirmCall_ = nullptr;
    Close();
    ClearSelection();
    if (call) call();
}
