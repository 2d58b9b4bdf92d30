/*
 * Keeps the online screen's three game lists in step with the server and carries out what the
 * player does with a game. A refresh first uploads turns still kept on the device, then asks for
 * the open games, the player's own games and the invitations, and each answer fills its own list
 * and rows. Joining, leaving, declining and creating end in another refresh, so the rows follow
 * the server's state. Opening a game fetches its latest turn, checks that it belongs to that game
 * and hands it to the game scene. Flags such as loading, sendingPending and fetching_ keep these
 * paths from overlapping.
 */
#include "menus/InternetGameMAster.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "game/Game_Rules.h"
#include "game/Game_Single.h"
#include "game/TurnCheck.h"
#include "online/Backend.h"
#include "online/InternetSendMaster.h"
#include "online/OnlineAccount.h"
#include "online/PendingTurns.h"
#include "online/TurnUpload.h"
#include "persistence/SaveGame.h"
#include "platform/Button.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace {

// Empty when nobody is signed in or the account has no objectID, so a comparison with an id that
// may itself be empty needs its own check.
std::string Me() { return OnlineAccount::login && OnlineAccount::login->objectID ? *OnlineAccount::login->objectID : ""; }
std::string MyName() { return OnlineAccount::login && OnlineAccount::login->username ? *OnlineAccount::login->username : ""; }

// The game object's seventh member, "year-month-dayThh:mm:ss.fraction", as comparable numbers.
std::array<long, 6> Stamp(const vm::Json& g) {
    // The value is found by its position in the object, not by its key. Numbers are cut at the
    // separators, so the tail 07:08:09.25 gives 7, 8, 9 in the last three fields and the loop
    // stops at the dot. A missing or non-text stamp stays all zeros and so sorts before real ones.
    std::array<long, 6> out{};
    if (!g.is_object() || g.size() < 7) return out;
    auto it = g.begin();
    std::advance(it, 6);
    if (!it->is_string()) return out;
    std::string s = it->get<std::string>();
    size_t field = 0;
    std::string part;
    auto flush = [&] {
        if (field < out.size() && !part.empty()) out[field] = std::strtol(part.c_str(), nullptr, 10);
        ++field;
        part.clear();
    };
    for (char c : s) {
        if (c == 'T' || c == '-' || c == ':' || c == '.') {
            flush();
            if (field >= out.size()) break;  // the fraction is ignored
        } else if (c >= '0' && c <= '9') {
            part += c;
        }
    }
    // A stamp without a fraction ends on its seconds with no separator behind them; this stores
    // them.
    if (field < out.size()) flush();
    return out;
}

// A colon follows each name, the last one too: two seats A and B, with B a computer, give
// "A:(AI)B:" when markAI is set and "A:B:" when it is not.
std::string SlotNames(const std::vector<InternetGameMAster::InternetPlayerSlot>& slots, bool markAI) {
    std::string s;
    for (const auto& p : slots) s += (markAI && p.ai ? "(AI)" : "") + Backend::Shown(p.displayName, Backend::nameChars) + ":";
    return s;
}

// A seat with my name means I am in the game, computer seats too.
bool SeatsMe(const InternetGameMAster::InternetGameInfo& info) {
    return std::any_of(info.allPlayers.begin(), info.allPlayers.end(),
                       [](const InternetGameMAster::InternetPlayerSlot& p) { return p.displayName == MyName(); });
}

// Each game of a list answer that reads, with its object; one that does not is logged and skipped.
template <class Each>
void ForEachReadableGame(const vm::Json* games, const std::string& skipped, Each each) {
    // A failed list arrives here as null and is treated like an empty one; ListDone is what
    // reports the failure.
    if (!games || !games->is_array()) return;
    for (const vm::Json& g : *games) {
        std::string why;
        auto info = InternetGameMAster::ReadGame(g, &why);
        if (!info) {
            vm::Log::Info("InternetGameMAster: " + skipped + " is skipped: " + why);
            continue;
        }
        // The info is passed as a changeable object, so the callback may edit it or move it into
        // its own list.
        each(g, *info);
    }
}

}  // namespace

