#include <gtest/gtest.h>

#include <algorithm>

#include "cards/CardPool.h"
#include "cards/CardTemplate.h"
#include "cards/PersistentCardManager.h"
#include "game/SaveMaster.h"
#include "persistence/SaveGame.h"
#include "replay/ReplayMaster.h"
#include "support/ScriptedRulesGame.h"

namespace {
std::vector<std::optional<SaveLobbyPlayer>> PersonAndTwoComputers() {
    return {SaveLobbyPlayer{"Ada", 0, false, vm::AIDiff::Easy}, SaveLobbyPlayer{"Bot One", 3, true, vm::AIDiff::Easy},
            SaveLobbyPlayer{"Bot Two", 4, true, vm::AIDiff::Med}};
}

ScriptedRulesGame::Options Opts(int seed, std::vector<std::optional<SaveLobbyPlayer>> seats = {}) {
    ScriptedRulesGame::Options o;
    o.seed = seed;
    o.victoryTarget = 500;  // long enough for every test here
    o.seats = std::move(seats);
    return o;
}

std::vector<std::string> Ids(const std::vector<ReplayCard>& cards) {
    std::vector<std::string> out;
    for (const ReplayCard& c : cards) out.push_back(c.id.value_or("?"));
    return out;
}

BaseCard* MakeCard(bool classic, PlayerBase* owner, int skip = 0) {
    for (const CardTemplate* t : DeckMaster::instance->allCards)
        if (t->persistentCard == classic && skip-- <= 0) {
            BaseCard* c = CardPool::instance->CreateCard(*t);
            c->owner = owner;
            return c;
        }
    return nullptr;
}
}  // namespace

// A person's turn is recorded as it was played: the word in order, the purchase, the coins held
// after scoring and the turn's prestige.
TEST(ReplayRecording, APersonsTurnIsRecordedAsPlayed) {
    ScriptedRulesGame game(Opts(3));
    ASSERT_TRUE(game.Loaded());
    ReplayMaster* rm = ReplayMaster::instance;
    ASSERT_NE(rm, nullptr);
    std::vector<std::string> word, bought;
    int prestige = -1;
    PlayerAreaMaster::instance->WordApproved.Add([&] {
        for (BaseCard* c : PlayerAreaMaster::instance->heldList) word.push_back(c->ID);
    });
    DeckMaster::instance->EventCardBought.Add([&](BaseCard* c) { bought.push_back(c->ID); });
    TurnMaster::instance->EndTurnEvent.Add(
        [&] { prestige = TurnMaster::instance->GetPlayerTurn()->playerStats->turnVictoryPoints; });
    bool recorded = false;
    for (int turn = 0; turn < 6 && !recorded; ++turn) {
        word.clear();
        bought.clear();
        const int seat = TurnMaster::instance->GetPlayerTurn()->ID;
        game.PlayTurn();
        ASSERT_FALSE(rm->replayQueue.empty());
        const PreviousTurn& t = rm->replayQueue.back();
        EXPECT_EQ(t.player, seat);
        EXPECT_EQ(Ids(t.cardList), word);
        EXPECT_EQ(t.cardsBaught, bought);
        EXPECT_EQ(t.victory, prestige);
        EXPECT_FALSE(rm->current.has_value());
        recorded = !word.empty();
        if (recorded) {
            for (const ReplayCard& c : t.cardList) ASSERT_TRUE(c.icons.has_value()) << "scoring ran";
            EXPECT_GE(t.money, 0);
        }
    }
    EXPECT_TRUE(recorded) << "no turn with a word in six turns";
}

