/*
 * Keeps one seat's ink and remover counts and turns presses of two shared buttons into buying,
 * selling, inking and cleaning, depending on the seat's phase. Changes to the counts end in
 * UpdateText, which derives the visible buttons from phase, counts, money and the inked cards in
 * the word. Inking runs from UseInk, through a reshuffle when the deck is empty, to InkByPass.
 * Cleaning runs from UseRemover, which sets a remover aside and starts the targeting, to
 * RemoverCallBack. The seat's phase and money events refresh the display, which reads the seat's
 * own fields and not the values the events carry.
 */
#include "game/InkManager.h"

#include "game/MoveRecord.h"

#include "game/SoundCue.h"

#include <algorithm>

#include "cards/BaseCard.h"
#include "cards/PlayerDeck.h"
#include "game/Game_Single.h"
#include "game/LogMaster.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "cards/BasicCardImage.h"
#include "game/TablePresentation.h"
#include "cards/PlayerAreaMaster.h"

InkManager::InkManager(PlayerBase* p, vm::Node* seatRoot) : player(p) {
    inkRoot = seatRoot->AddChild<vm::Node>("Ink");
    inkRoot->localPosition = {1500, 300, 0};
    // The last two parameters are references to the member pointers, so the lambda fills inkImg
    // and inkText, or the remover's pair, directly. The number stands 60 to the right of its
    // picture: the remover's picture at x 160 puts its text at 220.
    auto counter = [this](const char* name, vm::Vec3 pos, vm::Color c, vm::Image*& img, vm::Label*& text) {
        img = inkRoot->AddChild<vm::Image>(std::string(name) + "Img");
        img->size = {50, 50};
        img->localPosition = pos;
        img->color = c;
        text = inkRoot->AddChild<vm::Label>(std::string(name) + "Text", "0", 34);
        text->size = {80, 50};
        text->localPosition = {pos.x + 60, pos.y, 0};
        text->color = vm::Color::Black();
    };
    counter("Ink", {0, 60, 0}, vm::Color{30, 30, 60, 255}, inkImg, inkText);
    counter("Remover", {160, 60, 0}, vm::Color{200, 220, 240, 255}, removerImg, removerText);
    // Takes the method to run as a member pointer, so both buttons share one set-up. A button
    // starts hidden; the UpdateText at the end of the constructor decides whether it shows.
    auto button = [this](const char* name, vm::Vec3 pos, void (InkManager::*fn)()) {
        auto* b = inkRoot->AddChild<vm::Button>(name, "");
        b->size = {200, 70};
        b->localPosition = pos;
        b->raycastTarget = true;
        b->color = vm::Color{200, 170, 120, 255};
        b->onClick.Add([this, fn] { (this->*fn)(); }, this, name);
        b->SetActive(false);
        return b;
    };
    buyInkBut = button("BuyInkButton", {0, -20, 0}, &InkManager::BuyInk);
    sellInk = button("SellInkButton", {220, -20, 0}, &InkManager::SellInk);
    // The seat outlives its lists' entries only until it is torn down with this part, so the
    // entries check that this part still exists instead of being removed from dying lists.
    std::shared_ptr<bool> alive = alive_;
    // Each entry owns a copy of the shared flag, so reading it stays valid after this object is
    // gone; the destructor sets it to false and later calls do nothing.
    player->EventPhaseChanged.Add(
        [this, alive](PlayerPhases ph) {
            if (*alive) PhaseChanged(ph);
        },
        this, "PhaseChanged");
    if (player->playerStats)
        player->playerStats->EventMoneyChanged.Add(
            [this, alive](int m) {
                if (*alive) MoneyChanged(m);
            },
            this, "MoneyChanged");
    UpdateText();
}

InkManager::~InkManager() {
    *alive_ = false;
    // The pointer holds a callback that captures this object, so a targeting still open has to end
    // with it.
    if (removerTargeting && ITableTouch::instance) ITableTouch::instance->CancelTargeting();
}

// Repeated calls are harmless: a seat that already has its ink part keeps it, counts included. The
// seat owns the part, and the returned pointer is only borrowed.
InkManager* InkManager::Attach(PlayerBase* seat) {
    if (!seat) return nullptr;
    if (!seat->inkManager) seat->inkManager = std::make_shared<InkManager>(seat, seat->seatRoot);
    return seat->inkManager.get();
}