// The parts of a row every list fills alike.
GameRow InternetGameMAster::Row(const InternetGameInfo& info, bool markAI) {
    GameRow r;
    r.mainText = SlotNames(info.allPlayers, markAI);
    r.gameID = info.id;
    r.call = [this](const std::string& id) { GamePressed(id); };
    r.ad = info.adverts;
    r.lit = info.litrary;
    r.hard = info.hardcore;
    r.pres = info.victory;
    // Zero stands for a game without a round limit.
    r.rounds = TurnCheck::RoundLimit(info.json).value_or(0);
    return r;
}

namespace {

}  // namespace

InternetGameMAster::InternetGameMAster() { instance = this; }

InternetGameMAster::~InternetGameMAster() {
    // A newer instance may have registered itself meanwhile; it must stay registered.
    if (instance == this) instance = nullptr;
}

bool InternetGameMAster::Busy() const { return requests_.Busy(); }

void InternetGameMAster::Say(const std::string& s) {
    vm::Log::Info("InternetGameMAster: " + s);
    if (hooks.message) hooks.message(s);
}

// A failure the player is told of: with no answer from the server the loading panel turns into
// the message with Retry; an answer the server gave goes to the info line.
void InternetGameMAster::Failed(const Backend::Result& r, const std::string& what, std::function<void()> retry) {
    // The retry is used only on this path. Without the noAnswer hook a lost connection is told on
    // the info line like any other failure, and the retry is dropped.
    if (r.noAnswer && hooks.noAnswer) {
        vm::Log::Info("InternetGameMAster: " + what + r.message);
        hooks.noAnswer(r.message, std::move(retry));
        return;
    }
    if (hooks.hideLoading) hooks.hideLoading();
    Say(what + r.message);
}

void InternetGameMAster::SetupAllGames() {
    // Update and PanelOpened do nothing until this is set; Hide leaves it set, so the lists go on
    // refreshing behind a closed panel.
    running_ = true;
    if (lists) lists->ShowPanels(true);
    GetOpenGames();
}

void InternetGameMAster::Hide() {
    if (lists) lists->ShowPanels(false);
}

// The list numbers are the same throughout: 0 for my games, 1 for open games, 2 for invitations.
void InternetGameMAster::ClearAll() {
    openGames.clear();
    myGames.clear();
    invitedGames.clear();
    if (lists)
        for (int i = 0; i < 3; ++i) {
            lists->SetRows(i, {});
            lists->AddCount(0, i);
        }
}

void InternetGameMAster::Logout() {
    running_ = false;
    Hide();
    ClearAll();
    // The busy flags below are otherwise lowered in the answers' callbacks. Left set after the
    // requests are cancelled, loading or sendingPending would block the next account's refreshes,
    // and fetching_ would keep its games from opening.
    requests_.CancelAll();
    loading = false;
    fetching_ = false;
    sendingPending = false;
    listsPending_ = 0;
    listFailure_.reset();
    joined_.clear();
    if (refreshButton) refreshButton->interactable = true;
}

void InternetGameMAster::PanelOpened() {
    if (!running_ || !OnlineAccount::login) return;
    // The difference is the time since the last refresh: with a refreshTime of 60 and 45 still to
    // run, 15 seconds have passed, and that is held against staleAfter.
    if (refreshTime - currentRefreshTime >= staleAfter) GetOpenGames();
}

// A pause freezes the countdown too, so it goes on from where it stood. If GetOpenGames turns the
// call down because something is under way, the counter stays at or below zero and the next frame
// tries again.
void InternetGameMAster::Update() {
    if (!running_ || !OnlineAccount::login) return;
    if (hooks.refreshPaused && hooks.refreshPaused()) return;
    if (currentRefreshTime <= 0) GetOpenGames();
    currentRefreshTime -= static_cast<float>(vm::Time::deltaTime);
}