// Three seats: a person's turn screen offers the two computer seats' last turns, oldest first; the
// computers' turns are recorded with their words, and their best turns kept; likes a computer seat
// received are gone when its turn comes.
TEST(ReplayRecording, ComputerTurnsAreQueuedForThePersonAndLikesOfComputersCleared) {
    ScriptedRulesGame game(Opts(5, PersonAndTwoComputers()));
    ASSERT_TRUE(game.Loaded());
    ReplayMaster* rm = ReplayMaster::instance;
    const auto& seats = GameMaster::instance->allPlayers;
    ASSERT_EQ(seats.size(), 3u);
    PlayerBase* person = *std::find_if(seats.begin(), seats.end(), [](PlayerBase* p) { return !p->ai; });
    int screens = 0;
    bool computerWord = false;
    game.beforeTurn = [&](PlayerBase* seat) {
        ASSERT_EQ(seat, person);
        if (game.turnsPlayed == 0) return;
        ++screens;
        ASSERT_EQ(rm->replayQueue.size(), 2u);
        // The queue holds the others' turns in the order they were played.
        const size_t me = static_cast<size_t>(std::find(seats.begin(), seats.end(), person) - seats.begin());
        EXPECT_EQ(rm->replayQueue[0].player, seats[(me + 1) % 3]->ID);
        EXPECT_EQ(rm->replayQueue[1].player, seats[(me + 2) % 3]->ID);
        for (const PreviousTurn& t : rm->replayQueue)
            if (!t.cardList.empty()) computerWord = true;
        // Likes for the computer seats, given now, are dropped at their turns.
        for (PlayerBase* p : seats)
            if (p->ai) rm->WordLiked(person->ID, p->ID);
        rm->WordLiked(seats[(me + 1) % 3]->ID, person->ID);
    };
    for (int i = 0; i < 4; ++i) game.PlayTurn();
    EXPECT_EQ(screens, 3);
    EXPECT_TRUE(computerWord);
    for (PlayerBase* p : seats)
        if (p->ai) {
            EXPECT_TRUE(rm->GetAllWordsLiked(p->ID).empty());
            if (p->mvpTurn) {
                EXPECT_EQ(p->mvpTurn->player, p->ID);
            }
        }
    // A like for a person waits for its next turn screen.
    EXPECT_FALSE(rm->GetAllWordsLiked(person->ID).empty());
    EXPECT_TRUE(std::any_of(seats.begin(), seats.end(), [](PlayerBase* p) { return p->ai && p->mvpTurn; }));
}

// Best turn: equal prestige keeps the earlier turn, more replaces it. A timeless classic in the word
// is recorded in the word, the seat's other classics among the turn's classics; a word taken back
// and spelt again records only the second word.
TEST(ReplayRecording, BestTurnRuleClassicsAndUndo) {
    ScriptedRulesGame game(Opts(7));
    ASSERT_TRUE(game.Loaded());
    ReplayMaster* rm = ReplayMaster::instance;
    PlayerBase* seat = GameMaster::instance->allPlayers[0];
    PlayerBase* other = GameMaster::instance->allPlayers[1];
    BaseCard* classicInWord = MakeCard(true, seat);
    BaseCard* classicAside = MakeCard(true, seat, 1);
    BaseCard* othersClassic = MakeCard(true, other, 2);
    BaseCard* plain = MakeCard(false, seat);
    BaseCard* borrowed = MakeCard(false, other, 1);
    ASSERT_TRUE(classicInWord && classicAside && othersClassic && plain && borrowed);
    ASSERT_NE(classicInWord->ID, classicAside->ID);
    auto& inPlay = PersistentCardManager::instance->persistentList;
    inPlay.insert(inPlay.end(), {classicInWord, classicAside, othersClassic});

    rm->TurnStart(seat);
    // The play area's take-back reaches the recorder.
    ASSERT_TRUE(PlayerAreaMaster::instance->UndoWordSpeltEvent.Contains(rm, "UndoWordSpelt"));
    rm->WordSpelt({borrowed});
    PlayerAreaMaster::instance->UndoWordSpeltEvent.Invoke();
    plain->iconMarkers = {"double", "ink", "uncover", "double"};
    plain->SetWild(true);
    plain->SetWildLetter("Q");
    rm->WordSpelt({plain, classicInWord, borrowed});
    rm->UpdateCards({plain, classicInWord, borrowed});
    ASSERT_EQ(rm->current->cardList.size(), 3u);
    const ReplayCard& first = rm->current->cardList[0];
    EXPECT_TRUE(first.wild);
    EXPECT_EQ(first.wildLetter, std::optional<std::string>("Q"));
    EXPECT_EQ(first.icons, (std::vector<CardEffectEnum>{CardEffectEnum::Double, CardEffectEnum::Uncover, CardEffectEnum::Double}));
    EXPECT_EQ(rm->current->cardList[2].ownerId, other->ID);
    EXPECT_FALSE(rm->current->cardList[1].wildLetter.has_value());
    EXPECT_EQ(Ids(rm->current->persistantCards), std::vector<std::string>{classicAside->ID});

    seat->playerStats->turnVictoryPoints = 5;
    rm->current->money = 1;
    rm->AddPersistantToMVP(seat);
    ASSERT_TRUE(seat->mvpTurn);
    EXPECT_EQ(Ids(seat->mvpTurn->persistantCards), std::vector<std::string>{classicAside->ID});
    EXPECT_EQ(Ids(seat->mvpTurn->cardList), Ids(rm->current->cardList));
    rm->current->money = 2;
    rm->AddPersistantToMVP(seat);
    EXPECT_EQ(seat->mvpTurn->money, 1) << "equal prestige keeps the earlier best turn";
    seat->playerStats->turnVictoryPoints = 6;
    rm->AddPersistantToMVP(seat);
    EXPECT_EQ(seat->mvpTurn->money, 2);
    EXPECT_EQ(seat->mvpTurn->victory, 6);
    inPlay.clear();
}

