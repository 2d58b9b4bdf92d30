// A saved game rebuilds the same table: round trips of the stream through a new table for games at
// various points, resuming after every turn until a game ends, quitting in the middle of a turn,
// and the local file's life (written after turns, gone at the end, never by the tutorial).
#include "ResumeFixture.h"

#include <algorithm>
#include <filesystem>

#include "ai/AIBuying.h"
#include "ai/AIDeck.h"
#include "ai/PlayerAI.h"
#include "cards/BaseCard.h"
#include "cards/DeckMaster.h"
#include "cards/HandMaster.h"
#include "cards/JailCardManager.h"
#include "cards/PersistentCardManager.h"
#include "cards/PlayerDeck.h"
#include "game/Game_Rules.h"
#include "game/InkManager.h"
#include "game/LiteraryMaster.h"
#include "game/LoadMaster.h"
#include "game/LogMaster.h"
#include "game/PlayerStats.h"
#include "platform/Button.h"
#include "platform/Files.h"
#include "platform/Label.h"
#include "cards/HandHolder.h"
#include "words/DictMaster.h"

namespace {

// Compares a live table with the one rebuilt from its save, both as bytes and as plain values.
// View copies what the table's objects hold into a TableView, because those objects are gone once
// Resume has unloaded the scene. ExpectRoundTrip takes view and bytes, resumes, and compares both
// again. The tests differ in how they reach the state to be saved: by playing turns, by planting
// values in the live table, or by leaving a turn half played. Seat and card pointers must be
// fetched again from the new table after a resume.
std::vector<std::string> IDs(const std::vector<BaseCard*>& cards) {
    std::vector<std::string> out;
    for (const BaseCard* c : cards) out.push_back(c->ID);
    return out;
}

// What a player sees of one seat, read from the live table rather than from a record.
struct SeatView {
    int id;
    std::string name;
    bool ai;
    // Kept in pile order, so a save that brings back the right cards in another order fails the
    // comparison.
    std::vector<std::string> deck, discard, hand, classics;
    std::string jailed;
    int prestige, money, adverts, ink, remover;
    // The text of the draw pile's label, which shows whether the display was refreshed as well as
    // the pile. It stays empty for computer seats.
    std::string deckCount;
    bool operator==(const SeatView&) const = default;
};

// Holds copies and no pointers into the table, so a view taken before Resume can still be compared
// after it. The defaulted comparison takes in new fields by itself, but View has to fill them.
struct TableView {
    std::vector<SeatView> seats;
    std::vector<std::string> offerRow, supply, swept, log;
    int turn, round;
    bool victory, gameOver;
    int literaryHolder, literaryLevel;
    bool operator==(const TableView&) const = default;
};

// Reads through the static instances, so a table must be open when it is called.
TableView View() {
    TableView v;
    GameMaster* gm = GameMaster::instance;
    for (PlayerBase* p : gm->allPlayers) {
        // The values are matched to the fields by position: three known ones, five empty card
        // fields, five zero counts and the empty label text. A field added to SeatView needs its
        // place here too.
        SeatView s{p->ID, p->playerName, p->ai, {}, {}, {}, {}, {}, 0, 0, 0, 0, 0, {}};
        // Computer seats keep their cards in aiDeck and their ink counts on themselves, while
        // people use playerDeck, handMaster and inkManager.
        if (auto* a = dynamic_cast<PlayerAI*>(p)) {
            s.deck = IDs(a->aiDeck->deckList);
            s.discard = IDs(a->aiDeck->discardList);
            s.hand = IDs(a->aiDeck->hand);
            s.ink = a->inkCount;
            s.remover = a->removerCount;
        } else {
            s.deck = IDs(p->playerDeck->deckList);
            s.discard = IDs(p->playerDeck->discardList);
            s.hand = IDs(p->handMaster->hand);
            // A person may have no ink manager yet, which counts as zero. A seat without one
            // therefore equals a seat whose manager holds nothing.
            s.ink = p->inkManager ? p->inkManager->inkCount : 0;
            s.remover = p->inkManager ? p->inkManager->inkRemoverCount : 0;
            s.deckCount = p->playerDeck->deckCountText->text;
        }
        // The classics of the whole table share one list, so each seat picks out its own by owner,
        // in list order.
        for (BaseCard* c : PersistentCardManager::instance->persistentList)
            if (c->owner == p) s.classics.push_back(c->ID);
        if (p->jailManager && p->jailManager->currentCard) s.jailed = p->jailManager->currentCard->ID;
        s.prestige = p->playerStats->victoryPoints;
        s.money = p->playerStats->currentMoney;
        s.adverts = p->playerStats->advertBought;
        v.seats.push_back(s);
    }
    DeckMaster* dm = DeckMaster::instance;
    v.offerRow = IDs(dm->displayedCards);
    v.supply = dm->deckCards;
    v.swept = dm->sweptCards;
    v.log = LogMaster::instance->logList;
    v.turn = TurnMaster::instance->playersTurn;
    v.round = gm->turnCount;
    v.victory = gm->victory;
    v.gameOver = gm->gameOver;
    v.literaryHolder = LiteraryMaster::instance->id;
    v.literaryLevel = LiteraryMaster::instance->pos;
    return v;
}

class RoundTrip : public ResumeTest {
protected:
    // Plays turns until `turns` saves were written (computer seats play, people end at once).
    void PlayTurns(int turns) {
        // Ends early when the game is over, so a test that needs a running game has to check
        // gameOver afterwards.
        for (int i = 0; i < turns && !table->gameMaster->gameOver; ++i) PlayOneTurn();
    }