// Uploads the kept turns one at a time and then runs the continuation. Each answer calls this
// method again, which reads the kept list anew, and the empty list ends the chain. sendingPending
// stays set between two turns, so no refresh can slip in.
void InternetGameMAster::SendPending(std::function<void()> then) {
    std::vector<PendingTurn> kept = PendingTurns::Of(Me());
    if (kept.empty()) {
        sendingPending = false;
        if (then) then();
        return;
    }
    sendingPending = true;
    if (hooks.showLoading) hooks.showLoading();
    PendingTurn t = kept.front();
    TurnUpload::Send(t, requests_, [this, t, then](const TurnUpload::Result& r) {
        if (r.outcome == TurnUpload::Outcome::NotArrived) {
            // The lists come all the same; the next refresh sends it again first.
            sendingPending = false;
            Say(InternetSendMaster::notArrived);
            if (then) then();
            return;
        }
        // Removed before the next round, whether accepted or refused; otherwise the same turn
        // would be at the front again and be sent without end.
        PendingTurns::Remove(t);
        if (r.outcome == TurnUpload::Outcome::Refused)
            Say("Your last turn was refused by the server: " + r.message + " The game goes on from its latest turn.");
        else
            Say("Your turn has reached the server.");
        SendPending(then);
    });
}

// The entry to a refresh. Kept turns go up before the lists are asked for, so that the lists
// already show the games as they stand after those turns.
void InternetGameMAster::GetOpenGames() {
    if (loading || sendingPending) return;
    if (!PendingTurns::Of(Me()).empty()) {
        // GetLists restarts the timer as well, but it has to wait for the uploads.
        currentRefreshTime = refreshTime;
        SendPending([this] { GetLists(); });
        return;
    }
    GetLists();
}

void InternetGameMAster::GetLists() {
    if (hooks.showLoading) hooks.showLoading();
    if (refreshButton) refreshButton->interactable = false;
    ClearAll();
    currentRefreshTime = refreshTime;
    const vm::Json body = {{"typeId", OnlineAccount::Game_ID}, {"limit", 20}, {"skip", 0}};
    // The list sits two levels deep in the answer, as the first element of the first element. Null
    // covers both a failure and an answer without that shape.
    auto list = [](const Backend::Result& r) -> const vm::Json* {
        if (!r.ok) {
            vm::Log::Info("InternetGameMAster: a game list failed: " + r.message);
            return nullptr;
        }
        const vm::Json* first = Backend::First(r.json);
        return first ? Backend::First(*first) : nullptr;
    };
    listsPending_ = 3;
    listFailure_.reset();
    // An answer counts down only for the round that asked for it. If round 4 still has an answer
    // on its way when round 5 starts, that answer finds refreshGen_ at 5 and leaves the new count
    // of three alone.
    const uint64_t gen = ++refreshGen_;
    requests_.Track(Backend::Function("findGames", body, [this, list, gen](const Backend::Result& r) {
        OpenGamesDone(list(r));
        if (gen == refreshGen_) ListDone(r);
    }));
    requests_.Track(Backend::Function("listGames", body, [this, list, gen](const Backend::Result& r) {
        MyGamesDone(list(r));
        if (gen == refreshGen_) ListDone(r);
    }));
    requests_.Track(Backend::Function("listInvites", body, [this, list, gen](const Backend::Result& r) {
        InvitesDone(list(r));
        if (gen == refreshGen_) ListDone(r);
    }));
}

// The lists are shown once all three have answered; a failed one is said, not left as an empty list.
void InternetGameMAster::ListDone(const Backend::Result& r) {
    // Only the first failure of a round is kept, so three lists failing together give one message.
    // The copy outlives this callback, so its response pointer is cleared rather than kept.
    if (!r.ok && !listFailure_) {
        listFailure_ = r;
        listFailure_->response = nullptr;
    }
    // The count goes 3, 2, 1, 0: the first two answers return here and the third goes on to unlock
    // the button and settle the loading panel.
    if (--listsPending_ > 0) return;
    if (refreshButton) refreshButton->interactable = true;
    if (!listFailure_) {
        if (hooks.hideLoading) hooks.hideLoading();
        return;
    }
    // Moved out and reset first, because the retry handed to Failed starts a new round that uses
    // the same member.
    Backend::Result failure = std::move(*listFailure_);
    listFailure_.reset();
    Failed(failure, "The games could not be listed: ", [this] { GetOpenGames(); });
}

