/*
 * Records each turn from the table's events and plays the recorded turns back before a seat's next
 * turn. Attach hooks the recorder up; TurnStart opens `current`, the word, scoring, ink and
 * purchase handlers fill it, and EndTurn moves it to the back of `replayQueue`. The handlers that
 * fill it do nothing while `current` is empty, so events between turns leave no trace.
 * StartReplays trims the queue and asks the viewer for the turn screen; NextReplay then steps
 * through the queue and SkipReplays ends it. Scoring also weighs the turn against the seat's best
 * one, and likes wait in `likedWords` until the liked seat's turn comes.
 */
#include "replay/ReplayMaster.h"

#include "game/MoveRecord.h"

#include <algorithm>

#include "cards/BaseCard.h"
#include "cards/DeckMaster.h"
#include "cards/JailCardManager.h"
#include "cards/PersistentCardManager.h"
#include "cards/PlayerAreaMaster.h"
#include "game/GameMaster.h"
#include "game/InkManager.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "game/TurnMaster.h"
#include "platform/Log.h"
#include "scoring/CardStatsCounter.h"

ReplayMaster::ReplayMaster() {}

ReplayMaster::~ReplayMaster() {
    // The ink's and the adverts' events are every table's on this thread.
    InkManager::InkBaughtEvent.RemoveTarget(this);
    InkManager::RemoverGotEvent.RemoveTarget(this);
    InkManager::InkSoldEvent.RemoveTarget(this);
    PlayerStats::AdvertBoughtEvent.RemoveTarget(this);
}

// Matches on the seat's ID, not on its place in allPlayers. The result is null without a game or
// when no seat has that ID, so callers test it.
PlayerBase* ReplayMaster::Seat(int id) {
    if (!GameMaster::instance) return nullptr;
    for (PlayerBase* p : GameMaster::instance->allPlayers)
        if (p->ID == id) return p;
    return nullptr;
}

PlayerBase* ReplayMaster::CurrentSeat() { return TurnMaster::instance ? TurnMaster::instance->GetPlayerTurn() : nullptr; }

std::vector<BaseCard*> ReplayMaster::ClassicsInPlay() {
    return PersistentCardManager::instance ? PersistentCardManager::instance->persistentList : std::vector<BaseCard*>{};
}

// A card without an owner is recorded with owner 0, and wildLetter is filled only for a wild card.
ReplayCard ReplayMaster::MakeReplayCard(const BaseCard* c) {
    ReplayCard r;
    r.id = c->ID;
    r.inked = c->inked;
    r.wild = c->wild;
    if (c->wild) r.wildLetter = c->wildLetter;
    r.ownerId = c->owner ? c->owner->ID : 0;
    return r;
}

// ---- wiring ----

void ReplayMaster::Attach() {
    // The parts of play raise what happened as events and the recorder listens; each listener goes
    // through the table's instance, as the seats' and the ink's events outlive this recorder.
    auto rm = [] { return ReplayMaster::instance; };
    if (TurnMaster* tm = TurnMaster::instance) {
        tm->PlayerTurnStartEvent.Add([this](PlayerBase* p) { TurnStart(p); }, this, "TurnStart");
        tm->EndTurnEvent.Add([this] { EndTurn(); }, this, "EndTurn");
        tm->TurnScoredEvent.Add(
            [rm] {
                if (rm()) rm()->TurnEnd();
            },
            this, "TurnEnd");
        // Answers false as well when there is no recorder, which leaves the plain turn-start
        // screen.
        tm->hooks.showTurnStartScreen = [rm] { return rm() && rm()->StartReplays(); };
    }
    if (PlayerAreaMaster* pam = PlayerAreaMaster::instance) {
        pam->WordSpeltEvent.Add(
            [rm](const std::vector<BaseCard*>& w) {
                if (rm()) rm()->WordSpelt(w);
            },
            this, "WordSpelt");
        pam->UndoWordSpeltEvent.Add(
            [rm] {
                if (rm()) rm()->UndoWordSpelt();
            },
            this, "UndoWordSpelt");
    }
    if (CardStatsCounter* csc = CardStatsCounter::instance) {
        csc->CardsCountedEvent.Add(
            [rm](const std::vector<BaseCard*>& b) {
                if (rm()) rm()->UpdateCards(b);
            },
            this, "UpdateCards");
        csc->ScoreFinishedEvent.Add(
            [rm] {
                if (rm()) rm()->ScoreFinished();
            },
            this, "ScoreFinished");
    }
    // One handler serves the offer row and the jails. The buyer is ignored because the card is
    // booked to the turn held in `current`.
    auto bought = [rm](BaseCard* b, PlayerBase*) {
        if (rm() && b) rm()->CardBaught(b);
    };
    if (DeckMaster* dm = DeckMaster::instance) {
        dm->SweepEvent.Add(
            [rm] {
                if (rm()) rm()->Sweep();
            },
            this, "Sweep");
        dm->CardBaughtEvent.Add(bought, this, "CardBaught");
    }
    // Jails are made with their seats; a jail purchase happens in its seat's own turn.
    if (TurnMaster* tm = TurnMaster::instance)
        tm->PlayerTurnStartEvent.Add(
            [this, bought](PlayerBase* p) {
                // This runs at every turn start, so a jail is hooked up when its seat comes to
                // play and is met again each round.
                if (p && p->jailManager) p->jailManager->CardBaughtEvent.AddOnce(bought, this, "CardBaught");
            },
            this, "JailHook");
    InkManager::InkBaughtEvent.AddOnce(
        [rm](int n) {
            if (rm()) rm()->InkBaught(n);
        },
        this, "InkBaught");
    InkManager::RemoverGotEvent.AddOnce(
        [rm](int n) {
            if (rm()) rm()->RemoverGot(n);
        },
        this, "RemoverGot");
    InkManager::InkSoldEvent.AddOnce(
        [rm](int n) {
            if (rm()) rm()->InkSold(n);
        },
        this, "InkSold");
    PlayerStats::AdvertBoughtEvent.AddOnce(
        [rm](PlayerBase*) {
            if (rm()) rm()->AdvertBought();
        },
        this, "AdvertBought");
}

