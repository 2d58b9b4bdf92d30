/*
 * Runs the word row of the seat whose turn it is, from laying out cards to giving them back.
 * heldList records which cards belong to the word, while handHolder holds their order on the row,
 * from which the word is read. AddCard and RemoveCard refresh the money and effect previews on
 * each change. SubmitWord acts by phase: in Main it checks the word and goes on to AcceptWord,
 * which locks the cards and starts scoring; in Choices it finishes them; in Buy it ends the turn.
 * Undo takes an accepted word back to Main, and ClearCards empties the row.
 */
#include "cards/PlayerAreaMaster.h"

#include "game/MoveRecord.h"

#include <algorithm>

#include "cards/BaseCard.h"
#include "cards/HandMaster.h"
#include "cards/PersistentCardManager.h"
#include "cards/PlayerDeck.h"
#include "cards/CardPool.h"
#include "game/Game_Single.h"
#include "game/LogMaster.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "game/TurnMaster.h"
#include "game/SoundCue.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "cards/BasicCardImage.h"
#include "game/TablePresentation.h"
#include "cards/HandHolder.h"
#include "words/DictMaster.h"

namespace {
// The cards whose effects count for the seat: the word plus its own classics in play.
std::vector<BaseCard*> ReferenceSet(const std::vector<BaseCard*>& word, const PlayerBase* seat) {
    // The word's cards are taken whoever owns them; the owner test applies only to classics still
    // in play. The search keeps a card found in both places from counting twice.
    std::vector<BaseCard*> set = word;
    if (PersistentCardManager::instance)
        for (BaseCard* c : PersistentCardManager::instance->persistentList)
            if (c->owner == seat && std::find(set.begin(), set.end(), c) == set.end()) set.push_back(c);
    return set;
}

vm::Color Blend(vm::Color a, vm::Color b, float t) {
    // The clamp keeps each channel between its two ends, so the cast back to a byte cannot
    // overflow. From 255 to 0 at t = 0.5 gives 127.5, cut to 127.
    t = std::clamp(t, 0.0f, 1.0f);
    auto mix = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t); };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}
}  // namespace

namespace {
// A card of the word turned wild or back changes what the word would earn.
void WildToggled(BaseCard* card) {
    PlayerAreaMaster* pam = PlayerAreaMaster::instance;
    // Cards outside the word, such as those in a hand, do not affect the previews and are passed
    // over.
    if (!pam || std::find(pam->heldList.begin(), pam->heldList.end(), card) == pam->heldList.end()) return;
    pam->RecalulateMoney();
    pam->RecalulateEffects();
}
}  // namespace

PlayerAreaMaster::PlayerAreaMaster(HandHolder* row) : handHolder(row) {
    // The hook is one static pointer for all cards, and WildToggled finds the area through
    // `instance`.
    BaseCard::wildToggled = &WildToggled;
}

PlayerAreaMaster::~PlayerAreaMaster() {
    // Cleared only if it still points to this function, so a hook set by someone else is kept.
    if (BaseCard::wildToggled == &WildToggled) BaseCard::wildToggled = nullptr;
}

PlayerBase* PlayerAreaMaster::CurrentSeat() {
    return TurnMaster::instance ? TurnMaster::instance->GetPlayerTurn() : nullptr;
}

// ---- cards in and out ----

void PlayerAreaMaster::AddCard(BaseCard* card) {
    if (!card) return;
    // A card already held is not listed twice, but still goes through the steps below, which show
    // it and tie it to this row again.
    if (std::find(heldList.begin(), heldList.end(), card) == heldList.end()) heldList.push_back(card);
    card->SetActive(true);
    card->ShowFace(true);
    card->localScale = Game_Single::Card_Scale;
    if (card->cardImage) card->cardImage->raycastTarget = true;
    handHolder->AddCard(card);
    card->SetAsLastSibling();
    card->cardMas = this;
    card->handHolder = handHolder;
    Explain("");
    RecalulateMoney();
    RecalulateEffects();
}

