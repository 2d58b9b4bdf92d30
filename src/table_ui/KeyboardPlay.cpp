#include "table_ui/KeyboardPlay.h"

#include "cards/BaseCard.h"
#include "cards/HandMaster.h"
#include "cards/PlayerAreaMaster.h"
#include "game/PlayerBase.h"
#include "game/TurnMaster.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "ui_kit/BaseOverlay.h"
#include "table_ui/PromptTextMaster.h"
#include "table_ui/WildOverlayMaster.h"
#include "cards/HandHolder.h"
#include "cards/ICardMaster.h"

namespace {
// A click on the card, as the touch interpreter makes it.
void Click(BaseCard* c) {
    if (c && c->cardMas) c->cardMas->Clicked(c);
}

bool Pressable(const vm::Button* b) { return b && b->activeInHierarchy() && b->interactable; }
}  // namespace

void KeyboardPlay::Update() {
    using vm::Input;
    PlayerBase* seat = TurnMaster::instance ? TurnMaster::instance->GetPlayerTurn() : nullptr;
    // A missing letter's note is about this word only.
    if (!said_.empty() && (!seat || seat->ai || !seat->turn || seat->currentPhase != PlayerPhases::Main)) Say("");
    if (!seat || seat->ai || !seat->turn) return;
    // The wild card's letter chooser takes the letter typed, as a tap on its button would.
    if (WildOverlayMaster* wild = WildOverlayMaster::instance; wild && wild->Showing()) {
        for (vm::KeyCode k : Input::keyPresses())
            if (k >= vm::KeyCode::A && k <= vm::KeyCode::Z) {
                wild->LetterPressed(std::string(1, static_cast<char>(k)));
                break;
            }
        return;
    }
    if (BaseOverlay::AnyShowing()) return;
    if (TurnMaster::instance->turnStartPanel && TurnMaster::instance->turnStartPanel->activeInHierarchy()) return;

    // The hint keys: P and O going down together move nothing.
    if (Input::GetKeyDown(vm::Letter('p')) && Input::GetKeyDown(vm::Letter('o'))) return;
    // Each press in the order made, so letters typed within one frame keep their order.
    for (vm::KeyCode k : Input::keyPresses()) {
        if (k == vm::KeyCode::Return) {
            if (Pressable(phaseButton_))
                phaseButton_->Click();
            else if (Pressable(endTurnButton_))
                endTurnButton_->Click();
            return;
        }
        if (seat->currentPhase != PlayerPhases::Main) return;
        if (k == vm::KeyCode::Backspace) {
            if (!area_) continue;
            const std::vector<BaseCard*> word = area_->handHolder->GetAllCards();
            if (!word.empty()) Click(word.back());
            continue;
        }
        if (k < vm::KeyCode::A || k > vm::KeyCode::Z) continue;
        const std::string letter(1, static_cast<char>(static_cast<int>(k) - 'a' + 'A'));
        // Hand order: the first card that shows the letter goes.
        const std::vector<BaseCard*> hand =
            seat->handMaster->holder ? seat->handMaster->holder->GetAllCards() : seat->handMaster->hand;
        BaseCard* match = nullptr;
        for (BaseCard* c : hand)
            if (c->WordLetter() == letter) {
                match = c;
                break;
            }
        if (match) {
            Click(match);
            Say("");
        } else {
            // Said, not skipped: a silently dropped letter misspells the word.
            Say(MissingLetterText(letter, !hand.empty()));
        }
    }
}

std::string KeyboardPlay::MissingLetterText(const std::string& letter, bool handHasCards) {
    return "No " + letter + " in your hand" + (handHasCards ? " — turn a card wild for it" : "");
}

void KeyboardPlay::Say(const std::string& text) {
    PromptTextMaster* line = PromptTextMaster::instance;
    if (!line) return;
    // Only our own note is replaced or cleared; what others said stays.
    if (text.empty()) {
        if (!said_.empty() && line->Text() == said_) line->ClearText();
    } else {
        line->SetPromptText(text);
    }
    said_ = text;
}
