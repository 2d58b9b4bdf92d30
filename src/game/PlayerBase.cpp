/*
 * Runs one seat at the table: it builds the seat's screen group and its stats, hand and deck
 * parts, takes the seat through a turn, and writes and restores its saved record. StartTurn enters
 * Main, shows the seat and fills the hand; EndTurn enters End and sends the hand to the discard
 * pile. Each phase change goes out through EventPhaseChanged, which is how the stats part follows
 * the turn. Setup reads ID and layout, so both must be in place before it runs.
 */
#include "game/PlayerBase.h"

#include "cards/BaseCard.h"
#include "cards/CardPool.h"
#include "cards/HandMaster.h"
#include "cards/JailCardManager.h"
#include "cards/PersistentCardManager.h"
#include "cards/PlayerDeck.h"
#include "game/Game_Single.h"
#include "game/InkManager.h"
#include "game/LogMaster.h"
#include "game/PlayerStats.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Node.h"

PlayerBase::PlayerBase(vm::Node* tableRoot, const SeatLayout& l, std::vector<const CardTemplate*> basicCards)
    : layout(l) {
    // Made first because the stats, hand and deck parts are handed this node when they are built.
    seatRoot = tableRoot->AddChild<vm::Node>("Seat");
    iconBackground = seatRoot->AddChild<vm::Image>("IconBackground");
    iconBackground->size = {110, 110};
    iconImage = iconBackground->AddChild<vm::Image>("Icon");
    iconImage->size = {96, 96};
    playerStats = std::make_unique<PlayerStats>(this, seatRoot);
    handMaster = std::make_unique<HandMaster>(this, seatRoot);
    playerDeck = std::make_unique<PlayerDeck>(this, seatRoot, std::move(basicCards));
}

// Defined here, where the types held by the unique_ptr members are complete; the header only
// forward-declares them.
PlayerBase::~PlayerBase() = default;

std::string PlayerBase::GetPlayerString() const { return playerName + " "; }

void PlayerBase::Setup() {
    seatRoot->name = "Seat " + std::to_string(ID);
    iconBackground->localPosition = layout.iconPos;
    // An ID outside the list leaves the background without a new picture; with four pictures, IDs
    // 0 to 3 are coloured.
    if (ID >= 0 && static_cast<size_t>(ID) < layout.colourPictures.size())
        iconBackground->picture = layout.colourPictures[static_cast<size_t>(ID)];
    playerStats->Setup();
    playerDeck->UpdateText();
}

