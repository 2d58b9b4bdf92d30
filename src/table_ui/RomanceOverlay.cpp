/*
 * Lets the player discard some of the cards handed to it, one at a time, while the overlay stays
 * open. SetupOverlay takes the cards onto the panel, Clicked selects one, Confirm discards it, and
 * Cancel returns the rest face down and reports through the callback. `cards` holds what may still
 * be picked and `held_` what must still be given back, so Confirm shrinks both.
 */
#include "table_ui/RomanceOverlay.h"

#include "scoring/CardChoiceMaster.h"

#include <algorithm>

#include "cards/BaseCard.h"
#include "cards/PlayerDeck.h"
#include "game/PlayerBase.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "cards/CardAnimation.h"

RomanceOverlay::RomanceOverlay(vm::Node* parent) : BaseOverlay(parent, "RomanceOverlay", {1200, 800}) {
    instance = this;
    titleText->text = "Discard any of the top cards of your deck";
    confirmButton = MakeButton(background, "ConfirmButton", "Discard", {-160, -320}, [this] { Confirm(); });
    cancelButton = MakeButton(background, "CancelButton", "Done", {160, -320}, [this] { Cancel(); });
}

RomanceOverlay::~RomanceOverlay() {
    if (instance == this) instance = nullptr;
    if (hooks.removeBackAction) hooks.removeBackAction(this, "Cancel");
}

void RomanceOverlay::SetConfirmEnabled(bool on) { confirmButton->interactable = on; }

// Show() must run before the empty check at the end, because Cancel does nothing while the overlay
// is hidden and the callback would not run. Null entries are dropped, so a list of nulls also
// closes at once with false.
void RomanceOverlay::SetupOverlay(std::function<void(bool)> callBack, const std::vector<BaseCard*>& other) {
    if (hooks.setBackAction) hooks.setBackAction([this] { Cancel(); }, this, "Cancel");
    PlaySound("overlayOpen");
    used = false;
    cards.clear();
    held_.clear();
    callBack_ = std::move(callBack);
    Show();
    ClearSelection();
    SetConfirmEnabled(false);
    for (BaseCard* c : other)
        if (c) cards.push_back(c);
    for (size_t i = 0; i < cards.size(); ++i) {
        BaseCard* c = cards[i];
        // A card without its own slot goes to the zero position: with the three default slots,
        // that is the fourth card onwards.
        held_.push_back(Take(c, panel, i < cardPos.size() ? cardPos[i] : vm::Vec3{}, scale, true));
        c->ShowFace(true);
    }
    if (cards.empty()) Cancel();
}

void RomanceOverlay::Clicked(BaseCard* b) {
    if (!Showing()) return;
    TouchSelect(b, std::find(cards.begin(), cards.end(), b) != cards.end());
}

void RomanceOverlay::Confirm() {
    if (!Showing()) return;
    if (!selectedCard) {
        vm::Log::Info("Block Confirm due to no card being selected");
        return;
    }
    BaseCard* c = selectedCard;
    RemoveSelectionOutline();
    // The entry must leave `held_` here, or Cancel would give the discarded card back again and
    // turn it face down with the rest.
    auto it = std::find_if(held_.begin(), held_.end(), [c](const Held& h) { return h.card == c; });
    if (it != held_.end()) {
        GiveBack(*it);
        held_.erase(it);
    }
    CardChoiceMaster::RomanceDiscard(c);
    std::erase(cards, c);
    used = true;
    ClearSelection();
    SetConfirmEnabled(false);
    if (cards.empty()) Cancel();
}

void RomanceOverlay::Cancel() {
    if (!Showing()) return;
    if (hooks.removeBackAction) hooks.removeBackAction(this, "Cancel");
    for (const Held& h : held_) {
        BaseCard* c = h.card;
        GiveBack(h);
        PlayerDeck* deck = c->owner ? c->owner->playerDeck.get() : nullptr;
        if (deck && deck->deckRoot && c->parent() != deck->deckRoot) c->SetParent(deck->deckRoot, true);
        if (c->cardAnimation) {
            c->cardAnimation->MoveTo(vm::Vec3{0, 0, 0}, true);
            c->cardAnimation->ScaleTo(CardAnimation::StandardScale());
        }
        c->ShowFace(false);
    }
    held_.clear();
    cards.clear();
    RemoveSelectionOutline();
    ClearSelection();
    Hide();
    PlaySound("overlayClose");
    // The callback is moved out and the member emptied before the call, so a callback that opens
    // this overlay again keeps the new one it stores.
    auto call = std::move(callBack_);
    callBack_ = nullptr;
    if (call) call(used);
}