void InternetGameMAster::OpenGamesDone(const vm::Json* games) {
    std::vector<InternetGameInfo> found;
    ForEachReadableGame(games, "an open game", [&](const vm::Json& g, InternetGameInfo& info) {
        if (SeatsMe(info)) return;
        for (auto& p : info.allPlayers) p.ai = false;
        // A missing state or player id compares unequal here, even to an empty Me(), because both
        // reads give an optional.
        info.myTurn = Int(g, {"state"}) == 2 && Text(g, {"currentPlayer", "user", "objectId"}) == Me();
        found.push_back(std::move(info));
    });
    openGames = std::move(found);
    std::vector<GameRow> rows;
    for (const auto& info : openGames) {
        GameRow r = Row(info, false);
        r.otherButton = "Join Game";
        r.otherText = std::to_string(info.freeSlots) + " Slots Open";
        rows.push_back(std::move(r));
    }
    if (lists) {
        lists->SetRows(1, rows);
        lists->AddCount(static_cast<int>(openGames.size()), 1);
    }
}

// Works out for each of my games whose turn it is and whether it is over, sorts the list and
// builds the rows. Only then does it act on what waited for this list: results to fetch, a game to
// open on arrival and a game just joined.
void InternetGameMAster::MyGamesDone(const vm::Json* games) {
    std::vector<InternetGameInfo> found;
    // Broken games are kept as ready rows outside myGames, because BuildMyRows runs again when a
    // result arrives and could not make them from that list.
    brokenRows_.clear();
    if (games && games->is_array()) {
        for (const vm::Json& g : *games) {
            std::string why;
            auto info = ReadGame(g, &why);
            if (!info) {
                // Shown, so the player sees it and can leave it; never opened.
                vm::Log::Info("InternetGameMAster: one of my games cannot be read: " + why);
                auto id = Text(g, {"objectId"});
                // Without an id there is nothing the leave button could send, so such a game is
                // only logged.
                if (!id || id->empty()) continue;
                GameRow r;
                r.mainText = "This game cannot be read";
                r.otherText = why;
                r.gameID = *id;
                // Calls LeaveGame directly: ButtonPressed looks the id up in myGames, where a
                // broken game is not found.
                r.butCall = [this](const std::string& gid) { LeaveGame(gid); };
                brokenRows_.push_back(std::move(r));
                continue;
            }
            int state = Int(g, {"state"}).value_or(0);
            if (state == static_cast<int>(GameState::Running)) {
                auto current = Text(g, {"currentPlayer", "user", "objectId"});
                info->myTurn = current && !current->empty() && *current == Me();
                info->otherPlayersTurn = Text(g, {"currentPlayer", "user", "displayName"}).value_or("");
            }
            const vm::Json* over = At(g, {"over"});
            info->finished = state == static_cast<int>(GameState::Ended) || (over && over->is_boolean() && over->get<bool>());
            if (const vm::Json* slots = At(g, {"config", "slots"}))
                for (const vm::Json& s : *slots) {
                    const vm::Json* left = At(s, {"left"});
                    if (left && left->is_boolean() && left->get<bool>())
                        info->leftName = Text(s, {"player", "user", "displayName"}).value_or("");
                }
            if (info->finished) {
                info->seeResult = info->myTurn;
                info->myTurn = false;
                // The server keeps the result its replay gave; a game that ended otherwise (someone
                // left) has none, and its last turn is read instead.
                if (const vm::Json* result = At(g, {"result"}); result && result->is_object())
                    if (std::string line = ResultLine(*result); !line.empty()) results[info->id] = line;
            }
            found.push_back(std::move(*info));
        }
    }
    // My turns first, oldest first; the rest as the server listed them.
    std::stable_partition(found.begin(), found.end(), [](const InternetGameInfo& i) { return i.myTurn; });
    // With A mine and newer, B not mine and C mine and older, the partition gives A, C, B, mine is
    // 2, and the sort over those two gives C, A, B.
    auto mine = std::count_if(found.begin(), found.end(), [](const InternetGameInfo& i) { return i.myTurn; });
    std::stable_sort(found.begin(), found.begin() + mine,
                     [](const InternetGameInfo& a, const InternetGameInfo& b) { return Stamp(a.json) < Stamp(b.json); });
    myGames = std::move(found);
    BuildMyRows();
    FetchResults();
    if (!openOnArrival.empty()) {
        // Taken out before it is used, so the wish holds for one refresh only: a later one does
        // not open the game again, even if it was not my turn this time.
        std::string id = std::exchange(openOnArrival, std::string());
        if (const InternetGameInfo* g = Find(myGames, id); g && g->myTurn) FetchTurn(*g);
    }
    // A game just joined: the player is taken to it.
    if (!joined_.empty() && Find(myGames, joined_)) {
        // joined_ stays set until the game shows up in my list, so a refresh that does not hold it
        // yet does not lose the jump.
        if (lists) lists->Reveal(0, joined_);
        joined_.clear();
    }
}

