/*
 * Turns what a person does at the table into JSON moves, and translates cards to and from the
 * places that name them. An operation opens a Scope, which checks whose turn it is and whether the
 * table is busy, then appends the move; the operation goes on only if the scope reads true. The
 * scope looks the card up where it lies at that moment, so it has to be opened before the card is
 * moved. Place and Find share one zone lookup, so an index written by the first is read against
 * the same lists by the second.
 */
#include "game/MoveRecord.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "cards/BaseCard.h"
#include "cards/DeckMaster.h"
#include "cards/HandHolder.h"
#include "cards/HandMaster.h"
#include "cards/JailCardManager.h"
#include "cards/PersistentCardManager.h"
#include "cards/PlayerAreaMaster.h"
#include "cards/PlayerDeck.h"
#include "game/GameMaster.h"
#include "game/PlayerBase.h"
#include "game/TablePresentation.h"
#include "game/TurnMaster.h"
#include "platform/Log.h"

MoveRecorder::MoveRecorder() {}

MoveRecorder::~MoveRecorder() {
}

vm::Json MoveRecorder::Record() const { return vm::Json{{"v", Version}, {"moves", moves_}}; }

namespace {
PlayerBase* TurnSeat() { return TurnMaster::instance ? TurnMaster::instance->GetPlayerTurn() : nullptr; }

// Compares pointers, so two cards with the same letter are still told apart.
int IndexIn(const std::vector<BaseCard*>& list, const BaseCard* card) {
    auto it = std::find(list.begin(), list.end(), card);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The index comes from a record, so its type and range are checked before use: in a list of 5
// cards, 5, -1 and "2" all give null.
BaseCard* At(const std::vector<BaseCard*>& list, const vm::Json& index) {
    if (!index.is_number_integer()) return nullptr;
    const auto i = index.get<long long>();
    if (i < 0 || i >= static_cast<long long>(list.size())) return nullptr;
    return list[static_cast<size_t>(i)];
}

// Gives the table's own list, not a copy, so an index holds only until a card moves. The first
// three zones need no seat; the piles belong to the seat whose turn it is.
const std::vector<BaseCard*>* Zone(const std::string& name, PlayerBase* seat) {
    if (name == "play") return PlayerAreaMaster::instance ? &PlayerAreaMaster::instance->handHolder->GetAllCards() : nullptr;
    if (name == "offer") return DeckMaster::instance ? &DeckMaster::instance->displayedCards : nullptr;
    if (name == "classics") return PersistentCardManager::instance ? &PersistentCardManager::instance->persistentList : nullptr;
    if (!seat) return nullptr;
    if (name == "hand") return &seat->handMaster->hand;
    if (name == "discard") return &seat->playerDeck->discardList;
    if (name == "deck") return &seat->playerDeck->deckList;
    return nullptr;
}

// Place searches in this order and stops at the first list that holds the card.
constexpr const char* Zones[] = {"play", "hand", "offer", "classics", "discard", "deck"};
}  // namespace

// The third card of the hand gives ["hand", 2]. Jailed cards are tried last, since they sit in one
// slot per seat and not in a list.
vm::Json MoveRecorder::Place(const BaseCard* card) {
    if (!card) return nullptr;
    PlayerBase* seat = TurnSeat();
    for (const char* z : Zones)
        if (const std::vector<BaseCard*>* list = Zone(z, seat))
            if (int i = IndexIn(*list, card); i >= 0) return vm::Json::array({z, i});
    if (GameMaster* gm = GameMaster::instance)
        for (size_t s = 0; s < gm->allPlayers.size(); ++s) {
            const PlayerBase* p = gm->allPlayers[s];
            if (p->jailManager && p->jailManager->currentCard == card) return vm::Json::array({"jail", s});
        }
    return nullptr;
}

BaseCard* MoveRecorder::Find(const vm::Json& place) {
    if (!place.is_array() || place.size() != 2 || !place[0].is_string()) return nullptr;
    const std::string zone = place[0].get<std::string>();
    if (zone == "jail") {
        GameMaster* gm = GameMaster::instance;
        if (!gm) return nullptr;
        // Seats without a jailed card keep a null entry, so the index remains the seat's place:
        // ["jail", 2] means the third seat even when the first two jails are empty.
        std::vector<BaseCard*> jailed;
        for (PlayerBase* p : gm->allPlayers) jailed.push_back(p->jailManager ? p->jailManager->currentCard : nullptr);
        return At(jailed, place[1]);
    }
    const std::vector<BaseCard*>* list = Zone(zone, TurnSeat());
    return list ? At(*list, place[1]) : nullptr;
}

bool MoveRecorder::PersonsTurn() {
    PlayerBase* seat = TurnSeat();
    return seat && !seat->ai;
}

// Also true when no seat or a computer seat has the turn, as the check holds back persons only.
bool MoveRecorder::PersonMayAct() {
    PlayerBase* seat = TurnSeat();
    if (!seat || seat->ai) return true;
    if (seat->playerDeck && seat->playerDeck->Reshuffling()) return false;
    if (seat->turn && seat->currentPhase == PlayerPhases::Score) return false;
    return true;
}

MoveRecorder::Scope::Scope(vm::Json move, const BaseCard* card, bool anyDepth) {
    const bool outermost = depth_ == 0;
    // Counted before the early returns below, because the destructor takes one off whichever way
    // the constructor ends.
    ++depth_;
    MoveRecorder* r = instance;
    // Leaving here keeps allowed_ true: without a recorder, inside another operation or on a
    // computer's turn, the operation runs but is not written down.
    if (!r || !(outermost || anyDepth) || !PersonsTurn()) return;
    if (!PersonMayAct()) {
        // While a reshuffle or the scoring runs, what a person does would land before or after
        // it depending on timing. Ending the turn still goes (it takes effect once the reshuffle
        // is done), and so does answering a question, marked so that a replay makes it at once
        // instead of after what is running. Anything else waits.
        const std::string m = move.value("m", std::string());
        PlayerBase* seat = TurnSeat();
        const bool scoring = seat->turn && seat->currentPhase == PlayerPhases::Score;
        if (m == "end" && scoring) return;  // refused by the turn cycle itself, and not a move
        if (m == "answer") {
            move["busy"] = true;
        } else if (m != "end") {  // the turn ends once the reshuffle is done
            // Only an outermost operation is refused. A nested one belongs to an operation already
            // under way and goes on unrecorded.
            if (outermost) {
                vm::Log::Info("MoveRecorder: the table is still busy; " + m + " not made");
                allowed_ = false;
            }
            return;
        }
    }
    if (card) {
        vm::Json place = Place(card);
        if (place.is_null()) return;
        move["card"] = std::move(place);
    }
    r->moves_.push_back(std::move(move));
}

MoveRecorder::Scope::~Scope() { --depth_; }

// Inside a scope the reordering is part of a move already recorded, so it is skipped.
void MoveRecorder::RowReordered(const HandHolder* row, int from, int to) {
    if (from == to || !instance || depth_ != 0 || !PersonsTurn()) return;
    if (!PlayerAreaMaster::instance || row != PlayerAreaMaster::instance->handHolder) return;
    instance->moves_.push_back(vm::Json{{"m", "order"}, {"from", from}, {"to", to}});
}

bool AskPerson(std::function<void()> yes, std::function<void()> no, const std::string& question, BaseCard* card) {
    if (!IConfirmPrompt::instance) return false;
    // The answer may come while another operation's scope is open, hence anyDepth. The scope lives
    // until `then` returns, so ordinary moves made by the callback are not recorded on their own.
    // An empty callback still leaves the answer on record.
    auto answered = [](bool y, const std::function<void()>& then) {
        MoveRecorder::Scope s(vm::Json{{"m", "answer"}, {"yes", y}}, nullptr, true);
        if (s && then) then();
    };
    IConfirmPrompt::instance->SetupConfirm([yes = std::move(yes), answered] { answered(true, yes); },
                                           [no = std::move(no), answered] { answered(false, no); }, question, card);
    return true;
}
