#include "game/PlayerBase.h"

#include "cards/BaseCard.h"
#include "cards/HandMaster.h"
#include "cards/PlayerDeck.h"
#include "game/Game_Single.h"
#include "game/LogMaster.h"
#include "game/PlayerStats.h"
#include "platform/Image.h"
#include "platform/Node.h"

PlayerBase::PlayerBase(vm::Node* tableRoot, const SeatLayout& l, std::vector<const CardTemplate*> basicCards)
    : layout(l) {
    seatRoot = tableRoot->AddChild<vm::Node>("Seat");
    iconBackground = seatRoot->AddChild<vm::Image>("IconBackground");
    iconBackground->size = {110, 110};
    iconImage = iconBackground->AddChild<vm::Image>("Icon");
    iconImage->size = {96, 96};
    playerStats = std::make_unique<PlayerStats>(this, seatRoot);
    handMaster = std::make_unique<HandMaster>(this, seatRoot);
    playerDeck = std::make_unique<PlayerDeck>(this, seatRoot, std::move(basicCards));
}

PlayerBase::~PlayerBase() = default;

std::string PlayerBase::GetPlayerString() const { return playerName + " "; }

void PlayerBase::Setup() {
    seatRoot->name = "Seat " + std::to_string(ID);
    iconBackground->localPosition = layout.iconPos;
    if (ID >= 0 && static_cast<size_t>(ID) < layout.colourPictures.size())
        iconBackground->picture = layout.colourPictures[static_cast<size_t>(ID)];
    playerStats->Setup();
    playerDeck->UpdateText();
}

void PlayerBase::SetIcon(int iconNumber) {
    playerIcon = iconNumber;
    if (iconNumber >= 0 && static_cast<size_t>(iconNumber) < layout.iconPictures.size())
        icon = layout.iconPictures[static_cast<size_t>(iconNumber)];
    iconImage->picture = icon;
}

void PlayerBase::PlaySeatSound(const char* clip) const {
    if (!ai && turn && playSound) playSound(clip);
}

void PlayerBase::FirstTurn() {
    playerDeck->CreateBasicDeck();
    HideAll();
}

void PlayerBase::HideAll() {
    iconBackground->SetActive(false);
    handMaster->HideHand();
    playerDeck->HideDeck();
    // The stats labels follow the phase; the seat's whole group goes too, so nothing of a seat
    // that is not playing stays on screen.
    seatRoot->SetActive(false);
}

void PlayerBase::ShowAll() {
    seatRoot->SetActive(true);
    iconBackground->SetActive(true);
    handMaster->ShowHand();
    playerDeck->ShowDeck();
}

void PlayerBase::ChangePhase(PlayerPhases p) {
    currentPhase = p;
    EventPhaseChanged.Invoke(p);
}

void PlayerBase::StartTurn() {
    turn = true;
    const int serial = ++turnSerial;
    ChangePhase(PlayerPhases::Main);
    ShowAll();
    iconImage->SetActive(true);
    if (!Game_Single::useTutorial) {
        if (playerDeck->deckList.size() > 4)
            handMaster->AddCard(playerDeck->DrawHand());
        else
            // The turn may be ended while the deck is reshuffled: then the hand is not drawn (it
            // would land in the hidden hand of a seat that is not playing).
            playerDeck->ReShuffle([this, serial] {
                if (TurnStillRunning(serial) && currentPhase == PlayerPhases::Main) DrawHandBypass();
            });
    }
    if (LogMaster::instance) LogMaster::instance->AddLog(GetPlayerString() + "Turn Start");
}

void PlayerBase::DrawHandBypass() { handMaster->AddCard(playerDeck->DrawHand()); }

void PlayerBase::DrawCard(const std::string& id) {
    if (BaseCard* c = playerDeck->DrawCard(id)) handMaster->AddCard(c);
}

void PlayerBase::EndTurn() {
    ChangePhase(PlayerPhases::End);
    playerDeck->AddRangeToDiscard(handMaster->DiscardHand());
    turn = false;
    if (LogMaster::instance) LogMaster::instance->AddLog(GetPlayerString() + "End Turn");
}