void PlayerAreaMaster::RemoveCard(BaseCard* card) {
    if (!card) return;
    std::erase(heldList, card);
    handHolder->RemoveCard(card);
    Explain("");
    // Needed here because RecalulateEffects visits only held cards; one that has just left would
    // keep its highlights.
    if (ICardFaceLines::instance) ICardFaceLines::instance->ClearHighlights(card);
    RecalulateMoney();
    RecalulateEffects();
}

void PlayerAreaMaster::Clicked(BaseCard* card) {
    MoveRecorder::Scope move(vm::Json{{"m", "click"}, {"at", "play"}, {"drag", false}}, card);
    if (!move) return;
    PlayerBase* seat = CurrentSeat();
    if (!seat || seat->currentPhase != PlayerPhases::Main) {
        vm::Log::Info("Not in Main Phase");
        return;
    }
    // An inked card stays in the word until the turn's cards are cleared or other code takes it
    // out.
    if (card->inked) {
        vm::Log::Info("Card is Inked!");
        return;
    }
    if (!handHolder->Contains(card)) {
        vm::Log::Info("Clicked on Card that Play Area Doesnt have!");
        return;
    }
    RemoveCard(card);
    // Tested before the owner, so a borrowed classic goes back into play and not into its owner's
    // hand.
    if (card->persistantActive && PersistentCardManager::instance) {
        PersistentCardManager::instance->AddPersistentCard(card);
    } else if (card->owner && card->owner->handMaster) {
        card->owner->handMaster->AddCard(card);
    } else {
        // A card of nobody's cannot go anywhere; it stays in the word.
        vm::Log::Info("PlayerAreaMaster: card has no owner to return to");
        AddCard(card);
    }
}

void PlayerAreaMaster::DragClick(BaseCard* card) {
    MoveRecorder::Scope move(vm::Json{{"m", "click"}, {"at", "play"}, {"drag", true}}, card);
    if (move) Clicked(card);
}

std::string PlayerAreaMaster::GetWord() const {
    std::string word;
    // Read from the row and not from heldList, whose order is only the order in which cards were
    // added.
    for (const BaseCard* c : handHolder->GetAllCards()) word += c->WordLetter();
    return word;
}

// ---- submitting ----

bool PlayerAreaMaster::CheckWordSpelling() {
    // An empty row is refused without asking the dictionary, so lastRefusal may still describe an
    // earlier word. SubmitWord therefore passes the empty case to RefusalText separately.
    if (handHolder->GetAllCards().empty()) {
        vm::Log::Info("No Letters");
        return false;
    }
    if (!vm::DictMaster::instnace) {
        vm::Log::Error("PlayerAreaMaster: no dictionary on this table; word refused");
        return false;
    }
    return vm::DictMaster::instnace->CheckWord(GetWord());
}

vm::Json PlayerAreaMaster::WildLetters() const {
    vm::Json wild = vm::Json::object();
    const std::vector<BaseCard*>& row = handHolder->GetAllCards();
    // Keys are places on the row counted from 0, written as text: a wild third card is stored
    // under "2". Cards that are not wild get no entry.
    for (size_t i = 0; i < row.size(); ++i)
        if (row[i]->wild) wild[std::to_string(i)] = row[i]->wildLetter;
    return wild;
}