// ---- recording ----

void ReplayMaster::TurnStart(PlayerBase* p) {
    // Closing comes before the null test, so the viewer goes even when no seat is given.
    if (IReplayViewer::instance) IReplayViewer::instance->CloseViewer();
    if (!p) return;
    // A fresh record replaces whatever an unfinished turn left behind, so no cards or ink carry
    // over.
    current = PreviousTurn{};
    current->player = p->ID;
    currentSeatId_ = p->ID;
}

void ReplayMaster::WordSpelt(const std::vector<BaseCard*>& cards) {
    if (!current) return;
    // Cards are appended, not swapped in; spelling again in the same turn relies on UndoWordSpelt
    // having emptied the list first.
    for (const BaseCard* c : cards)
        if (c) current->cardList.push_back(MakeReplayCard(c));
}

void ReplayMaster::UndoWordSpelt() {
    if (current) current->cardList.clear();
}

void ReplayMaster::UpdateCards(const std::vector<BaseCard*>& b) {
    if (!current) return;
    for (const BaseCard* c : b) {
        if (!c) continue;
        // Only these two marker names are kept. The marks are assigned whole to the matching
        // record, so a recount replaces them instead of adding to them.
        std::vector<CardEffectEnum> marks;
        for (const std::string& m : c->iconMarkers) {
            if (m == "double") marks.push_back(CardEffectEnum::Double);
            else if (m == "uncover") marks.push_back(CardEffectEnum::Uncover);
        }
        for (ReplayCard& r : current->cardList)
            if (r.id && *r.id == c->ID) r.icons = marks;
    }
    // The seat's own classics that were not among the counted cards are recorded beside the word,
    // so a classic used in it is not listed twice.
    for (const BaseCard* c : ClassicsInPlay())
        if (c->owner && c->owner->ID == currentSeatId_ && std::find(b.begin(), b.end(), c) == b.end())
            current->persistantCards.push_back(MakeReplayCard(c));
}

void ReplayMaster::ScoreFinished() {
    if (!current) return;
    PlayerBase* p = Seat(current->player);
    if (!p) return;
    // Must be set before AddPersistantToMVP, which copies the money from `current`.
    current->money = p->playerStats->currentMoney;
    AddPersistantToMVP(p);
}

void ReplayMaster::AddPersistantToMVP(PlayerBase* p) {
    if (!p || !current) return;
    MVPTurn turn;
    turn.player = p->ID;
    // Read from the seat's stats because `current->victory` is filled only by TurnEnd.
    turn.victory = p->playerStats->turnVictoryPoints;
    turn.money = current->money;
    // A copy of the word: nothing changes the word's record after scoring.
    turn.cardList = current->cardList;
    for (const BaseCard* c : ClassicsInPlay()) {
        if (c->owner != p) continue;
        // Compared by ID, as the record holds no card pointers. With cards 7 and 12 in the word
        // and classics 12 and 30 owned by the seat, only 30 is added.
        const bool inWord = std::any_of(turn.cardList.begin(), turn.cardList.end(),
                                        [c](const ReplayCard& r) { return r.id && *r.id == c->ID; });
        if (!inWord) turn.persistantCards.push_back(MakeReplayCard(c));
    }
    // Equal prestige keeps the earlier best turn.
    if (IsBetter(turn, p->mvpTurn)) p->mvpTurn = std::move(turn);
}

