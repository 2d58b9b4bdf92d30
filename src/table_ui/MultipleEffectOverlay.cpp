/*
 * Shows a card beside up to six effect buttons and reports the index of the one pressed.
 * SetupOverlay borrows the card, stores both callbacks and fills the buttons; ButtonPressed or
 * Cancel then gives the card back and runs one callback. Either callback may set this same menu up
 * again, so the overlay closes only if no new callbacks were stored meanwhile.
 */
#include "table_ui/MultipleEffectOverlay.h"

#include "cards/GainCardEffect.h"
#include "cards/ORCardEffect.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "table_ui/TouchMaster.h"

MultipleEffectOverlay::MultipleEffectOverlay(vm::Node* parent)
    : BaseOverlay(parent, "MultipleEffectOverlay", {1200, 860}) {
    instance = this;
    titleText->text = "Select an effect";
    // The buttons run down from 250 in steps of 95, so the sixth sits at -225 and, being 80 high,
    // ends at -265, clear of Cancel, whose top edge is at -335.
    for (int i = 0; i < MaxButtons; ++i) {
        buttons.push_back(MakeButton(background, "EffectButton" + std::to_string(i), "",
                                     {230, 250 - 95 * static_cast<float>(i), 0}, [this, i] { ButtonPressed(i); },
                                     {600, 80}));
        buttons.back()->label->fontSize = 26;
    }
    cancelButton = MakeButton(background, "CancelButton", "Cancel", {0, -370}, [this] { Cancel(); }, {200, 70});
    for (vm::Button* b : buttons) b->SetActive(false);
}

MultipleEffectOverlay::~MultipleEffectOverlay() {
    if (instance == this) instance = nullptr;
}

std::string MultipleEffectOverlay::EffectLine(const ScoringEffect& e) {
    std::string line;
    if (e.Combo()) line += std::string(CardThemeName(e.theme)) + ": ";
    // An either-or effect names both gains and returns early: gains of 2 and 1 read as "2 X Or 1
    // Y", with the effect names for X and Y.
    if (const ORCardEffect* o = e.Or()) {
        line += std::to_string(o->firstGain) + " " + CardEffectName(o->effect) + " Or " + std::to_string(o->secondGain) +
                " " + CardEffectName(o->otherEnum);
        return line;
    }
    const GainCardEffect* g = e.Gain();
    const CardEffectEnum kind = e.Kind();
    switch (kind) {
        case CardEffectEnum::Adventure:
            return line + "2 Coin for each adventure card played this turn";
        case CardEffectEnum::Mystery:
            return line + "All wilds worth 1 Prestige";
        case CardEffectEnum::Horror:
            return line + "All other players lose 1 Ink";
        default:
            break;
    }
    line += CardEffectName(kind);
    // The amount is left out when it is zero or the effect has no gain part.
    if (g && g->amount > 0) line += " " + std::to_string(g->amount);
    return line;
}

void MultipleEffectOverlay::SetupOverlay(std::function<void(int)> callBack, const std::vector<ScoringEffectPtr>& effects,
                                         std::function<void()> cancel, BaseCard* b) {
    PlaySound("overlayOpen");
    Show();
    card_ = Take(b, panel, cardPos, scale, true);
    callBack_ = std::move(callBack);
    cancel_ = std::move(cancel);
    // All buttons are reset first, because a previous menu may have used more of them than this
    // one.
    for (vm::Button* bt : buttons) {
        bt->SetActive(false);
        bt->SetText("");
    }
    shown_ = 0;
    for (size_t i = 0; i < effects.size() && i < buttons.size(); ++i) {
        if (!effects[i]) continue;
        buttons[i]->SetActive(true);
        buttons[i]->SetText(EffectLine(*effects[i]));
        // This is one past the last filled index, not a count. With effects 0 and 2 set and 1
        // null, it becomes 3 and button 1 stays hidden, so button numbers still match positions in
        // `effects`.
        shown_ = static_cast<int>(i) + 1;
    }
}

void MultipleEffectOverlay::Close() {
    if (TouchMaster::instance) TouchMaster::instance->EatNextUpClick();
    Hide();
    PlaySound("overlayClose");
}

void MultipleEffectOverlay::ButtonPressed(int button) {
    // Presses on a hidden menu or past the last filled button are ignored.
    if (!Showing() || button < 0 || button >= shown_) return;
    auto call = std::move(callBack_);
    // The cancel callback is dropped before the pick runs, so a value found in it afterwards can
    // only come from a new SetupOverlay.
    cancel_ = nullptr;
    GiveBack(card_);
    card_ = {};
    // The pick opens the next overlay; this menu only hides when that is done, and must not hide
    // an overlay the pick opened on top of it.
    if (call) call(button);
    if (!callBack_ && !cancel_) Close();
}

void MultipleEffectOverlay::Cancel() {
    if (!Showing()) return;
    // The callback is taken out of the member before it runs, since it may store new ones there.
    auto call = std::move(cancel_);
    callBack_ = nullptr;
    GiveBack(card_);
    card_ = {};
    ResetPersistent();
    if (call) call();
    if (!callBack_ && !cancel_) Close();
}