void PlayerAreaMaster::SubmitWord() {
    // The word goes with its wild letters as they stand: the wild buttons and the letter chooser
    // only shape the word until it is submitted.
    MoveRecorder::Scope move(vm::Json{{"m", "submit"}, {"wild", WildLetters()}});
    if (!move) return;
    PlayerBase* seat = CurrentSeat();
    if (!seat) return;
    switch (seat->currentPhase) {
        case PlayerPhases::Choices: {
            // Shared by both branches below: it runs at once when nothing is open, or is handed to
            // AskPerson with the question.
            auto finish = [this] {
                if (hooks.finishChoices) hooks.finishChoices();
                SetButtonText(1);
            };
            // Without a checkAllChoicesMade hook the choices count as made, and no question is
            // asked.
            if (!hooks.checkAllChoicesMade || hooks.checkAllChoicesMade()) {
                finish();
            } else {
                AskPerson(finish, nullptr, "You still have choices to make. Skip them?");
            }
            return;
        }
        case PlayerPhases::Buy:
            if (TurnMaster::instance) TurnMaster::instance->PlayerTurnEnd();
            return;
        case PlayerPhases::Main:
            break;
        default:
            vm::Log::Info("Not Main Phase");
            return;
    }
    if (CheckWordSpelling()) {
        AcceptWord();
    } else {
        // A refusal changes neither the phase nor the cards, so the seat can rearrange the word
        // and submit again.
        SoundCue::Play(invalidWordSound);
        FlashRed(vm::Color::Red());
        const auto why = vm::DictMaster::instnace ? vm::DictMaster::instnace->lastRefusal
                                                  : vm::DictMaster::Refusal::NotInDictionary;
        Explain(RefusalText(GetWord(), handHolder->GetAllCards().empty(), why));
    }
}

std::string PlayerAreaMaster::RefusalText(const std::string& word, bool empty, vm::DictMaster::Refusal why) {
    // The empty row wins over `why`, which can be left over from an earlier word.
    if (empty) return "Drag cards from your hand here to spell a word";
    if (why == vm::DictMaster::Refusal::AlreadyPlayed)
        return "\"" + word + "\" was already played in this game (hardcore rule)";
    if (why == vm::DictMaster::Refusal::NotFamilyFriendly)
        return "\"" + word + "\" is not allowed with family-friendly words";
    return "\"" + word + "\" is not in the dictionary";
}

// The refusal stays said until the word changes.
void PlayerAreaMaster::Explain(const std::string& text) {
    // AddCard and RemoveCard call this with an empty text for every card moved; the flag keeps the
    // hook quiet when there is nothing to clear.
    if (text.empty() && !explaining_) return;
    explaining_ = !text.empty();
    if (hooks.explain) hooks.explain(text);
}

// Locks first, then announces, then scores. SubmitWord calls it once the phase and spelling have
// passed; neither is checked again here.
void PlayerAreaMaster::AcceptWord() {
    PlayerBase* seat = CurrentSeat();
    Explain("");
    flashStep_ = -1;
    // FlashRed flashes in whatever colour it is given, here green for an accepted word.
    FlashRed(vm::Color::Green());
    handHolder->disableDrag = true;
    // A copy, so the listeners and scoring below all get the accepted cards even if one of them
    // changes the row.
    const std::vector<BaseCard*> word = handHolder->GetAllCards();
    for (BaseCard* c : word) c->DisableWildChange(true);
    // The seat's cards still in hand are locked too, not just those of the word.
    if (seat && seat->handMaster)
        for (BaseCard* c : seat->handMaster->hand) c->DisableWildChange(true);
    SetButtonText(2);
    WordSpeltEvent.Invoke(word);
    if (hooks.worldSpelt) {
        std::string spelt;
        for (const BaseCard* c : word) spelt += c->WordLetter();
        // The length passed is the number of cards, counted apart from the spelt text.
        hooks.worldSpelt(static_cast<int>(word.size()), seat, spelt);
    }
    if (seat && LogMaster::instance) LogMaster::instance->AddLog(seat->GetPlayerString() + "played word: " + GetWord());
    // Scoring last: on an instant table it is over before the call returns, and what the word
    // itself records comes first at every speed.
    if (hooks.scoreCards) {
        hooks.scoreCards(word);
    } else if (seat) {
        // Until scoring is wired in, the word earns nothing and the seat goes on to buying.
        vm::Log::Info("PlayerAreaMaster: no scoring pipeline; the word scores nothing");
        // The phase changes before the button does, so by the time it reads "End Turn" a press
        // lands in SubmitWord's Buy branch.
        seat->ChangePhase(PlayerPhases::Buy);
        SetButtonText(1);
    }
    // Sent after scoring has been started, whereas WordSpeltEvent goes out before it.
    WordApproved.Invoke();
}

