/*
 * Plays recorded moves back through the operations a person reaches and checks that the table
 * records each one again. Apply waits for the table to become idle, Make turns the move into a
 * call on the part of the table it concerns, and the recorder's new entry is then compared with
 * the given move. While a MoveReplay lives it takes the place of the table's prompt and touch
 * handlers, holding a question or a request for a target until an "answer" or "target" move
 * settles it. A MoveRecorder must exist, and Apply does not look at the record's version, which is
 * CheckRecord's part.
 */
#include "game/MoveReplay.h"

#include <utility>

#include "cards/BaseCard.h"
#include "cards/BasicCardImage.h"
#include "cards/DeckMaster.h"
#include "cards/HandHolder.h"
#include "cards/HandMaster.h"
#include "cards/JailCardManager.h"
#include "cards/PersistentCardManager.h"
#include "cards/PlayerAreaMaster.h"
#include "cards/PlayerDeck.h"
#include "game/GameMaster.h"
#include "game/InkManager.h"
#include "game/MoveRecord.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "game/TurnMaster.h"
#include "platform/Engine.h"
#include "replay/ReplayMaster.h"
#include "scoring/CardChoiceMaster.h"

// Only stores the question; neither callback runs until Answer. A new question replaces one still
// waiting.
void MoveReplay::HeldPrompt::SetupConfirm(std::function<void()> confirmCall, std::function<void()> cancelCall,
                                          const std::string& topText, BaseCard*) {
    yes_ = std::move(confirmCall);
    no_ = std::move(cancelCall);
    question = topText;
}

bool MoveReplay::HeldPrompt::Answer(bool yes) {
    if (!Waiting()) return false;
    // Both callbacks are taken out before one is called, so a callback that asks the next question
    // can store it here without having it wiped afterwards.
    auto y = std::exchange(yes_, nullptr);
    auto n = std::exchange(no_, nullptr);
    if (yes && y) y();
    if (!yes && n) n();
    return true;
}

// Keeps the possible targets and the callback for a later Target call, replacing an earlier
// request.
void MoveReplay::HeldTouch::TargetingSetup(const std::vector<BasicCardImage*>& t,
                                           std::function<void(BasicCardImage*)> callback) {
    targets = t;
    callback_ = std::move(callback);
}

void MoveReplay::HeldTouch::CancelTargeting() {
    targets.clear();
    callback_ = nullptr;
}

// Settles the waiting request with the image of `card`. A null card, or one that is not among the
// targets, still ends the request and calls back with null; false means only that nothing was
// waiting.
bool MoveReplay::HeldTouch::Target(BaseCard* card) {
    if (!callback_) return false;
    auto call = std::exchange(callback_, nullptr);
    BasicCardImage* hit = nullptr;
    for (BasicCardImage* img : targets)
        if (card && img == card->cardImage) hit = img;
    // Cleared before the call, so that targets set up by the callback itself survive.
    targets.clear();
    call(hit);
    return true;
}

// The instances now point into this object, so it has to outlive their use. The earlier ones are
// kept for the destructor.
MoveReplay::MoveReplay() {
    previousPrompt_ = std::exchange(IConfirmPrompt::instance, &prompt_);
    previousTouch_ = std::exchange(ITableTouch::instance, &touch_);
}

MoveReplay::~MoveReplay() {
    // Put back only if ours is still in place; a handler installed since then is left alone.
    if (IConfirmPrompt::instance == &prompt_) IConfirmPrompt::instance = previousPrompt_;
    if (ITableTouch::instance == &touch_) ITableTouch::instance = previousTouch_;
}

// Checks the shape of the record only, and returns what is wrong or nothing. An empty list passes,
// and a move with an unknown name is found later, by Make.
std::optional<std::string> MoveReplay::CheckRecord(const vm::Json& record) {
    if (!record.is_object()) return "the moves are not an object";
    if (!record.contains("v") || !record["v"].is_number_integer()) return "the moves carry no version";
    if (record["v"].get<long long>() != MoveRecorder::Version)
        return "the moves are of version " + record["v"].dump() + ", not " + std::to_string(MoveRecorder::Version);
    if (!record.contains("moves") || !record["moves"].is_array()) return "the moves carry no list of moves";
    for (const vm::Json& m : record["moves"])
        if (!m.is_object() || !m.contains("m") || !m["m"].is_string()) return "a move is not an object named by \"m\"";
    return std::nullopt;
}