void ReplayMaster::InkBaught(int amount) {
    // Amounts add up over the turn: buying 1 and then 2 leaves ink 3 higher.
    if (current) current->ink += amount;
}
void ReplayMaster::RemoverGot(int amount) {
    if (current) current->remover += amount;
}
void ReplayMaster::InkSold(int amount) {
    if (current) current->inkSold += amount;
}
void ReplayMaster::Sweep() {
    if (current) current->sweeped = true;
}
void ReplayMaster::CardBaught(const BaseCard* b) {
    if (current && b) current->cardsBaught.push_back(b->ID);
}
void ReplayMaster::AdvertBought() {
    if (current) current->advertBought = true;
}

void ReplayMaster::TurnEnd() {
    if (!current) return;
    // Has to happen before EndTurn, after which there is no record left to take the points.
    if (PlayerBase* p = Seat(current->player)) current->victory = p->playerStats->turnVictoryPoints;
}

void ReplayMaster::EndTurn() {
    if (!current) return;
    replayQueue.push_back(std::move(*current));
    // Moving the value out leaves the optional engaged, so without the reset later events would
    // still be written to the spent record.
    current.reset();
}

// ---- replays ----

bool ReplayMaster::StartReplays() {
    PlayerBase* coming = CurrentSeat();
    if (!coming) return false;
    std::optional<PreviousTurn> oldest;
    // Copied before the trim below can drop it. With three seats A, B and C, the queue at A's
    // second turn is A, B, C: A's own turn is taken here and then popped, leaving B and C to
    // replay.
    if (replayQueue.size() >= 2) oldest = replayQueue.front();
    replayPos = 0;
    const size_t seats = GameMaster::instance ? GameMaster::instance->allPlayers.size() : 0;
    // The first queued turn is then the coming seat's own previous one.
    if (seats > 0 && replayQueue.size() >= seats) replayQueue.pop_front();
    // The trim above has already run, so the queue stays bounded on computer seats and on tables
    // without a viewer too.
    if (coming->ai) {
        ClearLikedWords(coming->ID);
        return false;
    }
    // The likes the seat received are shown on its screen and then go, on every table alike.
    if (!IReplayViewer::instance) {
        ClearLikedWords(coming->ID);
        return false;
    }
    // Points into the local copy, so the viewer may use it only during the ShowPlayerTurn call.
    const std::vector<ReplayCard>* previous = oldest && oldest->player == coming->ID ? &oldest->cardList : nullptr;
    IReplayViewer::instance->ShowPlayerTurn(coming, coming->playerName + " Turn.", previous);
    ClearLikedWords(coming->ID);
    return true;
}

void ReplayMaster::NextReplay() {
    if (replayPos >= static_cast<int>(replayQueue.size()) || !IReplayViewer::instance) {
        SkipReplays();
        return;
    }
    // A copy, so the record handed to the viewer does not depend on the queue staying unchanged.
    // With two turns queued, the first two calls load them and the third falls through to
    // SkipReplays.
    const PreviousTurn r = replayQueue[static_cast<size_t>(replayPos)];
    ++replayPos;
    IReplayViewer::instance->LoadReplay(r);
}

void ReplayMaster::SkipReplays() {
    replayPos = static_cast<int>(replayQueue.size());
    if (IReplayViewer::instance) IReplayViewer::instance->CloseViewer();
    TurnMaster* tm = TurnMaster::instance;
    PlayerBase* coming = CurrentSeat();
    // Only a turn that has not started yet is started here.
    if (tm && coming && !coming->turn) tm->TurnStartScreenClick();
}

void ReplayMaster::WordLiked(int liker, int liked) {
    MoveRecorder::Scope move(vm::Json{{"m", "like"}, {"liker", liker}, {"liked", liked}});
    // When the scope tests false the like is not stored.
    if (!move) return;
    // The liked seat goes first here, the reverse of the parameters. Repeated likes are kept as
    // separate entries.
    likedWords.push_back(WordLicked{liked, liker});
}

std::vector<WordLicked> ReplayMaster::GetAllWordsLiked(int id) const {
    std::vector<WordLicked> out;
    for (const WordLicked& w : likedWords)
        if (w.likedPlayerID == id) out.push_back(w);
    return out;
}

void ReplayMaster::ClearLikedWords(int id) {
    std::erase_if(likedWords, [id](const WordLicked& w) { return w.likedPlayerID == id; });
}

ReplaySave ReplayMaster::GetSave() const {
    ReplaySave s;
    // The turn in progress and the replay position are not part of the save.
    s.turns = std::vector<PreviousTurn>(replayQueue.begin(), replayQueue.end());
    s.likes = likedWords;
    return s;
}

void ReplayMaster::Load(const std::optional<ReplaySave>& p) {
    // Old contents go first, so loading without a save leaves an empty queue and no likes.
    // `current` is not touched.
    replayQueue.clear();
    likedWords.clear();
    replayPos = 0;
    if (!p) return;
    if (p->turns)
        for (const PreviousTurn& t : *p->turns) replayQueue.push_back(t);
    if (p->likes) likedWords.insert(likedWords.end(), p->likes->begin(), p->likes->end());
}