    // The stream through a new table gives the same stream, and the new table shows the same game.
    void ExpectRoundTrip() {
        // Both must be taken first, because Resume unloads the table they are read from.
        const TableView before = View();
        const std::vector<uint8_t> bytes = Bytes();
        Resume(bytes);
        // Equal bytes alone could hide a value that is stored and written back without reaching
        // the table; the view comparison covers that.
        EXPECT_EQ(Bytes(), bytes);
        const TableView after = View();
        EXPECT_EQ(after.seats, before.seats);
        EXPECT_EQ(after.offerRow, before.offerRow);
        EXPECT_EQ(after.supply, before.supply);
        EXPECT_EQ(after.swept, before.swept);
        EXPECT_EQ(after.log, before.log);
        // Repeats the checks above for the sake of the fields without a line of their own: turn,
        // round, victory, gameOver and the literary holder and level.
        EXPECT_TRUE(after == before);
    }

    // at() throws when the row is shorter than the index asks for.
    BaseCard* OfferCard(size_t i) { return DeckMaster::instance->displayedCards.at(i); }

    // A card out of the seat's discard pile (or draw pile) into play as a timeless classic.
    void MakeClassic(PlayerBase* p) {
        PlayerDeck* deck = p->playerDeck.get();
        // The draw pile is preferred and the discard pile is the fallback. The check below keeps
        // back() from being called on an empty list.
        const bool fromDeck = !deck->deckList.empty();
        ASSERT_TRUE(fromDeck || !deck->discardList.empty());
        BaseCard* c = fromDeck ? deck->deckList.back() : deck->discardList.back();
        if (fromDeck)
            deck->RemoveCardFromDeck(c);
        else
            deck->RemoveCardFromDiscard(c);
        // The card has left its pile by now, so it is not in a pile and in play at once.
        PersistentCardManager::instance->AddPersistentCard(c);
    }
};

TEST_F(RoundTrip, AFreshGameOfTwoPeople) {
    NewGame({"human", "human"}, 11);
    ExpectRoundTrip();
    // The resumed table goes on with the seat whose turn it was, drawing the cards that were to come.
    PlayerBase* next = table->turnMaster->GetPlayerTurn();
    // Cards are drawn from the front of deckList, so its first five IDs foretell the hand. The
    // pile must hold at least five, or resize would pad the list with empty names.
    std::vector<std::string> firstFive = IDs(next->playerDeck->deckList);
    firstFive.resize(5);
    Release();
    ASSERT_TRUE(table->turnMaster->turnStartPanel->activeInHierarchy());
    table->turnMaster->turnStartButton->Click();
    EXPECT_EQ(IDs(next->handMaster->hand), firstFive);
}

TEST_F(RoundTrip, MidGameWithJailClassicsInkAdvertsAwardHardcoreAndSweptCards) {
    // A high target keeps the six turns below from ending the game.
    Game_Rules::Victory_Count = 200;
    NewGame({"human", "hard", "human", "med"}, 23);
    Game_Rules::AdvertsDisabled = false;
    Game_Rules::LiteraryDisabled = false;
    Game_Rules::HardcoreEnabled = true;
    // Six turns at a table of four are one full round and half of the next, so the save falls in
    // the middle of a round.
    PlayTurns(6);
    ASSERT_FALSE(table->gameMaster->gameOver);
    std::vector<PlayerBase*> people, computers;
    for (PlayerBase* p : table->gameMaster->allPlayers) (p->ai ? computers : people).push_back(p);
    ASSERT_EQ(people.size(), 2u);
    ASSERT_EQ(computers.size(), 2u);

    // One person and one computer seat get a jailed card, since the two kinds keep their other
    // cards in different places.
    people[0]->jailManager->AddCard(OfferCard(2));
    computers[0]->jailManager->AddCard(OfferCard(4));
    // people[0] gets two classics with other seats' cards between them, so owner and order both
    // have to survive in the shared list.
    MakeClassic(people[0]);
    MakeClassic(people[1]);
    MakeClassic(computers[1]);
    MakeClassic(people[0]);
    InkManager::Attach(people[1])->inkCount = 3;
    people[1]->inkManager->inkRemoverCount = 2;
    // A computer seat has its counts on PlayerAI itself, so it is set there and not through an
    // InkManager.
    dynamic_cast<PlayerAI*>(computers[0])->inkCount = 4;
    dynamic_cast<PlayerAI*>(computers[0])->removerCount = 1;
    people[0]->playerStats->advertBought = 2;
    people[0]->playerStats->victoryPoints += 9;
    auto* lowered = dynamic_cast<PlayerAI*>(computers[1]);
    lowered->prestiegeNumber = 17;
    lowered->buyer->singleDeck = true;
    LiteraryMaster::instance->id = people[1]->ID;
    LiteraryMaster::instance->pos = 2;
    vm::DictMaster::instnace->hardcoreWords = {"vellum", "ink"};
    // Comes after the jailing, which picks its cards from the offer row by index.
    DeckMaster::instance->SweepDisplayed();
    ASSERT_FALSE(DeckMaster::instance->sweptCards.empty());

    ExpectRoundTrip();
    EXPECT_TRUE(Game_Rules::HardcoreEnabled);
    EXPECT_FALSE(Game_Rules::AdvertsDisabled);
    EXPECT_EQ(vm::DictMaster::instnace->hardcoreWords, (std::vector<std::string>{"vellum", "ink"}));
    // Jailed cards sit in their jails and are no longer among their seats' own cards.
    // The resumed table has seats of its own: look them up again.
    people.clear();
    computers.clear();
    for (PlayerBase* p : table->gameMaster->allPlayers) (p->ai ? computers : people).push_back(p);
    ASSERT_EQ(people.size(), 2u);
    ASSERT_EQ(computers.size(), 2u);
    for (PlayerBase* p : {people[0], computers[0]}) {
        BaseCard* jailed = p->jailManager->currentCard;
        ASSERT_NE(jailed, nullptr);
        EXPECT_EQ(jailed->owner, p);
        EXPECT_TRUE(p->jailManager->handHolder->Contains(jailed));
        EXPECT_EQ(std::count(p->playerDeck->allCards.begin(), p->playerDeck->allCards.end(), jailed), 0);
    }
    // One for each MakeClassic call above.
    EXPECT_EQ(PersistentCardManager::instance->persistentList.size(), 4u);
    for (BaseCard* c : PersistentCardManager::instance->persistentList) EXPECT_TRUE(c->persistantActive);

    // The resumed game goes on and saves again.
    PlayTurns(3);
    // This second trip starts from a table that was itself loaded and then played on.
    ExpectRoundTrip();
}

TEST_F(RoundTrip, ComputerSeatsKeepTheirPrestigeNumbersAndBuyingPolicy) {
    NewGame({"human", "easy", "hard"}, 5);
    PlayTurns(4);
    // SeatView has neither of these two values, so they are collected separately here.
    std::vector<std::pair<int, bool>> before;
    for (PlayerBase* p : table->gameMaster->allPlayers)
        if (auto* a = dynamic_cast<PlayerAI*>(p)) {
            // The values follow from the ID, so the seats differ: Seats hands out 6 and 7, which
            // gives 15 with singleDeck true and 16 with it false. Swapped or default values would
            // show.
            a->prestiegeNumber = 9 + a->ID;
            a->buyer->singleDeck = a->ID % 2 == 0;
            before.push_back({a->prestiegeNumber, a->buyer->singleDeck});
        }
    ExpectRoundTrip();
    std::vector<std::pair<int, bool>> after;
    for (PlayerBase* p : table->gameMaster->allPlayers)
        if (auto* a = dynamic_cast<PlayerAI*>(p)) after.push_back({a->prestiegeNumber, a->buyer->singleDeck});
    EXPECT_EQ(after, before);
}

// A person and two computer seats; after every turn the game is left and resumed on a new table.
TEST_F(RoundTrip, ResumingAfterEveryTurnPlaysTheGameToItsEnd) {
    // A low target lets the game finish well within the limit of 300 turns.
    Game_Rules::Victory_Count = 30;
    NewGame({"human", "hard", "med"}, 77);
    int turns = 0;
    while (!table->gameMaster->gameOver) {
        ASSERT_LT(turns, 300) << "the game does not end";
        PlayOneTurn();
        ++turns;
        // The turn that ends the game leaves no file, so the checks below must be skipped for it.
        if (table->gameMaster->gameOver) break;
        auto bytes = vm::Files::ReadBytes(SaveGame::kSavePath);
        ASSERT_TRUE(bytes.has_value()) << "no save after turn " << turns;
        ASSERT_EQ(*bytes, Bytes()) << "the file holds the table's state after turn " << turns;
        // Resumes from the bytes on disk rather than from the live table, so the written file is
        // what carries the game on.
        Resume(*bytes);
        ASSERT_EQ(Bytes(), *bytes) << "turn " << turns;
    }
    // More than two rounds of three seats, so the game was really resumed several times.
    EXPECT_GT(turns, 6);
    int best = 0;
    for (PlayerBase* p : table->gameMaster->allPlayers) best = std::max(best, p->playerStats->victoryPoints);
    // Shows that the game ended because a seat reached the target.
    EXPECT_GE(best, Game_Rules::Victory_Count);
    EXPECT_FALSE(vm::Files::Exists(SaveGame::kSavePath)) << "a finished game leaves no save";
    EXPECT_FALSE(LoadMaster::CanContinue());
}

TEST_F(RoundTrip, QuittingInTheMiddleOfATurnResumesAtTheStartOfThatSeatsTurn) {
    NewGame({"human", "human"}, 31);
    PlayOneTurn();
    const auto saved = vm::Files::ReadBytes(SaveGame::kSavePath);
    ASSERT_TRUE(saved.has_value());
    PlayerBase* next = table->turnMaster->GetPlayerTurn();
    const int nextID = next->ID;
    // Copied because the seat object does not outlive the Unload below.
    Release();
    table->turnMaster->turnStartButton->Click();
    ASSERT_EQ(next->currentPhase, PlayerPhases::Main);
    ASSERT_EQ(next->handMaster->hand.size(), 5u);
    const std::vector<std::string> hand = IDs(next->handMaster->hand);
    next->handMaster->Clicked(next->handMaster->hand.front());  // into the play area
    vm::Engine::Get().Step(5);

    // The file still holds the state after the last finished turn, since nothing was saved in
    // mid-turn. The record is prepared first, and LoadScene then opens the new table on it.
    ASSERT_TRUE(LoadMaster::PrepareContinue());
    vm::SceneManager::Unload();
    ASSERT_TRUE(vm::SceneManager::LoadScene("Main"));
    EXPECT_EQ(Bytes(), *saved);
    PlayerBase* resumed = table->turnMaster->GetPlayerTurn();
    EXPECT_EQ(resumed->ID, nextID);
    // The new table waits at the turn-start screen, because Release set holdTurnStart again, so no
    // card has been drawn yet.
    EXPECT_TRUE(resumed->handMaster->hand.empty());
    Release();
    table->turnMaster->turnStartButton->Click();
    EXPECT_EQ(IDs(resumed->handMaster->hand), hand) << "the same cards come again";
}

TEST_F(ResumeTest, TheTutorialNeverWritesNorDeletesTheSaveFile) {
    NewGame({"human", "human"}, 8);
    PlayOneTurn();
    const auto mine = vm::Files::ReadBytes(SaveGame::kSavePath);
    ASSERT_TRUE(mine.has_value());

    vm::SceneManager::Unload();
    // Set before the scene loads, so that the table starts as a tutorial.
    Game_Single::useTutorial = true;
    Game_Single::LoadGame(std::make_shared<SaveGame>(*SaveGame::Load(*mine)));
    ASSERT_TRUE(vm::SceneManager::LoadScene("Main"));
    // The turn is played by hand, as PlayOneTurn would wait for a save that must not come here.
    Release();
    table->turnMaster->turnStartButton->Click();
    table->turnMaster->PlayerTurnEnd();
    questions->Confirm();
    // Gives an unwanted save time to happen before the count is checked.
    vm::Engine::Get().Step(120);
    EXPECT_EQ(SaveMaster::instnace->localSaves, 0);
    // The end of a normal game removes the save file; here it must stay. The comparison below also
    // fails if the file is gone, because ReadBytes would then return no value.
    table->turnMaster->GameOver();
    EXPECT_EQ(vm::Files::ReadBytes(SaveGame::kSavePath), mine);
}

}  // namespace