// Makes the rows from myGames and results alone, without asking the server, so it can be run again
// whenever a result line comes in. The count shown on the list is the number of games waiting for
// my turn, not the number of rows.
void InternetGameMAster::BuildMyRows() {
    std::vector<GameRow> rows;
    int mine = 0;
    for (const auto& info : myGames) {
        GameRow r = Row(info, true);
        r.butCall = [this](const std::string& id) { ButtonPressed(id); };
        const int state = Int(info.json, {"state"}).value_or(0);
        if (info.finished) {
            r.otherButton = "View result";
            auto known = results.find(info.id);
            // An empty entry in results means the game was asked about but has no line yet, and it
            // reads the same as no entry.
            std::string line = known != results.end() && !known->second.empty() ? known->second : "";
            if (!info.leftName.empty())
                r.otherText = Backend::Shown(info.leftName, Backend::nameChars) + " left, so the game ended." +
                              (line.empty() ? "" : " " + line);
            else
                r.otherText = line.empty() ? "Finished." : line;
            r.leaveQuestion = leaveFinished;
            rows.push_back(std::move(r));
            continue;
        }
        if (info.myTurn) ++mine;
        r.otherButton = info.myTurn ? "Play Turn" : "";
        if (!info.myTurn && !info.otherPlayersTurn.empty())
            r.otherText = Backend::Shown(info.otherPlayersTurn, Backend::nameChars) + "'s Turn";
        if (state == static_cast<int>(GameState::Lobby)) {
            r.otherText += "Waiting for " + std::to_string(info.freeSlots) + " Players";
            bool creator = false;
            if (const vm::Json* slots = At(info.json, {"config", "slots"}))
                for (const vm::Json& s : *slots)
                    if (Text(s, {"type"}) == "creator" && Text(s, {"player", "user", "ObjectId"}) == Me()) creator = true;
            if (creator) r.leaveQuestion = leaveClosesGame;
        } else if (state == static_cast<int>(GameState::Running)) {
            r.leaveQuestion = leaveEndsGame;
        }
        rows.push_back(std::move(r));
    }
    // Unreadable games come last and do not add to the count.
    rows.insert(rows.end(), brokenRows_.begin(), brokenRows_.end());
    if (lists) {
        lists->SetRows(0, rows);
        lists->AddCount(mine, 0);
    }
}

void InternetGameMAster::FetchResults() {
    for (const InternetGameInfo& info : myGames) {
        if (!info.finished || results.count(info.id)) continue;
        // A copy, because a refresh may have replaced myGames by the time the answer comes.
        std::string id = info.id;
        results[id] = "";  // asked once per game, whatever the answer
        requests_.Track(Backend::Function("listTurns", {{"gameId", id}, {"limit", 1}}, [this, id](const Backend::Result& r) {
            // The server's own result came meanwhile: it holds.
            if (const InternetGameInfo* g = Find(myGames, id); g && At(g->json, {"result"})) return;
            const vm::Json* first = r.ok ? Backend::First(r.json) : nullptr;
            const vm::Json* turns = first ? At(*first, {"turns"}) : nullptr;
            // An answer that arrived without turns keeps the empty entry, so the game is not asked
            // about again; only a failed request removes it.
            if (!turns || !turns->is_array() || turns->empty()) {
                if (!r.ok) results.erase(id);  // asked again at the next refresh
                return;
            }
            auto text = Text((*turns)[0], {"save"});
            std::optional<SaveGame> g = text ? SaveGame::StringToSave(*text) : std::nullopt;
            if (!g) return;
            results[id] = ResultLine(*g);
            BuildMyRows();
        }));
    }
}