// The queue and the likes travel in the saved game: a resumed game offers the previous round's
// turns and keeps the likes; the human seats' best turns come back with their seats.
TEST(ReplayRecording, AResumedGameReplaysThePreviousRound) {
    std::vector<uint8_t> bytes;
    std::vector<PreviousTurn> queued;
    std::vector<WordLicked> likes;
    std::optional<MVPTurn> best;
    {
        ScriptedRulesGame game(Opts(11, PersonAndTwoComputers()));
        ASSERT_TRUE(game.Loaded());
        // Saved at the person's third turn screen, as the table's file is after a turn.
        game.beforeTurn = [&](PlayerBase*) {
            if (game.turnsPlayed != 2) return;
            ReplayMaster* rm = ReplayMaster::instance;
            // Likes for the computer seats: they wait for those seats' turns.
            for (PlayerBase* p : GameMaster::instance->allPlayers)
                if (p->ai) rm->WordLiked(0, p->ID);
            const SaveGame g = SaveMaster::instnace->GetSave();
            ASSERT_TRUE(g.previousTurn && g.previousTurn->turns);
            queued.assign(rm->replayQueue.begin(), rm->replayQueue.end());
            likes = rm->likedWords;
            for (PlayerBase* p : GameMaster::instance->allPlayers)
                if (!p->ai) best = p->mvpTurn;
            bytes = SaveGame::ToBytes(g);
        };
        for (int i = 0; i < 3; ++i) game.PlayTurn();
    }
    ASSERT_EQ(queued.size(), 2u);
    auto loaded = SaveGame::Load(bytes);
    ASSERT_TRUE(loaded.has_value());
    ScriptedRulesGame::Options o = Opts(11);
    o.resume = std::make_shared<SaveGame>(std::move(*loaded));
    ScriptedRulesGame resumed(o);
    ASSERT_TRUE(resumed.Loaded());
    ReplayMaster* rm = ReplayMaster::instance;
    EXPECT_EQ(std::vector<PreviousTurn>(rm->replayQueue.begin(), rm->replayQueue.end()), queued);
    EXPECT_EQ(rm->likedWords, likes);
    for (PlayerBase* p : GameMaster::instance->allPlayers)
        if (!p->ai) {
            EXPECT_EQ(p->mvpTurn, best);
        }
}