bool InkManager::HumanTurn() const { return !player->ai && player->turn; }

// Plays only in a human seat's own turn, so computer seats and changes made outside the turn stay
// silent.
void InkManager::Sound(const char* clip) const {
    if (HumanTurn()) SoundCue::Play(clip);
}

void InkManager::AddLog(const std::string& line) const {
    if (LogMaster::instance) LogMaster::instance->AddLog(line);
}

// The first button's handler in both phases: in Buy it trades 1 cent for 1 ink, in Main it passes
// the press to UseInk. In other phases it only refreshes the display.
void InkManager::BuyInk() {
    MoveRecorder::Scope move(vm::Json{{"m", "inkBuy"}});
    if (!move) return;
    if (player->currentPhase == PlayerPhases::Buy) {
        if (player->playerStats && player->playerStats->currentMoney > 0) {
            AddInk(1);
            // Logged before the money goes: spending the last cent ends a human turn, and the
            // purchase belongs before that turn's "End Turn".
            AddLog(player->GetPlayerString() + " bought Ink");
            player->playerStats->RemoveMoney(1);
            InkBoughtEvent.Invoke();
        }
    } else if (player->currentPhase == PlayerPhases::Main) {
        UseInk();
    }
    UpdateText();
}

// The second button's handler: in Main it passes the press to UseRemover. A sale needs at least
// three ink, and nothing changes until the question is answered with yes.
void InkManager::SellInk() {
    MoveRecorder::Scope move(vm::Json{{"m", "inkSell"}});
    if (!move) return;
    if (player->currentPhase == PlayerPhases::Main) {
        UseRemover();
        return;
    }
    if (player->currentPhase != PlayerPhases::Buy || inkCount <= 2) return;
    if (!AskPerson([this] { ConfirmSellCallBack(); }, nullptr, "Do you really want to sell 3 ink for 1 cent?"))
        vm::Log::Warning("InkManager: no confirmation overlay to ask about selling ink");
}

void InkManager::ConfirmSellCallBack() {
    // The question may have stayed open while the ink went below three.
    if (inkCount < 3) {
        vm::Log::Info("Not enough Ink to sell");
        return;
    }
    if (player->playerStats) player->playerStats->AddMoney(1);
    RemoveInk(3);
    AddLog(player->GetPlayerString() + ": Sold Ink!");
    InkSoldEvent.Invoke(1);
}

// The event reports one gain whatever the amount is, so AddInk(2) raises the count by 2 but
// invokes the listeners once, with 1.
void InkManager::AddInk(int amount) {
    Sound("ink");
    inkCount += amount;
    InkBaughtEvent.Invoke(1);
    AddLog(player->GetPlayerString() + " got Ink");
    UpdateText();
}

// The count stops at zero: removing 3 from 2 leaves 0, not -1.
void InkManager::RemoveInk(int amount) {
    inkCount = std::max(0, inkCount - amount);
    if (inkCount <= 2) sellInk->SetActive(false);
    UpdateText();
}

void InkManager::AddInkRemover(int amount) {
    Sound("remover");
    inkRemoverCount += amount;
    AddLog(player->GetPlayerString() + " got Ink Remover");
    RemoverGotEvent.Invoke(1);
    UpdateText();
}

void InkManager::RemoveInkRemover(int amount) {
    inkRemoverCount -= amount;
    UpdateText();
}

void InkManager::UseInk() {
    MoveRecorder::Scope move(vm::Json{{"m", "inkUse"}});
    if (!move) return;
    if (player->currentPhase != PlayerPhases::Main) {
        vm::Log::Info("Not in Main Phase");
        return;
    }
    // An empty bottle draws nothing: the card would be a free one.
    if (inkCount <= 0) {
        vm::Log::Info("No Ink");
        return;
    }
    // Without a word to put it in, the drawn card would be lost.
    if (!PlayerAreaMaster::instance) {
        vm::Log::Warning("InkManager: no play area to put the inked card in");
        return;
    }
    // Blocks a second press while a reshuffle is pending; each way out from here has to switch the
    // button on again, or it stays dead.
    buyInkBut->interactable = false;
    Sound("ink");
    PlayerDeck* deck = player->playerDeck.get();
    // With both the deck and the discard pile empty a reshuffle could bring nothing, so the ink is
    // kept.
    if (!deck || (deck->deckList.empty() && deck->discardList.empty())) {
        buyInkBut->interactable = true;
        return;
    }
    if (!deck->deckList.empty())
        InkByPass();
    else
        deck->ReShuffle([this, serial = player->turnSerial] {
            if (player->TurnStillRunning(serial)) {
                InkByPass();
            } else if (buyInkBut) {
                buyInkBut->interactable = true;
            }
        });
}

