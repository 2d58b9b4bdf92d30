/*
 * Plays turns at random or with a computer's decisions on headless tables, then replays the
 * recorded moves on a fresh table opened from the same save and compares what both upload. A turn
 * goes from a SaveGame through TableFrom into a HeadlessTable, where a driver acts until the
 * upload callback fills an optional Upload; that upload is decoded to open the table of the next
 * turn. The same turns, wrapped as requests, go to TurnCheck, which has to accept the honest ones
 * and refuse edited ones. The drivers reach the game through static instances, so a table must be
 * alive whenever they act.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <functional>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/OwnDataFolder.h"
#include "ai/ComputerPerson.h"
#include "ai/ComputerSeats.h"
#include "cards/BaseCard.h"
#include "cards/DeckMaster.h"
#include "cards/HandHolder.h"
#include "cards/HandMaster.h"
#include "cards/JailCardManager.h"
#include "cards/PersistentCardManager.h"
#include "cards/PlayerAreaMaster.h"
#include "cards/PlayerDeck.h"
#include "game/GameMaster.h"
#include "game/Game_Single.h"
#include "game/HeadlessTable.h"
#include "game/InkManager.h"
#include "game/MoveRecord.h"
#include "game/MoveReplay.h"
#include "game/PlayerStats.h"
#include "game/ScriptedPlayer.h"
#include "game/TableBuilder.h"
#include "game/TurnCheck.h"
#include "game/TurnMaster.h"
#include "persistence/SaveGame.h"
#include "platform/Engine.h"
#include "replay/ReplayMaster.h"
#include "scoring/CardChoiceMaster.h"
#include "scoring/CardStatsCounter.h"
#include "words/DictMaster.h"

namespace {

// A person who picks at random among the decisions the table offers, through the operations the
// pointer and the overlays reach. Moves the rules refuse are fine: they are not recorded.
class RandomPerson {
public:
    // Holds the table by reference, so the table has to outlive the person. The seed fixes the
    // sequence of draws, which is how a failing turn can be played again.
    RandomPerson(HeadlessTable& table, unsigned seed) : table_(table), rng_(seed) {}

    // One decision (or a wait) of the person whose turn it is.
    void Act() {
        TurnMaster* tm = TurnMaster::instance;
        PlayerBase* seat = tm->GetPlayerTurn();
        // With no seat, a computer's seat or a replay still working through a move, there is
        // nothing for a person to decide, so the table just moves on one step.
        if (!seat || seat->ai || MoveReplay::Busy()) {
            table_.Step(1);
            return;
        }
        // Set before any decision, because the operations below can raise a question while they
        // run. One time in three the answer is No.
        table_.answer = Chance(3) ? HeadlessTable::Answer::No : HeadlessTable::Answer::Yes;
        // A pending target comes before the phase: it has to be settled whatever the seat was
        // doing. Null goes in one time in four, and also when the row is empty, since Pick then
        // has nothing to give.
        if (table_.Targeting()) {
            table_.Target(Chance(4) ? nullptr : Pick(PlayerAreaMaster::instance->handHolder->GetAllCards()));
            return;
        }
        if (!seat->turn) {
            StartTurn(seat);
            return;
        }
        // The weights of the decisions differ by phase. A phase without decisions here gets one
        // step, so the loop in the caller keeps advancing the table.
        switch (seat->currentPhase) {
            case PlayerPhases::Main: Main(seat); break;
            case PlayerPhases::Choices: Choices(seat); break;
            case PlayerPhases::Buy: Buy(seat); break;
            default: table_.Step(1); break;
        }
    }

    std::map<std::string, int> made;  // decisions tried, by kind

private:
    // True one time in oneIn: Chance(3) draws 0, 1 or 2 and is true for 0. The standard leaves the
    // distribution's algorithm open, so one seed can give other games with another standard
    // library.
    bool Chance(int oneIn) { return std::uniform_int_distribution<int>(0, oneIn - 1)(rng_) == 0; }
    // For n of zero or less this gives 0 without drawing, and 0 is no valid index into an empty
    // list. Callers that index must rule out the empty list first.
    int Below(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    template <class T>
    T* Pick(const std::vector<T*>& list) {
        // Null for an empty list, which is why the callers test the result before acting on it.
        return list.empty() ? nullptr : list[static_cast<size_t>(Below(static_cast<int>(list.size())))];
    }
    void Count(const char* kind) { ++made[kind]; }

    // The queue is gone through half of the time, and then each entry of another seat is liked
    // with one chance in two, so a given entry is liked about a quarter of the time. The likes
    // have to come before the click that starts the turn, as this method is called while the turn
    // has not begun.
    void StartTurn(PlayerBase* seat) {
        // Likes for the others' last turns, then the turn.
        if (ReplayMaster* rm = ReplayMaster::instance; rm && Chance(2))
            for (const PreviousTurn& t : rm->replayQueue)
                if (t.player != seat->ID && Chance(2)) {
                    rm->WordLiked(seat->ID, t.player);
                    Count("like");
                }
        TurnMaster::instance->TurnStartScreenClick();
        Count("start");
    }

    void Main(PlayerBase* seat) {
        PlayerAreaMaster* pam = PlayerAreaMaster::instance;
        const std::vector<BaseCard*>& row = pam->handHolder->GetAllCards();
        // Fourteen equal draws: 0 to 11 are decisions and 12 and 13 wait a step. Submitting has
        // three of them, 5, 6 and 7, because laying a word falls through to it.
        switch (Below(14)) {
            case 0:
            case 1:
                if (BaseCard* c = Pick(seat->handMaster->hand)) Chance(2) ? seat->handMaster->Clicked(c) : seat->handMaster->DragClick(c);
                // Counted even when the hand was empty and nothing was clicked, so this tally
                // tells what was drawn, not what the rules let through. Most of the other kinds
                // are counted the same way.
                Count("hand card");
                break;
            case 2:
                if (BaseCard* c = Pick(row)) pam->Clicked(c);
                Count("card back");
                break;
            case 3:
                // Needs two cards to be a reordering. The target index runs from 0 to size - 1 and
                // may be the card's own place.
                if (row.size() > 1) pam->handHolder->MoveCardToIndex(row[static_cast<size_t>(Below(static_cast<int>(row.size())))], Below(static_cast<int>(row.size())));
                Count("order");
                break;
            case 4:
                // Any letter from A to Z will do, whether or not it makes a word; the submit that
                // may follow then also meets rows that are no word.
                if (BaseCard* c = Pick(row); c && !c->disableWild) {
                    c->SetWild(true);
                    c->SetWildLetter(std::string(1, static_cast<char>('A' + Below(26))));
                }
                Count("wild");
                break;
            case 5:
            case 6:
                // The genre word is tried first and the plain scripted word only when none could
                // be laid. Either way control falls into the submit, so a word just laid is put
                // forward at once, and a row that was already there is submitted as it stands.
                if (LayGenreWord(seat) || ScriptedPlayer().LayWord(seat)) Count("word laid");
                [[fallthrough]];
            case 7:
                pam->SubmitWord();
                Count("submit");
                break;
            case 8:
                if (BaseCard* c = Pick(PersistentCardManager::instance->persistentList)) PersistentCardManager::instance->Clicked(c);
                Count("classic");
                break;
            case 9:
                if (seat->inkManager) Chance(2) ? seat->inkManager->UseInk() : seat->inkManager->BuyInk();
                Count("ink used");
                break;
            case 10:
                if (seat->inkManager) seat->inkManager->UseRemover();
                Count("remover");
                break;
            case 11:
                // The comma keeps the count under the same condition as the call. One draw in
                // fourteen, taken one time in three, ends the turn here about once in 42
                // decisions, leaving most turns room to reach the later phases.
                if (Chance(3)) TurnMaster::instance->PlayerTurnEnd(), Count("end in main");
                break;
            default: table_.Step(1); break;
        }
    }

    // A two-letter word led by a card of a genre (the second card wild when it must be), so that
    // the word has choices to make.
    bool LayGenreWord(PlayerBase* seat) {
        // The two clicks below are meant to make the whole word, so cards already lying in the row
        // rule this out.
        if (!PlayerAreaMaster::instance->handHolder->GetAllCards().empty()) return false;
        // The cards carry capital letters while the dictionary is asked in lower case, hence the
        // copy. The cast to unsigned char is needed because tolower is undefined for negative
        // values. Without a dictionary nothing counts as a word.
        auto isWord = [](const std::string& w) {
            std::string lower = w;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return vm::DictMaster::instnace && vm::DictMaster::instnace->Contains(lower);
        };
        const std::vector<BaseCard*> hand = seat->handMaster->hand;
        for (BaseCard* g : hand) {
            if (g->theme == CardThemes::Basic) continue;
            for (BaseCard* o : hand) {
                if (o == g) continue;
                std::string letter = o->letter;
                // Starts with the second card's own letter and goes through A to Z only while the
                // pair is no word. With F leading and Q behind it, FQ fails and A is tried next,
                // so FA is taken if the dictionary has it.
                for (char l = 'A'; !isWord(g->letter + letter) && l <= 'Z'; ++l) letter = std::string(1, l);
                // The loop ends both on a word and after Z, so the pair is tested once more to
                // tell the two apart.
                if (!isWord(g->letter + letter)) continue;
                // The click order is the letter order: the genre card must go first to lead the
                // word.
                seat->handMaster->Clicked(g);
                seat->handMaster->Clicked(o);
                // The second card becomes wild only if the search had to replace its letter;
                // otherwise it is played as printed.
                if (letter != o->letter) {
                    o->SetWild(true);
                    o->SetWildLetter(letter);
                }
                return true;
            }
        }
        return false;
    }

    void Choices(PlayerBase* seat) {
        CardChoiceMaster* ch = CardChoiceMaster::instance();
        // Ten equal draws: half of them answer an open choice, two finish the choices, one submits
        // and one undoes. The last ends the turn one time in four, about once in 40 decisions.
        switch (Below(10)) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4: {
                // Filled once per live effect, so a card with two live effects is in the list
                // twice and is picked twice as often.
                std::vector<BaseCard*> open;
                for (const ScoringEffectPtr& e : ch->currentEffects)
                    if (ch->IsLive(*e)) open.push_back(e->card);
                if (BaseCard* c = Pick(open)) {
                    // Cleared first so that Answer sees an effect only if this very click started
                    // one. A leftover from an earlier click would otherwise be answered in its
                    // place.
                    ch->currentEffectExecuting.reset();
                    ch->Clicked(c);
                    // A card with several effects asks which one is meant, by index. This has to
                    // be settled before Answer, which reads the effect then being executed.
                    if (ch->multiScoringEffects && ch->multiScoringEffects->size() > 1)
                        ch->MultiCallBack(Below(static_cast<int>(ch->multiScoringEffects->size())));
                    Answer(seat, ch);
                }
                break;
            }
            case 5:
            case 6: ch->FinishChocies(), Count("finish"); break;
            case 7: PlayerAreaMaster::instance->SubmitWord(), Count("submit in choices"); break;
            case 8: PlayerAreaMaster::instance->Undo(), Count("undo"); break;
            default:
                if (Chance(4)) TurnMaster::instance->PlayerTurnEnd(), Count("end in choices");
                break;
        }
    }

    // What the overlay of the touched effect would be answered.
    void Answer(PlayerBase* seat, CardChoiceMaster* ch) {
        // A copy of the pointer: the effect's kind is read again after Confirm, whatever the
        // master has done with its own field by then. Null means the click started nothing that
        // needs an answer.
        ScoringEffectPtr e = ch->currentEffectExecuting;
        if (!e) return;
        // Cancelling is drawn before the kind is looked at, so one in five answers backs out
        // whatever the effect is.
        if (Chance(5)) {
            ch->Cancel();
            Count("choice cancelled");
            return;
        }
        // Tested before the kind, because an effect with an alternative is first answered with one
        // side or the other and not with a card.
        if (e->orEffect) {
            ch->OrConfirm(Chance(2));
            Count("either-or");
            return;
        }
        switch (e->Kind()) {
            case CardEffectEnum::Double:
            case CardEffectEnum::Uncover: {
                std::vector<BaseCard*> adj;
                // The lookup can give nothing at all, and single entries can be null, so both are
                // filtered out. If no neighbour is left, Confirm is not called, though the
                // decision is still counted.
                if (auto a = CardStatsCounter::instance->GetAdjcentCards(e->card))
                    for (BaseCard* c : *a)
                        if (c) adj.push_back(c);
                if (BaseCard* c = Pick(adj)) ch->Confirm(c);
                Count(e->Kind() == CardEffectEnum::Double ? "double" : "uncover");
                break;
            }
            case CardEffectEnum::Jail:
                if (BaseCard* c = Pick(DeckMaster::instance->displayedCards)) ch->JailConfirm(Chance(2), c);
                Count("jail");
                break;
            case CardEffectEnum::Trash: {
                // The candidates are the discards followed by the hand. The list is a copy, so
                // joining the two leaves the player's own piles as they are.
                std::vector<BaseCard*> other = seat->playerDeck->discardList;
                other.insert(other.end(), seat->handMaster->hand.begin(), seat->handMaster->hand.end());
                if (BaseCard* c = Pick(other)) ch->Confirm(c);
                Count("trash");
                break;
            }
            case CardEffectEnum::SacMoney:
            case CardEffectEnum::SacVic: ch->Confirm(), Count("sacrifice"); break;
            case CardEffectEnum::Romance: {
                table_.Step(2);  // a reshuffle first, when the deck is short
                // Read after the two steps above, since a reshuffle in them changes what the deck
                // holds.
                const auto& deck = seat->playerDeck->deckList;
                bool used = false;
                if (!deck.empty() && Chance(2)) {
                    // Draws among at most the first three cards: index 0 to 2 for a deck of ten, 0
                    // or 1 for a deck of two. An empty deck is ruled out by the condition, as
                    // Below(0) would still give 0.
                    ch->RomanceDiscard(deck[static_cast<size_t>(Below(std::min<int>(3, static_cast<int>(deck.size()))))]);
                    used = true;
                }
                // Confirmed in both cases, with the flag telling whether a card was discarded just
                // before.
                ch->RomaceConfirm(used);
                Count("romance");
                break;
            }
            default: break;
        }
    }

    void Buy(PlayerBase* seat) {
        DeckMaster* dm = DeckMaster::instance;
        // Eleven equal draws: three go for the offer row, and 9 and 10 end the turn, so a seat
        // makes about five or six draws here on average if nothing else ends the phase.
        switch (Below(11)) {
            case 0:
            case 1:
            case 2:
                if (BaseCard* c = Pick(dm->displayedCards)) {
                    // Leans towards dear cards the seat can pay for. With 5 coins and a first pick
                    // of cost 2, a row of 4, 6, 5 may move the pick to 4 and then to 5, but never
                    // to 6. A first pick above the seat's money stays as it is, so purchases the
                    // rules refuse are tried too.
                    for (BaseCard* o : dm->displayedCards)
                        if (o->cost <= seat->playerStats->currentMoney && o->cost > c->cost && Chance(2)) c = o;
                    Chance(2) ? dm->Clicked(c) : dm->DragClick(c);
                }
                Count("buy");
                break;
            case 3:
                // Looks through all players, the seat itself included, and may try several jailed
                // cards in one decision. The count goes up only for those really tried, so it
                // shows that a jail was occupied.
                for (PlayerBase* p : GameMaster::instance->allPlayers)
                    if (p->jailManager && p->jailManager->currentCard && Chance(2)) {
                        Chance(2) ? p->jailManager->Clicked(p->jailManager->currentCard)
                                  : p->jailManager->DragClick(p->jailManager->currentCard);
                        Count("buy from jail");
                    }
                break;
            case 4: dm->SweepPressed(), Count("sweep"); break;
            case 5:
                if (seat->inkManager) seat->inkManager->BuyInk();
                Count("ink bought");
                break;
            case 6:
                if (seat->inkManager) seat->inkManager->SellInk();
                Count("ink sold");
                break;
            case 7: seat->playerStats->BuyAdvert(), Count("advert"); break;
            case 8: PlayerAreaMaster::instance->SubmitWord(), Count("submit in buy"); break;
            default: TurnMaster::instance->PlayerTurnEnd(), Count("end"); break;
        }
    }

    HeadlessTable& table_;
    std::mt19937 rng_;
};

struct Upload {
    std::string save;  // Base64, as uploaded
    bool final = false;
};

// The callback writes through a reference to the caller's optional, which therefore has to outlive
// the table; the callers declare it before the table for that reason.
HeadlessTable::Options TableFrom(const SaveGame& start, std::optional<Upload>& upload) {
    HeadlessTable::Options o;
    o.computerSeats = AddComputerSeats;
    // A copy of its own for the table, so the same start can open the replay table afterwards
    // without traces of the first play.
    o.load = std::make_shared<SaveGame>(start);
    o.upload = [&upload](const SaveGame& g, bool final) {
        // The first upload is kept and later ones are ignored, so stepping the table further
        // cannot replace the result of the turn.
        if (!upload) upload = Upload{SaveGame::SaveToString(g), final};
    };
    return o;
}

// Describes a game that has not been dealt: rules, id and seats, but no game state. The table that
// opens it deals the cards.
SaveGame NewOnlineGame(const std::string& id, const std::vector<bool>& computer, bool hardcore = false,
                       bool highScore = false) {
    SaveGame g;
    g.internet = SaveInternet{true, id};
    SaveRules rules;
    // A round-limit game must not end on prestige, so its target is the largest int.
    rules.victoryCount = highScore ? INT_MAX : 45;
    rules.advertsDisabled = false;
    rules.literaryDisabled = false;
    rules.hardCore = hardcore;
    rules.highScore = highScore;
    g.rules = rules;
    for (size_t i = 0; i < computer.size(); ++i) {
        SavePlayer p;
        p.playerName = (computer[i] ? "Computer " : "Person ") + std::to_string(i);
        p.icon = static_cast<int>(i);
        p.ai = computer[i];
        g.players.push_back(p);
    }
    return g;
}

// The moves and the upload must come from the same table, since Replays holds one against the
// other.
struct Turn {
    vm::Json moves;
    Upload upload;
};

// One person's turn played at random on a table opened from `start`, as a device plays it.
std::optional<Turn> PlayTurn(const SaveGame& start, unsigned seed, std::map<std::string, int>& made) {
    std::optional<Upload> upload;
    HeadlessTable table(TableFrom(start, upload));
    if (!table.Started()) return std::nullopt;
    RandomPerson person(table, seed);
    // The limit turns a table that gets stuck into a failed turn instead of an endless loop. The
    // loop stops at the first upload, which ends the person's turn.
    for (int i = 0; i < 4000 && !upload; ++i) person.Act();
    // Added before the check for an upload, so the decisions of a turn that failed are in the
    // tally too.
    for (const auto& [k, n] : person.made) made[k] += n;
    if (!upload) return std::nullopt;
    return Turn{table.Rules().moves->Record(), *upload};
}

// The same turn replayed from its moves on a fresh table opened from `start`.
::testing::AssertionResult Replays(const SaveGame& start, const Turn& turn) {
    // Sets up the same table as PlayTurn, but drives it with the recorded moves and no random
    // choices. Any difference in the result must then come from the moves or from the table
    // itself.
    std::optional<Upload> upload;
    HeadlessTable table(TableFrom(start, upload));
    if (!table.Started()) return ::testing::AssertionFailure() << "the replay table did not start";
    // The form of the record is checked before its moves are read. Here and in Apply an empty
    // optional means success and a filled one carries the reason.
    if (auto why = MoveReplay::CheckRecord(turn.moves)) return ::testing::AssertionFailure() << *why;
    MoveReplay replay;
    int i = 0;
    for (const vm::Json& m : turn.moves["moves"]) {
        // Stops at the first refused move, because the moves after it would meet a table in
        // another state and their errors would mislead.
        if (auto why = replay.Apply(m)) return ::testing::AssertionFailure() << "move " << i << " " << m.dump() << ": " << *why;
        ++i;
    }
    // The upload need not come with the last move, so the table is stepped until it does, within a
    // limit that keeps a hanging replay from blocking the test.
    for (int s = 0; s < 20000 && !upload; ++s) table.Step(1);
    if (!upload) return ::testing::AssertionFailure() << "the replayed turn was never uploaded";
    if (upload->final != turn.upload.final) return ::testing::AssertionFailure() << "final differs";
    // Compares the encoded text, so a difference in any saved field counts, not just one in the
    // scores.
    if (upload->save != turn.upload.save) return ::testing::AssertionFailure() << "the replayed save differs";
    return ::testing::AssertionSuccess();
}

}  // namespace

// Seeded games of people and computer seats played turn by turn as online devices play them
// (each person's turn on a table opened from the last upload): every turn's moves, replayed on
// the save it started from, give the very bytes the device uploaded.
TEST(MoveReplay, EveryTurnOfRandomGamesReplaysToTheSameSave) {
    const std::vector<std::vector<bool>> mixes = {
        {false, false}, {false, true, false}, {true, false, true, false, true}, {false, false, false, false, false}};
    std::map<std::string, int> made;
    // These names must match the strings given to Count letter for letter. A name that no decision
    // counts stays at zero, which makes the test run all 36 seeds and then fail at the end.
    const char* kinds[] = {"start", "like", "hand card", "order", "wild", "submit", "classic", "ink used", "remover",
                           "undo", "finish", "either-or", "double", "uncover", "jail", "trash", "sacrifice", "buy",
                           "buy from jail", "sweep", "ink bought", "ink sold", "advert", "end"};
    auto missing = [&] {
        for (const char* kind : kinds)
            if (made[kind] == 0) return true;
        return false;
    };
    int turns = 0, over = 0;
    // Twelve games of each mix, and more while a rare decision (a sacrifice, say: it needs the
    // card, the word and the choice) has not come up yet.
    for (unsigned seed = 1; seed <= 12 || (seed <= 36 && missing()); ++seed)
        for (size_t mix = 0; mix < mixes.size(); ++mix) {
            // The cards are dealt from the id, so it holds both mix and seed to give each game a
            // deal of its own.
            const std::string id = "game" + std::to_string(mix) + "-" + std::to_string(seed);
            // Some games under the hardcore rule, some of them round-limit games.
            SaveGame start = NewOnlineGame(id, mixes[mix], seed % 2 == 1, seed % 4 == 3);
            for (int t = 0; t < 90; ++t) {
                // With t below 90, no two turns of one mix share a seed: game 1 uses 1000 to 1089,
                // game 2 starts at 2000.
                std::optional<Turn> turn = PlayTurn(start, seed * 1000 + static_cast<unsigned>(t), made);
                ASSERT_TRUE(turn) << id << " turn " << t << " was never uploaded";
                // Has to run before start is replaced below, as the moves only fit the save they
                // were played from.
                ASSERT_TRUE(Replays(start, *turn)) << id << " turn " << t << ", moves " << turn->moves.dump();
                ++turns;
                std::optional<SaveGame> next = SaveGame::StringToSave(turn->upload.save);
                ASSERT_TRUE(next);
                start = *next;
                // A finished game is played on until an upload is marked final or turn 80 has
                // passed, so the turns the remaining devices upload after the end are replayed as
                // well.
                if (turn->upload.final || (start.saveGM && start.saveGM->gameOver && t > 80)) break;
                // Counts turns, not games: one finished game can add several, and the turn that
                // leaves the loop adds none.
                if (start.saveGM && start.saveGM->gameOver) ++over;
            }
        }
    std::string tally;
    for (const auto& [k, n] : made) tally += k + " " + std::to_string(n) + ", ";
    std::printf("%d turns, %d at the end of a game; %s\n", turns, over, tally.c_str());
    EXPECT_GT(turns, 100);
    EXPECT_GT(over, 0) << "no game reached its end";
    // Every kind of decision came up.
    for (const char* kind : kinds) EXPECT_GT(made[kind], 0) << kind;
}

// Two tables opened from the same new online game deal the same hands and offer row; another
// game deals differently.
TEST(MoveReplay, ANewOnlineGameIsDealtFromTheGameItself) {
    // Gives the hands in seat order, then the offer row, then the rest of the deck, together with
    // the seed. As the order is kept, equal lists mean the same shuffle and not just the same
    // cards.
    auto deal = [](const std::string& id) {
        std::optional<Upload> upload;
        HeadlessTable::Options o = TableFrom(NewOnlineGame(id, {false, true, false}), upload);
        HeadlessTable table(o);
        EXPECT_TRUE(table.Started());
        TurnMaster::instance->TurnStartScreenClick();
        // The click can set off work that takes further steps, so the table is brought to rest
        // before its cards are read.
        MoveReplay::WaitIdle();
        std::vector<std::string> cards;
        for (PlayerBase* p : GameMaster::instance->allPlayers)
            for (const BaseCard* c : p->handMaster->hand) cards.push_back(c->ID);
        for (const BaseCard* c : DeckMaster::instance->displayedCards) cards.push_back(c->ID);
        for (const std::string& id : DeckMaster::instance->deckCards) cards.push_back(id);
        return std::make_pair(cards, Game_Single::seed);
    };
    const auto a = deal("Xy12AbCd34");
    const auto b = deal("Xy12AbCd34");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.second, GameMaster::SeedOf("Xy12AbCd34"));
    EXPECT_NE(a.first, deal("Qz98ZyXw76").first);
}

// ---- the server's turn checker ----

namespace {

// Builds the server's game object with one filled slot per flag; the first seat is the creator
// unless a computer has it.
vm::Json GameObject(const std::string& id, const std::vector<bool>& computer) {
    vm::Json slots = vm::Json::array();
    for (size_t i = 0; i < computer.size(); ++i)
        slots.push_back({{"type", computer[i] ? "ai" : (i == 0 ? "creator" : "open")},
                         {"filled", true},
                         {"player",
                          {{"user",
                            {{"displayName", (computer[i] ? "Computer " : "Person ") + std::to_string(i)},
                             {"avatar", static_cast<int>(i)}}}}}});
    // A slot nobody took. Four flags are expected to give four seats, so this one must not turn
    // into a player.
    slots.push_back({{"type", "open"}, {"filled", false}});
    return {{"objectId", id},
            {"config",
             {{"slots", slots},
              {"fameCards",
               {{"Vicious Triangle", 30}, {"The Chinatown Connection", 0}, {"Dead Planet", 1}, {"Lady of the West", 0}}}}}};
}

// Keeps the honest parts of one uploaded turn separately, so a test can swap a single part and
// leave the others valid.
struct Request {
    vm::Json game;
    std::optional<std::string> last;  // none: the first turn
    vm::Json moves;
    std::string save;
    int seat = 0;
    bool final = false;
    vm::Json Json() const {
        // A missing last save is sent as null, which marks the first turn, where the checker has
        // to deal from the game object.
        return {{"id", 1}, {"game", game}, {"last", last ? vm::Json(*last) : vm::Json()}, {"moves", moves},
                {"save", save}, {"seat", seat}, {"final", final}};
    }
};

// A game played turn by turn by random people: one request per person's turn, as the server gets it.
std::vector<Request> PlayedTurns(const std::string& id, const std::vector<bool>& computer, int turns, unsigned seed) {
    std::vector<Request> out;
    const vm::Json game = GameObject(id, computer);
    // The first turn starts from the save the checker itself derives from the game object, so
    // player and checker begin with the same deal.
    std::optional<SaveGame> start = TurnCheck::StartingSave(game);
    std::optional<std::string> last;
    std::map<std::string, int> made;
    for (int t = 0; t < turns && start; ++t) {
        // The uploader: the seat at the pointer, past the computer seats that play first on its
        // device.
        int seat = start->saveGM ? start->saveGM->playerTurn : 0;
        // With seats person, computer, person and the pointer at 1, this gives seat 2. The count
        // of at most one round keeps it from looping for ever if all seats are computers.
        for (size_t k = 0; k < start->players.size() && start->players[static_cast<size_t>(seat)].ai; ++k)
            seat = (seat + 1) % static_cast<int>(start->players.size());
        std::optional<Upload> upload;
        vm::Json moves;
        {
            // The block closes this table before the next turn opens another. The moves belong to
            // the table, so they are copied out inside it.
            HeadlessTable table(TableFrom(*start, upload));
            if (!table.Started()) break;
            RandomPerson person(table, seed + static_cast<unsigned>(t));
            for (int i = 0; i < 4000 && !upload; ++i) person.Act();
            moves = table.Rules().moves->Record();
        }
        if (!upload) break;
        // last still holds the save before this turn here; it moves on just below. Swapping the
        // two would send each turn with its own result as its starting point.
        out.push_back({game, last, moves, upload->save, seat, upload->final});
        last = upload->save;
        start = SaveGame::StringToSave(upload->save);
        if (upload->final) break;
    }
    return out;
}

// Decodes, edits and encodes again, so a forged save is well formed and differs only in the edited
// field. The text given must be one that StringToSave can decode.
std::string Edited(const std::string& save, const std::function<void(SaveGame&)>& edit) {
    SaveGame g = *SaveGame::StringToSave(save);
    edit(g);
    return SaveGame::SaveToString(g);
}

}  // namespace

// Honest turns of people and computer seats, from the first (dealt from the game object) to the
// end of the game, are accepted, and the answer names the seat that plays next.
// "Family-friendly words" holds people's words to the blocklist in the games of this device, and
// not online, where the server replays every device's turns with the same words.
TEST(MoveReplay, FamilyFriendlyWordsKeepToLocalGames) {
    OwnDataFolder own;  // a device that never switched it off
    std::optional<Upload> upload;
    HeadlessTable online(TableFrom(NewOnlineGame("Ff12AbCd34", {false, false}), upload));
    ASSERT_TRUE(online.Started());
    // Has to be asked before the local table opens: the same instance is asked again below and
    // then answers under the rules of the local game.
    EXPECT_TRUE(vm::DictMaster::instnace->Takes("butt"));
    HeadlessTable::Options o;
    o.computerSeats = AddComputerSeats;
    HeadlessTable local(o);
    ASSERT_TRUE(local.Started());
    EXPECT_FALSE(vm::DictMaster::instnace->Takes("butt"));
    EXPECT_TRUE(vm::DictMaster::instnace->Takes("cat"));
}

// Each turn is checked as a request of its own, and the answer is held against the save that was
// uploaded. The limit of 400 turns must be enough for each game to finish, as the last check
// demands.
TEST(TurnCheck, EveryHonestTurnIsAccepted) {
    for (const auto& [id, mix] : std::vector<std::pair<std::string, std::vector<bool>>>{
             {"honest1", {false, true, false}}, {"honest2", {true, false, true, false, true}}, {"honest3", {false, false}}}) {
        const std::vector<Request> turns = PlayedTurns(id, mix, 400, 7);
        ASSERT_GT(turns.size(), 10u);
        for (size_t t = 0; t < turns.size(); ++t) {
            const vm::Json answer = TurnCheck::Check(turns[t].Json(), AddComputerSeats);
            ASSERT_EQ(answer["ok"], true) << id << " turn " << t << ": " << answer.dump() << "\nmoves "
                                          << turns[t].moves.dump();
            const SaveGame next = *SaveGame::StringToSave(turns[t].save);
            EXPECT_EQ(answer["next"], next.saveGM->playerTurn);
            // The result comes with every upload of a finished game, and only then: each seat's
            // prestige as saved, the winners among those with the most.
            ASSERT_EQ(answer.contains("result"), next.saveGM->gameOver) << id << " turn " << t;
            if (next.saveGM->gameOver) {
                const vm::Json& seats = answer["result"]["seats"];
                ASSERT_EQ(seats.size(), next.players.size());
                // Starts below any possible prestige, so the first seat sets the maximum even if
                // its value is zero or negative.
                int top = INT_MIN, winners = 0;
                for (const SavePlayer& p : next.players) top = std::max(top, p.stats->victory);
                for (size_t i = 0; i < seats.size(); ++i) {
                    EXPECT_EQ(seats[i]["name"], *next.players[i].playerName);
                    EXPECT_EQ(seats[i]["prestige"], next.players[i].stats->victory);
                    // A winner must have the top prestige, but a seat with the top prestige need
                    // not be a winner, which leaves room for a tie to be broken.
                    if (seats[i]["winner"] == true) {
                        ++winners;
                        EXPECT_EQ(next.players[i].stats->victory, top) << id;
                    }
                }
                EXPECT_GE(winners, 1) << id;
            }
            // The next request's seat has already skipped the computers, so this also shows that
            // the saved pointer rests on a person once a turn is uploaded. After the end of the
            // game the order no longer matters.
            if (t + 1 < turns.size() && !next.saveGM->gameOver) {
                EXPECT_EQ(answer["next"], turns[t + 1].seat);
            }
        }
        EXPECT_TRUE(SaveGame::StringToSave(turns.back().save)->saveGM->gameOver)
            << id << " did not reach its end in " << turns.size() << " turns";
    }
}

// What a modified client might upload is refused with its code, and the player's message.
TEST(TurnCheck, ForgedUploadsAreRefused) {
    const std::vector<Request> turns = PlayedTurns("forged", {false, true, false, false}, 12, 3);
    // The cases below use turns 5, 6 and 7, so at least eight must have been played.
    ASSERT_GE(turns.size(), 8u);
    const Request& turn = turns[6];
    // Changes the save alone; moves, seat and starting save stay honest, so a refusal can only
    // come from the edit.
    auto edit = [&](std::function<void(SaveGame&)> f) {
        Request r = turn;
        r.save = Edited(turn.save, f);
        return r;
    };
    struct Case {
        const char* what;
        Request request;
        const char* code;
    };
    Request first = turns[0];
    Request another = turn;
    // Two seats further round a table of four is always a different seat: 0 becomes 2 and 3
    // becomes 1.
    another.seat = (turn.seat + 2) % 4;
    Request old = turns[7];
    // The save is a genuine one of this game, but from two turns earlier, so only its place in the
    // sequence is wrong.
    old.save = turns[5].save;
    Request redealt = first;
    redealt.save = PlayedTurns("other", {false, true, false, false}, 1, 3)[0].save;
    // The other game's deal is given this game's id, so the check of the id passes and the refusal
    // has to come from the cards.
    redealt.save = Edited(redealt.save, [](SaveGame& g) { g.internet->gameID = "forged"; });
    Request wrongMoves = turn;
    wrongMoves.moves = turns[5].moves;
    Request noEnd = turn;
    // A record with a valid form that stops after the start, so the moves run out before the turn
    // does.
    noEnd.moves["moves"] = vm::Json::array({vm::Json{{"m", "start"}}});
    Request bogus = turn;
    // Placed after the first move, so the replay begins normally and is refused partway. It aims
    // at index 9 of the hand.
    bogus.moves["moves"].insert(bogus.moves["moves"].begin() + 1, vm::Json{{"m", "click"}, {"at", "hand"}, {"card", {"hand", 9}}});
    Request version = turn;
    version.moves["v"] = 2;
    const std::vector<Case> cases = {
        {"more prestige", edit([](SaveGame& g) { g.players[0].stats->victory += 5; }), "save-differs"},
        {"more coins", edit([](SaveGame& g) { g.players[1].stats->money += 3; }), "save-differs"},
        {"a swapped card", edit([](SaveGame& g) { g.players[0].cards[0].ID = "Adventure12"; }), "save-differs"},
        {"an invented card", edit([](SaveGame& g) { g.players[0].cards.push_back({"Horror30", 0, SaveCardPositions::Deck, false}); }), "save-differs"},
        {"another person's turn", another, "not-your-turn"},
        {"the turn kept by the uploader", edit([&](SaveGame& g) { g.saveGM->playerTurn = turn.seat; }), "save-differs"},
        {"the next person skipped", edit([](SaveGame& g) { g.saveGM->playerTurn = (g.saveGM->playerTurn + 1) % 4; }), "save-differs"},
        {"the turn past the seats", edit([](SaveGame& g) { g.saveGM->playerTurn = 4; }), "save-differs"},
        {"the seats reordered", edit([](SaveGame& g) { std::swap(g.players[0], g.players[2]); }), "save-differs"},
        {"a person flagged as a computer", edit([](SaveGame& g) { g.players[3].ai = true; }), "save-differs"},
        {"a null game id", edit([](SaveGame& g) { g.internet->gameID.reset(); }), "wrong-game"},
        {"an empty game id", edit([](SaveGame& g) { g.internet->gameID = ""; }), "wrong-game"},
        {"an old turn again", old, "save-differs"},
        {"the first turn dealt again", redealt, "save-differs"},
        {"moves of another turn", wrongMoves, "save-differs"},
        {"moves that do not end the turn", noEnd, "turn-unfinished"},
        {"a move the table cannot make", bogus, "move-refused"},
        {"moves of another version", version, "bad-moves"},
    };
    for (const Case& c : cases) {
        const vm::Json answer = TurnCheck::Check(c.request.Json(), AddComputerSeats);
        EXPECT_EQ(answer["ok"], false) << c.what;
        EXPECT_EQ(answer["code"], c.code) << c.what << ": " << answer.dump();
        EXPECT_EQ(answer["message"], "This turn does not follow from the last one.") << c.what;
        // The player's message is the same for all the cases, so the detail is what tells them
        // apart and must not be empty.
        EXPECT_FALSE(answer.value("detail", std::string()).empty()) << c.what;
    }
    // The honest upload itself still passes.
    EXPECT_EQ(TurnCheck::Check(turn.Json(), AddComputerSeats)["ok"], true);
}

// ---- a person's seat played with a computer's decisions ----

// People played by each difficulty's computer decisions (ComputerPerson) beside computer seats,
// turn by turn as devices play them: every turn the checker accepts, its moves replay to the
// very bytes uploaded, and the decisions reach the choices, ink and buying, not only the word.
TEST(ComputerPerson, EveryTurnReplaysAndIsAcceptedAtEachDifficulty) {
    for (vm::AIDiff diff : {vm::AIDiff::Easy, vm::AIDiff::Med, vm::AIDiff::Hard}) {
        // Counted afresh for each difficulty, so a strong one cannot make up for a weak one in the
        // checks at the end.
        int turns = 0, words = 0, choices = 0, ink = 0, purchases = 0, ended = 0;
        std::map<std::string, int> moves;
        for (unsigned seed = 1; seed <= 3; ++seed) {
            const std::string id = "person" + std::to_string(static_cast<int>(diff)) + "-" + std::to_string(seed);
            // Game 2 has its computer in the last seat, the other two have it between the people.
            const std::vector<bool> mix = seed == 2 ? std::vector<bool>{false, false, true} : std::vector<bool>{false, true, false};
            const vm::Json game = GameObject(id, mix);
            std::optional<SaveGame> start = TurnCheck::StartingSave(game);
            ASSERT_TRUE(start);
            std::optional<std::string> last;
            for (int t = 0; t < 200 && start; ++t) {
                int seat = start->saveGM ? start->saveGM->playerTurn : 0;
                for (size_t k = 0; k < start->players.size() && start->players[static_cast<size_t>(seat)].ai; ++k)
                    seat = (seat + 1) % static_cast<int>(start->players.size());
                std::optional<Upload> upload;
                Turn turn;
                {
                    HeadlessTable table(TableFrom(*start, upload));
                    ASSERT_TRUE(table.Started());
                    // The first number stays the same for a seat throughout a game, while the
                    // second changes every turn: game 2, seat 1, turn 5 gives 15 and 2005.
                    ComputerPerson person(table, diff, seed * 7 + static_cast<unsigned>(seat), seed * 1000 + static_cast<unsigned>(t));
                    person.PlayTurn();
                    // PlayTurn can return before the turn has been uploaded, so the table is
                    // stepped until the upload comes.
                    for (int s = 0; s < 20000 && !upload; ++s) table.Step(1);
                    ASSERT_TRUE(upload) << id << " turn " << t << " was never uploaded";
                    turn = Turn{table.Rules().moves->Record(), *upload};
                    words += !person.lastWord.empty();
                    choices += person.choicesMade;
                    ink += person.inkUsed;
                    purchases += person.purchases;
                }
                ASSERT_TRUE(Replays(*start, turn)) << id << " turn " << t << ", moves " << turn.moves.dump();
                // Tallied by move and place, so a click in the hand is kept as "click@hand"; a
                // move without a place is listed by its name alone.
                for (const vm::Json& m : turn.moves["moves"]) ++moves[m["m"].get<std::string>() + (m.contains("at") ? "@" + m["at"].get<std::string>() : "")];
                // last is still the save before this turn, and stays empty for the first one; it
                // is moved on only after the check.
                const Request request{game, last, turn.moves, upload->save, seat, upload->final};
                const vm::Json answer = TurnCheck::Check(request.Json(), AddComputerSeats);
                ASSERT_EQ(answer["ok"], true) << id << " turn " << t << ": " << answer.dump();
                ++turns;
                last = upload->save;
                start = SaveGame::StringToSave(upload->save);
                ASSERT_TRUE(start);
                if (start->saveGM && start->saveGM->gameOver) {
                    ++ended;
                    break;
                }
            }
        }
        std::string tally;
        for (const auto& [k, n] : moves) tally += k + " " + std::to_string(n) + ", ";
        std::printf("difficulty %d: %d turns, %d words, %d choices, %d ink drawn, %d cards bought, %d games ended; moves %s\n",
                    static_cast<int>(diff), turns, words, choices, ink, purchases, ended, tally.c_str());
        // One end for each of the three seeds, so the limit of 200 turns has to be enough for
        // every game.
        EXPECT_EQ(ended, 3) << "every game reaches its end";
        // Whole-number arithmetic: 41 turns give a bound of 30, so at least 31 of them must have
        // played a word.
        EXPECT_GT(words, turns * 3 / 4) << "nearly every turn plays a word";
        EXPECT_GT(choices, 0) << "the cards' choices are answered";
        EXPECT_GT(purchases, turns / 2);
        // An Easy seat may go without drawing ink, so its count is printed but not checked.
        if (diff != vm::AIDiff::Easy) {
            EXPECT_GT(ink, 0) << "a Med or Hard seat draws with ink";
        }
    }
}
