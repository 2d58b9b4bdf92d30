/*
 * Keeps one seat's coins, prestige and advert count, and mirrors them in labels, a button and a
 * picture under the seat's node. Game code changes the numbers through the add, remove and buy
 * methods, which fire the change events and then redraw through UpdateText. The seat's phase event
 * drives the rest: Main shows the elements, Buy re-evaluates the advert button, and End settles
 * the turn's prestige and clears the per-turn values. Spending can itself end a human seat's turn,
 * so whatever belongs to a purchase has to be done before the coins are taken.
 */
#include "game/PlayerStats.h"

#include "game/MoveRecord.h"

#include <algorithm>
#include <string>

#include "game/GameMaster.h"
#include "game/Game_Rules.h"
#include "game/Game_Single.h"
#include "game/LogMaster.h"
#include "game/PlayerBase.h"
#include "game/TurnMaster.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"

PlayerStats::PlayerStats(PlayerBase* p, vm::Node* seatRoot) : player(p) {
    statsParent = seatRoot->AddChild<vm::Node>("Stats");
    moneyText = statsParent->AddChild<vm::Label>("MoneyText", "0", 40);
    moneyText->size = {160, 50};
    vitoryText = statsParent->AddChild<vm::Label>("VictoryText", "0", 40);
    vitoryText->size = {160, 50};
    vitoryText->localPosition = {0, -60};
    buyAdvertbutton = statsParent->AddChild<vm::Button>("BuyAdvertButton", "Advert");
    buyAdvertbutton->size = {160, 60};
    buyAdvertbutton->localPosition = {0, -130};
    buyAdvertbutton->raycastTarget = true;
    buyAdvertbutton->onClick.Add([this] { BuyAdvert(); }, this, "BuyAdvert");
    advertImg = statsParent->AddChild<vm::Image>("AdvertTrack");
    advertImg->size = {160, 40};
    advertImg->localPosition = {0, -190};
    // From here on the seat's phase changes reach ChangePhase without further calls, so the player
    // passed in must already have its event list constructed.
    player->EventPhaseChanged.Add([this](PlayerPhases ph) { ChangePhase(ph); }, this, "ChangePhase");
}

PlayerStats::~PlayerStats() = default;

void PlayerStats::Setup() {
    statsParent->localPosition = player->layout.statsPos;
    advertsSpr = player->layout.advertPictures;
    UpdateText();
}

void PlayerStats::Load(const SaveStats& s) {
    victoryPoints = s.victory;
    currentMoney = s.money;
    // The advert tables have five entries; a count outside them would index past their ends.
    advertBought = std::clamp(s.adverts, 0, static_cast<int>(Game_Rules::Advert_Cost.size()));
    // Turn prestige is not part of the save, so a loaded seat begins with 0 for the turn while its
    // total is kept.
    turnVictoryPoints = 0;
    UpdateText();
}

// The count is tested before the cost table is read: with 5 adverts bought there is no entry 5,
// and the short circuit keeps the index within 0 to 4.
bool PlayerStats::CanBuyAdvert() const {
    return !Game_Rules::AdvertsDisabled && player->currentPhase == PlayerPhases::Buy && advertBought < 5 &&
           currentMoney >= Game_Rules::Advert_Cost[static_cast<size_t>(advertBought)];
}

void PlayerStats::UpdateText() {
    moneyText->text = std::to_string(currentMoney);
    // The label shows the prestige of the running turn, not the seat's total in victoryPoints.
    vitoryText->text = std::to_string(turnVictoryPoints);
    if (Game_Rules::AdvertsDisabled) {
        buyAdvertbutton->SetActive(false);
        advertImg->SetActive(false);
        return;
    }
    buyAdvertbutton->interactable = CanBuyAdvert();
    // The picture index is the number already bought, so 0 to 5 adverts use up to six pictures;
    // with a shorter list the previous picture stays.
    if (static_cast<size_t>(advertBought) < advertsSpr.size())
        advertImg->picture = advertsSpr[static_cast<size_t>(advertBought)];
}

void PlayerStats::ShowText() {
    moneyText->SetActive(true);
    vitoryText->SetActive(true);
    if (!Game_Rules::AdvertsDisabled) {
        buyAdvertbutton->SetActive(true);
        advertImg->SetActive(true);
    }
}