void PlayerAreaMaster::Undo() {
    MoveRecorder::Scope move(vm::Json{{"m", "undo"}});
    if (!move) return;
    PlayerBase* seat = CurrentSeat();
    handHolder->disableDrag = false;
    for (BaseCard* c : heldList) c->DisableWildChange(false);
    // The phase must be Main before the steps below: RecalulateMoney does nothing in other phases,
    // and ResetHand would call restoreChoiceHolders if the seat were still in Choices.
    if (seat) seat->ChangePhase(PlayerPhases::Main);
    if (hooks.clearChoiceOutlines) hooks.clearChoiceOutlines();
    SetButtonText(0);
    UndoWordSpeltEvent.Invoke();
    ResetHand();
    // The counters showed the choices' preview (a double, say): back to the word's own.
    RecalulateMoney();
    RecalulateEffects();
}

void PlayerAreaMaster::ClearCards() {
    // Read once for all the cards. The turn must not have passed on yet, or the seat's own
    // classics would fail the owner test below and be discarded.
    PlayerBase* seat = CurrentSeat();
    const std::vector<BaseCard*> cards = handHolder->GetAllCards();
    std::vector<BaseCard*> rest;
    // Held cards that are not on the row at the moment, for example because another holder shows
    // them, are collected so that they are not lost when heldList is cleared.
    for (BaseCard* c : heldList)
        if (std::find(cards.begin(), cards.end(), c) == cards.end()) rest.push_back(c);
    // Row and list are emptied before any card is placed, so this area has let go of the cards
    // when their next place takes them over.
    handHolder->ClearHand();
    heldList.clear();
    auto place = [seat](BaseCard* c) {
        c->iconMarkers.clear();
        if (ICardFaceLines::instance) ICardFaceLines::instance->ClearHighlights(c);
        // Only a classic played as itself by its owner goes into play. One used as a wild card, or
        // borrowed from another seat, goes to its owner's discard pile instead.
        if (!c->wild && c->persistentCard && c->owner == seat && seat && PersistentCardManager::instance) {
            PersistentCardManager::instance->AddPersistentCard(c);
        } else if (c->owner && c->owner->playerDeck) {
            c->owner->playerDeck->AddCardToDiscard(c);
        } else if (CardPool::instance) {
            vm::Log::Info("PlayerAreaMaster: card without an owner leaves the table");
            CardPool::instance->DestroyCard(c);
        }
    };
    // Cards on the row are placed first, in row order, and the others after them.
    for (BaseCard* c : cards) place(c);
    for (BaseCard* c : rest) place(c);
}

void PlayerAreaMaster::ResetHand() {
    for (BaseCard* c : heldList) {
        // Brings back cards that are away from the row without a layout for each; the ResetHand
        // after the loop does it once.
        if (!handHolder->Contains(c)) handHolder->AddCardDontReset(c);
        c->handHolder = handHolder;
        c->cardMas = this;
        c->localScale = Game_Single::Card_Scale;
        c->SetActive(true);
    }
    handHolder->ResetHand();
    PlayerBase* seat = CurrentSeat();
    // Comes last, because the loop above has just claimed every held card for this row, including
    // any the choices had placed elsewhere.
    if (seat && seat->currentPhase == PlayerPhases::Choices && hooks.restoreChoiceHolders) hooks.restoreChoiceHolders();
}

// ---- previews ----

void PlayerAreaMaster::RecalulateMoney() {
    PlayerBase* seat = CurrentSeat();
    // Outside Main the counters are left as they are, so scoring and choices can show their own
    // figures there.
    if (!seat || seat->currentPhase != PlayerPhases::Main) return;
    if (hooks.calculateMoney) hooks.calculateMoney(ReferenceSet(heldList, seat));
}

void PlayerAreaMaster::ChangeValueText(int cent, int vic) {
    PlayerBase* seat = CurrentSeat();
    if (!seat || !seat->playerStats) return;
    // Each counter is optional on its own; a missing one does not stop the other.
    if (seat->playerStats->moneyText) seat->playerStats->moneyText->text = std::to_string(cent);
    if (seat->playerStats->vitoryText) seat->playerStats->vitoryText->text = std::to_string(vic);
}