// A computer seat's turn counts as busy, so WaitIdle runs the table on until a person has the
// turn. Once the game is over that no longer counts, or the wait would use up its whole limit.
bool MoveReplay::Busy() {
    if (TurnMaster::instance && TurnMaster::instance->PauseRunning()) return true;
    if (GameMaster* gm = GameMaster::instance)
        for (PlayerBase* p : gm->allPlayers)
            if (p->playerDeck && p->playerDeck->Reshuffling()) return true;
    PlayerBase* seat = TurnMaster::instance ? TurnMaster::instance->GetPlayerTurn() : nullptr;
    if (seat && seat->ai && GameMaster::instance && !GameMaster::instance->gameOver) return true;  // plays by itself
    return seat && seat->turn && seat->currentPhase == PlayerPhases::Score;
}

// Looks before each step, so an idle table is not advanced at all. The last look counts too: a
// table that becomes idle on the final step gives true.
bool MoveReplay::WaitIdle(int limit) {
    for (int i = 0; i < limit && Busy(); ++i) vm::Engine::Get().Step(1);
    return !Busy();
}

// Returns nothing on success, otherwise the reason. A failure found by the comparison at the end
// comes after the call was made, so the table may already have changed.
std::optional<std::string> MoveReplay::Apply(const vm::Json& move) {
    MoveRecorder* recorder = MoveRecorder::instance;
    if (!recorder) return std::string("the table records no moves");
    // A move made while something ran is made before it ends, as it was.
    if (!(move.is_object() && move.contains("busy") && move["busy"] == true) && !WaitIdle())
        return std::string("the table never became idle");
    const size_t before = recorder->Moves().size();
    if (auto why = Make(move)) return why;
    // Taken as recorded: the table wrote down this very move, and nothing else.
    // "busy" says when the device made it, which a replay that waits for nothing cannot repeat.
    const vm::Json& moves = recorder->Moves();
    // Takes its argument by value, so neither the recorder's list nor the given move loses its
    // "busy".
    auto timeless = [](vm::Json m) {
        if (m.is_object()) m.erase("busy");
        return m;
    };
    // With 7 moves before, there must now be exactly 8, the last equal to the given one. An
    // operation that was refused adds none and is caught here.
    if (moves.size() != before + 1 || timeless(moves.back()) != timeless(move))
        return std::string("the table did not take the move as recorded");
    return std::nullopt;
}

namespace {
bool Flag(const vm::Json& move, const char* key) { return move.contains(key) && move[key].is_boolean() && move[key].get<bool>(); }
// A missing or non-integer value reads as -1, which "order" rejects by its range check; "like" and
// "multi" pass it on.
int Int(const vm::Json& move, const char* key) {
    return move.contains(key) && move[key].is_number_integer() ? move[key].get<int>() : -1;
}

// Makes the wild cards of the word what the move says (in the main phase only, where they can
// change).
std::optional<std::string> SetWildLetters(const PlayerBase& seat, PlayerAreaMaster& play, const vm::Json& wild) {
    if (!wild.is_object()) return std::string("the wild letters are not an object");
    // Outside the main phase this succeeds without looking at the positions or changing a card.
    if (seat.currentPhase != PlayerPhases::Main) return std::nullopt;
    const std::vector<BaseCard*>& row = play.handHolder->GetAllCards();
    // All entries are checked before a card is changed, so a bad one leaves the word as it was. In
    // a word of 5 cards "4" passes while "5" and "-1" fail; the limit of four digits keeps
    // std::stoul from overflowing.
    for (const auto& [at, letter] : wild.items())
        if (!letter.is_string() || at.empty() || at.size() > 4 || at.find_first_not_of("0123456789") != std::string::npos ||
            std::stoul(at) >= row.size())
            return "no card of the word at " + at + " to be wild";
    // The record is the full set of wild cards, so a card it does not name stops being wild: {"1":
    // "E"} on three cards makes the middle one an E and the other two plain.
    for (size_t i = 0; i < row.size(); ++i) {
        const std::string at = std::to_string(i);
        const bool w = wild.contains(at);
        if (row[i]->wild != w) row[i]->SetWildWithoutOverlay(w);
        if (w) row[i]->SetWildLetter(wild[at].get<std::string>());
    }
    return std::nullopt;
}
}  // namespace

