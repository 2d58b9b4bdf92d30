/*
 * Borrows a main card and up to two neighbours from the table, shows them enlarged and reports
 * which neighbour was picked. SetupOverlay takes the cards and stores both callbacks, touches then
 * set the selection through the base class, and Confirm or Cancel ends the round. Both endings
 * give the cards back, drop the callbacks and hide the panel before calling out.
 */
#include "table_ui/AdjcentCardOverlay.h"

#include "cards/BaseCard.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Log.h"

AdjcentCardOverlay::AdjcentCardOverlay(vm::Node* parent) : BaseOverlay(parent, "AdjcentCardOverlay", {1100, 760}) {
    instance = this;
    helpText = MakeLabel(background, "HelpText", {0, -230}, {1000, 80}, 26);
    confirmButton = MakeButton(background, "ConfirmButton", "Confirm", {-160, -310}, [this] { Confirm(); });
    cancelButton = MakeButton(background, "CancelButton", "Cancel", {160, -310}, [this] { Cancel(); });
}

AdjcentCardOverlay::~AdjcentCardOverlay() {
    if (instance == this) instance = nullptr;
}

void AdjcentCardOverlay::SetConfirmEnabled(bool on) { confirmButton->interactable = on; }

void AdjcentCardOverlay::SetupOverlay(BaseCard* mainCard, const std::array<BaseCard*, 2>& adjCards,
                                      const std::string& text, const std::string& help,
                                      std::function<void(BaseCard*)> confirmCallBack,
                                      std::function<void()> cancelCallBack, bool uncoverMode) {
    PlaySound("overlayOpen");
    uncover = uncoverMode;
    Show();
    ClearSelection();
    SetConfirmEnabled(false);
    titleText->text = text;
    helpText->text = help;
    confirmCallBack_ = std::move(confirmCallBack);
    cancelCallBack_ = std::move(cancelCallBack);
    const float mainScale = cardScales.empty() ? 2.0f : cardScales[0];
    // With scales {2.0, 1.5} the neighbours get 1.5; with a single entry they share the main
    // card's scale.
    const float adjScale = cardScales.size() > 1 ? cardScales[1] : mainScale;
    main_ = Take(mainCard, panel, cardPos.empty() ? vm::Vec3{} : cardPos[0], mainScale, true);
    for (size_t k = 0; k < adj_.size(); ++k) {
        // Neighbour k uses position k + 1, so with the default layout neighbour 0 lands at x -300
        // and neighbour 1 at x 300.
        const vm::Vec3 slot = k + 1 < cardPos.size() ? cardPos[k + 1] : vm::Vec3{};
        // An empty slot is reset to a blank Held, which GiveBack ignores.
        adj_[k] = adjCards[k] ? Take(adjCards[k], panel, slot, adjScale, true) : Held{};
    }
}

// The main card is not among the neighbours, so touching it never selects it.
bool AdjcentCardOverlay::IsCandidate(const BaseCard* b) const {
    for (const Held& h : adj_)
        if (h.card && h.card == b) return !uncover || b->wild;
    return false;
}

void AdjcentCardOverlay::Clicked(BaseCard* b) {
    if (!Showing()) return;
    // In uncover mode a plain neighbour is not even a touch worth answering.
    if (uncover && b && !b->wild) return;
    TouchSelect(b, IsCandidate(b));
}

void AdjcentCardOverlay::Close() {
    GiveBack(main_);
    for (Held& h : adj_) GiveBack(h);
    // Forgetting the held cards makes a repeated Close give nothing back a second time.
    main_ = {};
    adj_ = {};
    ResetPersistent();
}

void AdjcentCardOverlay::Confirm() {
    if (!selectedCard) {
        vm::Log::Info("Block Confirm due to no card being selected");
        return;
    }
    // Copied first, because ClearSelection empties selectedCard before the callback needs it.
    BaseCard* picked = selectedCard;
    RemoveSelectionOutline();
    Close();
    auto call = std::move(confirmCallBack_);
    confirmCallBack_ = nullptr;
    cancelCallBack_ = nullptr;
    ClearSelection();
    Hide();
    PlaySound("overlayClose");
    // Reported last: the answer may open the next overlay.
    if (call) call(picked);
}

void AdjcentCardOverlay::Cancel() {
    if (!Showing()) return;
    Close();
    RemoveSelectionOutline();
    // Moved to a local so the members are already empty when it runs; a callback that sets up this
    // overlay again keeps its new callbacks.
    auto call = std::move(cancelCallBack_);
    confirmCallBack_ = nullptr;
    cancelCallBack_ = nullptr;
    ClearSelection();
    Hide();
    PlaySound("overlayClose");
    if (call) call();
}