void InkManager::InkByPass() {
    PlayerDeck* deck = player->playerDeck.get();
    // The turn may have moved on while the deck was reshuffled.
    if (!deck || deck->deckList.empty() || player->currentPhase != PlayerPhases::Main || inkCount <= 0) {
        buyInkBut->interactable = true;
        return;
    }
    BaseCard* card = deck->DrawCard();
    if (!card) {
        buyInkBut->interactable = true;
        return;
    }
    // From here a card is in hand, so the ink can be spent; the returns above cost nothing. The
    // card is inked before it joins the word, so the play area receives it as an inked one.
    UseInkEvent.Invoke();
    RemoveInk(1);
    card->InkCard();
    AddLog(player->GetPlayerString() + " used Ink on Card: " + card->GetCardString());
    if (PlayerAreaMaster::instance) PlayerAreaMaster::instance->AddCard(card);
    buyInkBut->interactable = true;
    // RemoveInk refreshed the buttons before the card was in the word. This second refresh lets
    // the remover button appear for it.
    UpdateText();
}

std::vector<BaseCard*> InkManager::InkedPlayAreaCards() const {
    std::vector<BaseCard*> out;
    if (!PlayerAreaMaster::instance) return out;
    for (BaseCard* c : PlayerAreaMaster::instance->heldList)
        if (c && c->inked) out.push_back(c);
    return out;
}

bool InkManager::CheckInkCardInPlayArea() const { return !InkedPlayAreaCards().empty(); }

// Works as a switch: the first press starts the targeting, and a press while it waits cancels it
// and returns the remover set aside.
void InkManager::UseRemover() {
    MoveRecorder::Scope move(vm::Json{{"m", "remover"}});
    if (!move) return;
    if (removerTargeting) {
        if (ITableTouch::instance) ITableTouch::instance->CancelTargeting();
        removerTargeting = false;
        inkRemoverCount += 1;
        UpdateText();
        return;
    }
    if (inkRemoverCount <= 0) {
        vm::Log::Info("No Remover");
        return;
    }
    if (player->currentPhase != PlayerPhases::Main) {
        vm::Log::Info("Not in Main Phase");
        return;
    }
    std::vector<BasicCardImage*> targets;
    // Targets are picked by their picture, so an inked card without one cannot be offered. With no
    // target left, the method returns before a remover is touched.
    for (BaseCard* c : InkedPlayAreaCards())
        if (c->cardImage) targets.push_back(c->cardImage);
    if (targets.empty() || !ITableTouch::instance) return;
    Sound("remover");
    // Set before TargetingSetup because RemoverCallBack ignores any call that comes while the flag
    // is off.
    removerTargeting = true;
    ITableTouch::instance->TargetingSetup(targets, [this](BasicCardImage* img) { RemoverCallBack(img); });
    if (hooks.explainTargeting && !player->ai) hooks.explainTargeting(removerTargetText);
    // The remover is set aside now, not when a card is chosen: with 2 the display shows 1 during
    // targeting, and goes back to 2 if the person taps beside every target.
    inkRemoverCount -= 1;
    UpdateText();
}