// Carries out one move without waiting or comparing. An empty result means the call was made, not
// that the table accepted it; Apply finds that out from the recorder.
std::optional<std::string> MoveReplay::Make(const vm::Json& move) {
    if (!move.is_object() || !move.contains("m") || !move["m"].is_string()) return std::string("a move without a name");
    const std::string m = move["m"].get<std::string>();
    TurnMaster* tm = TurnMaster::instance;
    PlayerBase* seat = tm ? tm->GetPlayerTurn() : nullptr;
    if (!seat) return std::string("no seat has the turn");
    if (seat->ai) return std::string("a computer seat has the turn");
    BaseCard* card = nullptr;
    if (move.contains("card")) {
        // Looked up before anything is called, while the card still lies where the record says.
        card = MoveRecorder::Find(move["card"]);
        if (!card) return "no card at " + move["card"].dump();
    }
    CardChoiceMaster* choices = CardChoiceMaster::instance();
    PlayerAreaMaster* play = PlayerAreaMaster::instance;
    DeckMaster* offer = DeckMaster::instance;
    InkManager* ink = seat->inkManager.get();
    const bool drag = Flag(move, "drag");

    if (m == "start") {
        tm->TurnStartScreenClick();
    } else if (m == "end") {
        // Records made before the end carried the wild cards keep the word as it is.
        if (move.contains("wild") && play)
            if (auto why = SetWildLetters(*seat, *play, move["wild"])) return why;
        // Comes after the wild letters, so a move with a bad position returns before the turn is
        // ended.
        tm->PlayerTurnEnd();
    } else if (m == "answer") {
        // The held callback is the one made by AskPerson, when the question came from there, and
        // it records the answer itself.
        if (!prompt_.Answer(Flag(move, "yes"))) return std::string("no question waits for an answer");
    } else if (m == "like") {
        if (!ReplayMaster::instance) return std::string("no replays on this table");
        ReplayMaster::instance->WordLiked(Int(move, "liker"), Int(move, "liked"));
    } else if (m == "click") {
        if (!card) return std::string("a click without a card");
        const std::string at = move.value("at", std::string());
        // "at" names the part that took the click, which is separate from where the card lies; for
        // "jail" the card decides which seat's manager is meant.
        ICardMaster* master = nullptr;
        if (at == "hand") master = seat->handMaster.get();
        if (at == "play") master = play;
        if (at == "offer") master = offer;
        if (at == "classics") master = PersistentCardManager::instance;
        if (at == "choice") master = choices;
        if (at == "jail")
            if (GameMaster* gm = GameMaster::instance)
                for (PlayerBase* p : gm->allPlayers)
                    if (p->jailManager && p->jailManager->currentCard == card) master = p->jailManager.get();
        if (!master) return "no part of the table takes clicks at \"" + at + "\"";
        drag ? master->DragClick(card) : master->Clicked(card);
    } else if (m == "order") {
        if (!play) return std::string("no play area");
        const std::vector<BaseCard*>& row = play->handHolder->GetAllCards();
        const int from = Int(move, "from"), to = Int(move, "to");
        if (from < 0 || from >= static_cast<int>(row.size()) || to < 0 || to >= static_cast<int>(row.size()))
            return std::string("the word has no such places");
        play->handHolder->MoveCardToIndex(row[static_cast<size_t>(from)], to);
    } else if (m == "submit") {
        if (!play) return std::string("no play area");
        // A missing "wild" counts as an empty set here, so in the main phase the word loses its
        // wild cards, whereas "end" without it leaves them alone.
        if (auto why = SetWildLetters(*seat, *play, move.value("wild", vm::Json::object()))) return why;
        play->SubmitWord();
    } else if (m == "undo") {
        if (!play) return std::string("no play area");
        play->Undo();
    } else if (m == "sweep") {
        if (!offer) return std::string("no offer row");
        offer->SweepPressed();
    } else if (m == "inkBuy" || m == "inkSell" || m == "inkUse" || m == "remover") {
        if (!ink) return std::string("the seat has no ink");
        if (m == "inkBuy") ink->BuyInk();
        if (m == "inkSell") ink->SellInk();
        if (m == "inkUse") ink->UseInk();
        if (m == "remover") ink->UseRemover();
    } else if (m == "target") {
        // Without a "card" in the move, `card` is null and the remover is called back with no
        // target.
        if (!touch_.Target(card)) return std::string("no remover waits for its card");
    } else if (m == "advert") {
        seat->playerStats->BuyAdvert();
    } else if (choices && (m == "finish" || m == "multi" || m == "or" || m == "jail" || m == "romance" ||
                           m == "romanceDiscard" || m == "toggle" || m == "pick" || m == "cancelChoice")) {
        // Reached only when a choice master exists; without one these names end up as unknown
        // moves. "jail" here answers a choice and is not the click on a jailed card above.
        if (m == "finish") choices->FinishChocies();
        if (m == "multi") choices->MultiCallBack(Int(move, "pos"));
        if (m == "or") choices->OrConfirm(Flag(move, "first"));
        if (m == "jail") choices->JailConfirm(Flag(move, "jail"), card);
        if (m == "romance") choices->RomaceConfirm(Flag(move, "used"));
        if (m == "romanceDiscard") CardChoiceMaster::RomanceDiscard(card);
        // "toggle" and "pick" both confirm; only "pick" hands over a card.
        if (m == "toggle") choices->Confirm();
        if (m == "pick") choices->Confirm(card);
        if (m == "cancelChoice") choices->Cancel();
    } else {
        return "an unknown move \"" + m + "\"";
    }
    return std::nullopt;
}