void PlayerBase::SetIcon(int iconNumber) {
    // The number is kept even when no picture matches it, so GetSave writes back what was set; the
    // picture then stays the previous one.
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

// Leaves the stats labels alone: they appear when the Main phase is raised.
void PlayerBase::ShowAll() {
    seatRoot->SetActive(true);
    iconBackground->SetActive(true);
    handMaster->ShowHand();
    playerDeck->ShowDeck();
}

void PlayerBase::ChangePhase(PlayerPhases p) {
    // Set before the listeners run, because some of them read currentPhase, as the advert button's
    // check does on entering Buy.
    currentPhase = p;
    EventPhaseChanged.Invoke(p);
}

void PlayerBase::StartTurn() {
    turn = true;
    // The copy ties a waiting reshuffle to this turn. If it was started in turn 4 and completes in
    // turn 5, the serials differ and no hand is drawn.
    const int serial = ++turnSerial;
    ChangePhase(PlayerPhases::Main);
    ShowAll();
    iconImage->SetActive(true);
    if (!Game_Single::useTutorial) {
        // Five or more cards are drawn from at once; four or fewer go through a reshuffle first,
        // and its completion draws the hand.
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
    // Raised while the hand is still held and turn is still true. From here TurnStillRunning is
    // false, so a late reshuffle cannot refill the hand being discarded.
    ChangePhase(PlayerPhases::End);
    playerDeck->AddRangeToDiscard(handMaster->DiscardHand());
    turn = false;
    if (LogMaster::instance) LogMaster::instance->AddLog(GetPlayerString() + "End Turn");
}

SavePlayer PlayerBase::GetSave() const {
    SavePlayer s;
    s.bestTurn = mvpTurn;
    s.icon = playerIcon;
    s.playerName = playerName;
    s.ID = ID;
    s.phase = currentPhase;
    s.ink = inkManager ? inkManager->GetSave() : SaveInk{};
    s.stats = playerStats->GetSave();
    // The saved place comes from the card's own GetPosition, not from the list it is found in.
    auto add = [&s, this](const BaseCard* c) { s.cards.push_back(SaveCard{c->ID, ID, c->GetPosition(), false}); };
    if (jailManager && jailManager->currentCard) add(jailManager->currentCard);
    for (const BaseCard* c : playerDeck->deckList) add(c);
    for (const BaseCard* c : playerDeck->discardList) add(c);
    for (const BaseCard* c : handMaster->hand) add(c);
    // This list is shared between seats, so only the cards this seat owns go into its record.
    if (PersistentCardManager::instance)
        for (const BaseCard* c : PersistentCardManager::instance->persistentList)
            if (c->owner == this) add(c);
    return s;
}

// Meant for a fresh seat: the saved cards are added to whatever the piles already hold, and
// nothing is cleared first.
void PlayerBase::Load(const SavePlayer& p) {
    mvpTurn = p.bestTurn;
    SetIcon(p.icon);
    playerName = p.playerName.value_or("");
    if (p.ink) InkManager::Attach(this)->Load(*p.ink);
    // Taken without raising the callback: nothing of a turn is running yet.
    currentPhase = p.phase;
    if (p.stats) playerStats->Load(*p.stats);
    ID = p.ID;
    CardPool* pool = CardPool::instance;
    // Name, icon, stats and phase are already restored by now; only the cards are missing.
    if (!pool) {
        vm::Log::Error("PlayerBase: no card pool to load the seat's cards into");
        HideAll();
        return;
    }
    for (const SaveCard& sc : p.cards) {
        // A record without an ID and one with an unknown ID are both skipped, and the remaining
        // cards still load.
        const CardTemplate* t = sc.ID ? pool->GetCardPre(*sc.ID) : nullptr;
        if (!t) {
            vm::Log::Info("PlayerBase: skipped a saved card the catalogue does not know: " + sc.ID.value_or("(none)"));
            continue;
        }
        BaseCard* c = pool->CreateCard(*t);
        playerDeck->AddCard(c);
        switch (sc.pos) {
            case SaveCardPositions::Deck: playerDeck->AddCardToDeck(c); break;
            case SaveCardPositions::Discard: playerDeck->AddCardToDiscard(c); break;
            case SaveCardPositions::Hand: handMaster->AddCard(c); break;
            case SaveCardPositions::Persistant:
                if (PersistentCardManager::instance) {
                    PersistentCardManager::instance->AddPersistentCard(c);
                } else {
                    vm::Log::Info("PlayerBase: no timeless classics here; the saved classic goes to the discard pile");
                    playerDeck->AddCardToDiscard(c);
                }
                break;
            case SaveCardPositions::Jail:
                // A jail holds one card; a second jailed record is kept as a discard rather than lost.
                if (jailManager && !jailManager->currentCard) {
                    // Every card was added to the seat's deck part above, so a jailed one is taken
                    // out again before the jail receives it.
                    playerDeck->RemoveCard(c);
                    jailManager->Load(c);
                } else {
                    vm::Log::Info("PlayerBase: a saved jailed card has no free jail; it goes to the discard pile");
                    playerDeck->AddCardToDiscard(c);
                }
                break;
            // The place comes from saved data, so it may be a number that matches no case.
            default:
                vm::Log::Info("PlayerBase: a saved card has an unknown place; it goes to the discard pile");
                playerDeck->AddCardToDiscard(c);
                break;
        }
    }
    playerDeck->UpdateText();
    HideAll();
}