void PlayerStats::HideText() {
    moneyText->SetActive(false);
    vitoryText->SetActive(false);
    buyAdvertbutton->SetActive(false);
    advertImg->SetActive(false);
}

void PlayerStats::AddMoney(int amount) {
    player->PlaySeatSound("money");
    currentMoney += amount;
    EventMoneyChanged.Invoke(currentMoney);
    UpdateText();
}

// Does not check that the seat can afford the amount; callers do that first. A human seat that
// reaches 0 in Buy, for instance paying 4 from 4 coins, has its turn ended from inside this call,
// so callers should expect the phase to have changed on return.
void PlayerStats::RemoveMoney(int amount) {
    currentMoney -= amount;
    EventMoneyChanged.Invoke(currentMoney);
    UpdateText();
    if (!player->ai && !Game_Single::useTutorial && currentMoney <= 0 && player->currentPhase == PlayerPhases::Buy &&
        TurnMaster::instance) {
        // Said on the next turn-start screen and at once, so nobody wonders why the turn ended.
        TurnMaster::instance->turnEndNote = OutOfMoneyNote(player);
        if (hooks.outOfMoney) hooks.outOfMoney(player);
        TurnMaster::instance->PlayerTurnEnd();
    }
}

std::string PlayerStats::OutOfMoneyNote(const PlayerBase* p) {
    return p->playerName + "'s turn ended: no coins left to spend.";
}

void PlayerStats::AddVitoryPoints(int amount) {
    player->PlaySeatSound("prestige");
    // In High_Score games the total is a best turn, not a sum, so only the turn's count grows here
    // and HighScoreCheck raises the total later.
    if (!Game_Rules::High_Score) victoryPoints += amount;
    turnVictoryPoints += amount;
    EventVictoryChanged.Invoke();
    UpdateText();
}

// With a total of 12, a turn worth 9 leaves it at 12 and a turn worth 15 makes it 15.
void PlayerStats::HighScoreCheck() {
    if (!Game_Rules::High_Score) return;
    if (turnVictoryPoints > victoryPoints) {
        victoryPoints = turnVictoryPoints;
        EventVictoryChanged.Invoke();
        UpdateText();
    }
}

void PlayerStats::BuyAdvert() {
    MoveRecorder::Scope move(vm::Json{{"m", "advert"}});
    if (!move) return;
    // The button is only usable when allowed; a press that slips through does nothing.
    if (!CanBuyAdvert()) return;
    const auto n = static_cast<size_t>(advertBought);
    const int cost = Game_Rules::Advert_Cost[n];
    if (LogMaster::instance)
        LogMaster::instance->AddLog(player->GetPlayerString() + "bought an Advert for " + std::to_string(cost) +
                                    " and gains " + std::to_string(Game_Rules::Advert_Victory[n]) +
                                    " Victory points");
    // Listeners run before the count, prestige and coins change, so they still see the seat as it
    // was before the purchase.
    AdvertBoughtEvent.Invoke(player);
    // Heard whoever buys it: an advert is news for the whole table.
    if (PlayerBase::playSound) PlayerBase::playSound("advert");
    // Prestige comes before payment: spending the last coin may end the turn, and the End phase
    // compares the turn's prestige and then zeroes it.
    AddAdvert(1);
    RemoveMoney(cost);
}

void PlayerStats::AddAdvert(int amount) {
    // The reward is looked up with the count before it rises, so the first advert pays entry 0 and
    // the fifth entry 4.
    if (advertBought < 5) AddVitoryPoints(Game_Rules::Advert_Victory[static_cast<size_t>(advertBought)]);
    advertBought += amount;
    UpdateText();
}

void PlayerStats::ChangePhase(PlayerPhases p) {
    switch (p) {
        case PlayerPhases::Main: ShowText(); break;
        // CanBuyAdvert reads the seat's currentPhase, not the argument, so the seat must have
        // stored the new phase before it fires the event.
        case PlayerPhases::Buy: UpdateText(); break;
        case PlayerPhases::End:
            currentMoney = 0;
            // Must run before the turn's prestige is cleared, or a High_Score game would compare 0
            // with the best turn.
            HighScoreCheck();
            turnVictoryPoints = 0;
            UpdateText();
            HideText();
            break;
        default: break;
    }
}
