#include "table_ui/KeyboardPlay.h"

#include "cards/BaseCard.h"
#include "cards/HandMaster.h"
#include "cards/PlayerAreaMaster.h"
#include "game/PlayerBase.h"
#include "game/TurnMaster.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "table_ui/BaseOverlay.h"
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
    if (!seat || seat->ai || !seat->turn || BaseOverlay::AnyShowing()) return;
    if (TurnMaster::instance->turnStartPanel && TurnMaster::instance->turnStartPanel->activeInHierarchy()) return;

    if (Input::GetKeyDown(vm::KeyCode::Return)) {
        if (Pressable(phaseButton_))
            phaseButton_->Click();
        else if (Pressable(endTurnButton_))
            endTurnButton_->Click();
        return;
    }
    if (seat->currentPhase != PlayerPhases::Main) return;
    if (Input::GetKeyDown(vm::KeyCode::Backspace) && area_) {
        const std::vector<BaseCard*> word = area_->handHolder->GetAllCards();
        if (!word.empty()) Click(word.back());
        return;
    }
    if (Input::GetKeyDown(vm::Letter('p')) && Input::GetKeyDown(vm::Letter('o'))) return;
    for (char l = 'a'; l <= 'z'; ++l) {
        if (!Input::GetKeyDown(vm::Letter(l))) continue;
        const std::string letter(1, static_cast<char>(l - 'a' + 'A'));
        // Hand order: the first card that shows the letter goes.
        const std::vector<BaseCard*> hand =
            seat->handMaster->holder ? seat->handMaster->holder->GetAllCards() : seat->handMaster->hand;
        for (BaseCard* c : hand)
            if (c->WordLetter() == letter) {
                Click(c);
                break;
            }
    }
}