void InternetGameMAster::InvitesDone(const vm::Json* games) {
    std::vector<InternetGameInfo> found;
    ForEachReadableGame(games, "an invitation", [&](const vm::Json& g, InternetGameInfo& info) {
        for (auto& p : info.allPlayers) p.ai = false;
        if (Int(g, {"state"}) == 2) {
            const vm::Json* slots = At(g, {"config", "slots"});
            auto turn = Int(g, {"turn"});
            // turn is an index into the slots: with three slots 0 to 2 are accepted, and 3 is
            // logged instead of read.
            if (turn && *turn >= 0 && static_cast<size_t>(*turn) < slots->size())
                info.myTurn = Text((*slots)[static_cast<size_t>(*turn)], {"player", "user", "ObjectId"}) == Me();
            else
                vm::Log::Info("InternetGameMAster: invitation " + info.id + " names a turn outside its slots");
        }
        found.push_back(std::move(info));
    });
    invitedGames = std::move(found);
    std::vector<GameRow> rows;
    for (const auto& info : invitedGames) {
        if (SeatsMe(info)) continue;
        GameRow r = Row(info, false);
        r.otherButton = "Join Game";
        r.otherText = "You are Invited!";
        r.butCall = [this](const std::string& id) { ButtonPressed(id); };
        rows.push_back(std::move(r));
    }
    if (lists) {
        lists->SetRows(2, rows);
        lists->AddCount(static_cast<int>(rows.size()), 2);
    }
}

// The pointer leads into the list itself and is good only until the next refresh replaces it.
// Callbacks therefore capture the id and search again when they run.
const InternetGameMAster::InternetGameInfo* InternetGameMAster::Find(const std::vector<InternetGameInfo>& list,
                                                                     const std::string& id) const {
    for (const auto& g : list)
        if (g.id == id) return &g;
    return nullptr;
}

// Picks the action from the list the game is in. One of my games that is neither finished nor
// waiting for me does nothing when pressed.
void InternetGameMAster::GamePressed(const std::string& id) {
    if (Find(openGames, id) || Find(invitedGames, id)) {
        JoinGame(id);
    } else if (const InternetGameInfo* g = Find(myGames, id); g && (g->myTurn || g->finished)) {
        // A turn of it still on this device goes first; the lists then show whose turn it is.
        if (!PendingTurns::Of(Me(), id).empty()) return GetOpenGames();
        // A finished game opens on its result; only the player whose turn it is to see it passes it on.
        FetchTurn(*g, g->finished && !g->seeResult);
    }
}

// My own list is asked first, so a game found in both lists is left rather than declined.
void InternetGameMAster::ButtonPressed(const std::string& id) {
    if (Find(myGames, id))
        LeaveGame(id);
    else if (Find(invitedGames, id))
        DeclineInvite(id);
}

// Shared by join, leave and decline. The loading flag lets one such request run at a time, and
// createGame holds the same flag.
void InternetGameMAster::Request(const std::string& fn, const std::string& id) {
    if (loading) return;
    loading = true;
    requests_.Track(Backend::Function(fn, {{"gameId", id}}, [this, fn, id](const Backend::Result& r) {
        // Lowered before GetOpenGames, which returns at once while it is set. The refresh follows
        // a failure too, since a refusal can mean that the lists on the screen are out of date.
        loading = false;
        // Remembered for MyGamesDone, which reveals the game once it is listed.
        if (r.ok && fn == "joinGame") joined_ = id;
        // The server's refusal is said (a full game, an invitation withdrawn); a leave that ended
        // a game is picked up again by the next refresh.
        if (!r.ok) {
            vm::Log::Info("InternetGameMAster: " + fn + " failed: " + r.message);
            if (!r.noAnswer && fn != "leaveGame") Say(r.message);
        }
        GetOpenGames();
    }));
}

void InternetGameMAster::JoinGame(const std::string& id) { Request("joinGame", id); }
void InternetGameMAster::LeaveGame(const std::string& id) { Request("leaveGame", id); }
void InternetGameMAster::DeclineInvite(const std::string& id) { Request("declineInvite", id); }