void PlayerAreaMaster::RecalulateEffects() {
    PlayerBase* seat = CurrentSeat();
    // Includes the seat's classics in play, so a single card of a genre in the word can meet its
    // condition through a classic of the same genre on the table.
    const std::vector<BaseCard*> reference = ReferenceSet(heldList, seat);
    // Without the scoring pipeline's test: another real card of the same genre in the set.
    auto themeMet = [&](const BaseCardEffect& e, const BaseCard* card) {
        // When the hook is set its answer is final, and the simpler test below is not used.
        if (hooks.checkThemeEffect) return hooks.checkThemeEffect(e, card, reference);
        return std::any_of(reference.begin(), reference.end(),
                           [card](const BaseCard* o) { return o != card && !o->wild && o->theme == card->theme; });
    };
    ICardFaceLines* faces = ICardFaceLines::instance;
    if (!faces) return;
    for (BaseCard* c : heldList) {
        // Wild cards and cards borrowed from another seat show no highlighted effects.
        if (c->wild || c->owner != seat) {
            faces->ClearHighlights(c);
            continue;
        }
        // An effect without a genre condition is lit at once; a combo effect is lit only when
        // themeMet says so.
        for (const BaseCardEffect* e : faces->EffectsShown(c))
            faces->HighlightEffect(c, e, !e->themeComboEffect || themeMet(*e, c), Highlight);
    }
}

// ---- the phase button ----

void PlayerAreaMaster::SetButtonText(int pos) {
    // Stored even when there is no button. A look outside the lists below keeps the old picture or
    // text.
    currentLook = pos;
    if (!submitButton) return;
    if (pos >= 0 && static_cast<size_t>(pos) < submitSprites.size()) submitButton->picture = submitSprites[static_cast<size_t>(pos)];
    if (pos >= 0 && static_cast<size_t>(pos) < submitTexts.size()) submitButton->SetText(submitTexts[static_cast<size_t>(pos)]);
    // Where only a script ends the turns (the tutorial), the end-turn look would do nothing when
    // pressed: it shows disabled instead.
    submitButton->interactable = !(pos == 1 && TurnMaster::instance && TurnMaster::instance->blockPlayerEndTurn);
}

void PlayerAreaMaster::FlashRed(vm::Color colour) {
    flashColour_ = colour;
    // Starting from step 0 lets a new flash replace one that is still running.
    flashStep_ = 0;
    flashBlend_ = 0;
}

void PlayerAreaMaster::ApplyButtonColour(vm::Color c) {
    if (submitButton) submitButton->color = c;
}

void PlayerAreaMaster::FixedUpdate() {
    if (flashStep_ < 0) return;
    // Halfway the blend starts again from 0 for the way back. Without this it would still be near
    // 1 and the button would jump straight to white.
    if (flashStep_ == FlashSteps) flashBlend_ = 0;
    // With a deltaTime of 0.02 each step adds 0.14, so seven steps reach 0.98. Steps 0 to 6 go
    // from white to the flash colour, and steps 7 to 13 go back.
    flashBlend_ += static_cast<float>(FlashSteps * vm::Time::deltaTime);
    if (flashStep_ < FlashSteps)
        ApplyButtonColour(Blend(vm::Color::White(), flashColour_, flashBlend_));
    else
        ApplyButtonColour(Blend(flashColour_, vm::Color::White(), flashBlend_));
    if (++flashStep_ >= 2 * FlashSteps) {
        flashStep_ = -1;
        // The last blend can stop just short of 1, so plain white is set to leave no tint.
        ApplyButtonColour(vm::Color::White());
    }
}

void PlayerAreaMaster::EndTurn() {
    // Lifts the drag lock set by AcceptWord, so the next seat can lay out cards. The row itself is
    // emptied by ClearCards, not here.
    handHolder->disableDrag = false;
    SetButtonText(0);
    if (endTurnButton) endTurnButton->SetActive(true);
}