// Ends a targeting. A null target means no card was chosen; the flag is cleared first, so a second
// call for the same targeting changes nothing.
void InkManager::RemoverCallBack(BasicCardImage* target) {
    BaseCard* card = target ? target->cardMaster : nullptr;
    MoveRecorder::Scope move(vm::Json{{"m", "target"}}, card);
    if (!move || !removerTargeting) return;
    removerTargeting = false;
    if (hooks.explainTargeting) hooks.explainTargeting("");
    if (!card) {
        // Nothing was cleaned, so the remover set aside goes back.
        inkRemoverCount += 1;
        UpdateText();
        return;
    }
    card->InkRemover();
    AddLog(player->GetPlayerString() + " used Ink Remover");
    std::erase(card->iconMarkers, std::string("ink"));
    // Runs on a card that has already lost its ink and its marker. The UpdateText after it looks
    // at the inked cards that remain, and hides the remover button when there are none.
    if (PlayerAreaMaster::instance) PlayerAreaMaster::instance->Clicked(card);
    UpdateText();
}

// The look indexes pictures and captions alike and is not checked, so it must be 0 to 3.
void InkManager::SetLook(vm::Button* b, int look) {
    b->picture = buttonSprites[static_cast<size_t>(look)];
    b->SetText(buttonCaptions[static_cast<size_t>(look)]);
}

// Shows the button without asking for money or phase, as ShowUseInkButton does without asking for
// ink. The next UpdateText decides again, and during the tutorial it hides both.
void InkManager::ShowBuyInkButton() {
    SetLook(buyInkBut, 0);
    buyInkBut->SetActive(true);
}

void InkManager::ShowUseInkButton() {
    SetLook(buyInkBut, 2);
    buyInkBut->SetActive(true);
}

void InkManager::HideEverything() {
    buyInkBut->SetActive(false);
    sellInk->SetActive(false);
    inkText->SetActive(false);
    removerText->SetActive(false);
    inkImg->SetActive(false);
    removerImg->SetActive(false);
}

void InkManager::UpdateText() {
    if (player->currentPhase == PlayerPhases::End) {
        HideEverything();
        return;
    }
    inkText->SetActive(true);
    removerText->SetActive(true);
    inkImg->SetActive(true);
    removerImg->SetActive(true);
    inkText->text = std::to_string(inkCount);
    removerText->text = std::to_string(inkRemoverCount);
    // Both buttons start hidden and are switched on only by the phase branches below, so phases
    // without a branch, and the tutorial, show the counts alone.
    buyInkBut->SetActive(false);
    sellInk->SetActive(false);
    if (Game_Single::useTutorial) return;
    if (player->currentPhase == PlayerPhases::Main) {
        SetLook(sellInk, 3);
        // The targeting term keeps the button up when the last remover is set aside: the count is
        // then 0, yet the button is still needed to cancel.
        sellInk->SetActive((CheckInkCardInPlayArea() && inkRemoverCount > 0) || removerTargeting);
        SetLook(buyInkBut, 2);
        buyInkBut->SetActive(inkCount > 0);
    } else if (player->currentPhase == PlayerPhases::Buy) {
        SetLook(sellInk, 1);
        sellInk->SetActive(inkCount > 2);
        SetLook(buyInkBut, 0);
        buyInkBut->SetActive(player->playerStats && player->playerStats->currentMoney > 0);
    }
}

void InkManager::PhaseChanged(PlayerPhases p) {
    switch (p) {
        case PlayerPhases::Main:
        case PlayerPhases::Buy:
            UpdateText();
            break;
        case PlayerPhases::Choices:
        case PlayerPhases::Score:
            if (removerTargeting) {
                removerTargeting = false;
                if (ITableTouch::instance) ITableTouch::instance->CancelTargeting();
                if (hooks.explainTargeting) hooks.explainTargeting("");
            }
            // Only the buttons go while choices are made and the word is scored; the counts stay
            // visible until the End phase.
            buyInkBut->SetActive(false);
            sellInk->SetActive(false);
            break;
        case PlayerPhases::End:
            HideEverything();
            break;
        case PlayerPhases::None:
            break;
    }
}

// Money decides a button only in Buy, where the buy button needs at least 1 cent.
void InkManager::MoneyChanged(int) {
    if (player->currentPhase == PlayerPhases::Buy) UpdateText();
}

// Negative saved counts become 0, so a record with ink -1 and remover 2 loads as 0 and 2.
void InkManager::Load(const SaveInk& s) {
    inkCount = std::max(0, s.ink);
    inkRemoverCount = std::max(0, s.remover);
    UpdateText();
}
