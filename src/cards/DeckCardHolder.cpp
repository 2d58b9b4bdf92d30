/*
 * Decides whether a card of the offer row may be picked up, from the current seat's phase and
 * money.
 */
#include "cards/DeckCardHolder.h"

#include "cards/BaseCard.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "game/TurnMaster.h"
#include "platform/Log.h"

DeckCardHolder::DeckCardHolder(std::string n) : HandHolder(std::move(n)) {}

bool DeckCardHolder::CanDrag(const BaseCard* b) const {
    // Refused without a log line, before the turn is looked up.
    if (disableDrag || !b) return false;
    PlayerBase* seat = TurnMaster::instance ? TurnMaster::instance->GetPlayerTurn() : nullptr;
    if (!seat || seat->currentPhase != PlayerPhases::Buy) {
        vm::Log::Info("Must be in Buy Phase to Drag Card");
        return false;
    }
    // Exact money is enough.
    return seat->playerStats && seat->playerStats->currentMoney >= b->cost;
}