// Fetches the newest turn of one game and starts the scene from it. With no turn played yet, the
// game object itself is the starting save; a finished game without turns has nothing to open. On
// success the loading panel stays up, and on a failure it is taken down or turned into the retry
// message.
void InternetGameMAster::FetchTurn(const InternetGameInfo& game, bool resultOnly) {
    if (fetching_) return;
    fetching_ = true;
    if (hooks.showLoading) hooks.showLoading();
    std::string id = game.id;
    requests_.Track(Backend::Function("listTurns", {{"gameId", id}, {"limit", 1}}, [this, id, resultOnly](const Backend::Result& r) {
        fetching_ = false;
        auto fail = [&](const std::string& why) {
            if (hooks.hideLoading) hooks.hideLoading();
            Say(why);
        };
        if (!r.ok)
            return Failed(r, "The game could not be fetched: ", [this, id] {
                if (const InternetGameInfo* g = Find(myGames, id)) FetchTurn(*g);
            });
        // Looked up again by id: the parameter refers into a list that a refresh may have replaced
        // while the request was on its way.
        const InternetGameInfo* game = Find(myGames, id);
        if (!game) return fail("The game is no longer in the list.");
        const vm::Json* first = Backend::First(r.json);
        const vm::Json* turns = first ? At(*first, {"turns"}) : nullptr;
        if (!turns || !turns->is_array()) return fail("The server's answer holds no turns.");
        std::shared_ptr<SaveGame> save;
        if (!turns->empty()) {
            auto text = Text((*turns)[0], {"save"});
            // Stands as the reason when the turn has no save text at all; a save that is there but
            // unreadable is given the string to explain itself.
            std::string error = "it has no save";
            std::optional<SaveGame> g = text ? SaveGame::StringToSave(*text, &error) : std::nullopt;
            if (!g) return fail("The latest turn of this game cannot be read: " + error);
            // Two checks that the turn is the right one: the game id on the turn, if it names one,
            // and then the id inside the save, which has to be there.
            auto from = Text((*turns)[0], {"game", "objectId"});
            if (from && *from != id) return fail("The server sent a turn of another game.");
            if (!g->internet || !g->internet->useInternet || g->internet->gameID != id)
                return fail("The latest turn of this game belongs to another game.");
            save = std::make_shared<SaveGame>(std::move(*g));
        } else if (game->finished) {
            return fail("This game ended before anyone played a turn.");
        } else {
            std::string error;
            auto g = SaveGame::JsonToSave(game->json, &error);
            if (!g) return fail("This game cannot be started: " + error);
            save = std::make_shared<SaveGame>(std::move(*g));
        }
        // Computer slots are played on this device: their seats become computer seats.
        for (SavePlayer& seat : save->players)
            for (const InternetPlayerSlot& slot : game->allPlayers)
                if (seat.playerName && *seat.playerName == slot.displayName) seat.ai = slot.ai;
        // Set before the scene is started, as is currentLoad in StartInternetGame, so both are in
        // place when it loads.
        Game_Single::resultOnly = resultOnly;
        StartInternetGame(save, &game->json);
    }));
}

// The game object may be null, in which case no round limit is read.
void InternetGameMAster::StartInternetGame(std::shared_ptr<SaveGame> save, const vm::Json* game) {
    if (hooks.showLoading) hooks.showLoading();
    // A high-score game's round count travels with the game object, not in the saved game.
    if (game)
        if (auto rounds = TurnCheck::RoundLimit(*game)) Game_Rules::Round_Limit = *rounds;
    Game_Single::currentLoad = std::move(save);
    if (hooks.loadScene) hooks.loadScene("Main");
}

// The flag is lowered before the refresh here as in Request. The refresh runs after success and
// failure alike and is what brings the new game into the list.
void InternetGameMAster::CreateGAme(const CreateGameInfo& info) {
    if (loading) return;
    loading = true;
    requests_.Track(Backend::Function("createGame", CreateBody(info), [this](const Backend::Result& r) {
        if (!r.ok) Say("The game could not be created: " + r.message);
        loading = false;
        GetOpenGames();
    }));
}
