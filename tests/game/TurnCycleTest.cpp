/*
 * Plays seeded games through the turn cycle and checks when turns, rounds and the game itself end.
 * A typical test sets the rules and seats first, loads the table, opens a turn from the turn-start
 * screen, changes the seat's phase, money or prestige, and then asks TurnMaster to end the turn.
 * Ending a turn may raise a question, and afterwards a pause runs before the next seat takes over,
 * so the tests step frames until the table is idle. Other tests cover the end-turn guards, the
 * save hooks, seating from the seed or lobby, and starting from a saved game.
 */
#include <algorithm>
#include <set>

#include "TableFixture.h"
#include "persistence/SaveGame.h"

namespace {
// Tells the two kinds of card in a new deck apart: an id that is not in this list counts as a
// starting card.
std::vector<std::string> basicEight = {"B0", "B1", "B2", "B3", "B4", "B5", "B6", "B7"};
}

// A whole two-seat local game from CreateGame to game over, every turn ended through the guards.
TEST_F(TableTest, TwoSeatGameRunsFromCreateGameToVictoryAtTheWrap) {
    Game_Rules::Victory_Count = 5;
    int created = 0, ended = 0;
    std::vector<std::string> turnStarts;
    // The handlers are attached before GameMaster::Start runs, because GameCreated is raised
    // during the start; added after StartTable, they would miss it.
    StartTable(99, [&](TableSpine& t) {
        t.gameMaster->GameCreated.Add([&] { ++created; });
        t.turnMaster->GameEndEvent.Add([&] { ++ended; });
        t.turnMaster->PlayerTurnStartEvent.Add([&](PlayerBase* p) { turnStarts.push_back(p->playerName); });
    });
    ASSERT_EQ(gm->allPlayers.size(), 2u);
    EXPECT_EQ(created, 1);
    // Compared as a set, since the seed decides which of the two sits first.
    std::set<std::string> names{gm->allPlayers[0]->playerName, gm->allPlayers[1]->playerName};
    EXPECT_EQ(names, (std::set<std::string>{"Player 1", "Player 2"}));
    for (PlayerBase* p : gm->allPlayers) {
        EXPECT_EQ(p->playerDeck->allCards.size(), 10u);  // eight basic cards and two starting cards
        EXPECT_EQ(p->currentPhase, PlayerPhases::None);
        EXPECT_FALSE(p->seatRoot->activeSelf());
    }
    // No two seats share a starting card.
    std::set<std::string> starting;
    for (PlayerBase* p : gm->allPlayers)
        for (BaseCard* c : p->playerDeck->allCards)
            if (std::find(basicEight.begin(), basicEight.end(), c->ID) == basicEight.end()) {
                // insert reports false in second when the id is already there, which is how a
                // starting card dealt twice is caught.
                EXPECT_TRUE(starting.insert(c->ID).second) << c->ID;
            }
    EXPECT_EQ(starting.size(), 4u);

    PlayerBase* first = gm->allPlayers[0];
    PlayerBase* second = gm->allPlayers[1];
    std::vector<PlayerPhases> firstPhases;
    // Added before the first turn opens, so that the change to Main is recorded too.
    first->EventPhaseChanged.Add([&](PlayerPhases p) { firstPhases.push_back(p); });

    // Turn 1, first seat: the turn-start screen, then Main with a hand of five.
    ASSERT_TRUE(TurnStartShown());
    EXPECT_NE(tm->turnStartText->text.find(first->playerName + " Turn."), std::string::npos);
    EXPECT_NE(tm->turnStartText->text.find("Turn: 1"), std::string::npos);
    ClickTurnStart();
    EXPECT_EQ(first->currentPhase, PlayerPhases::Main);
    EXPECT_TRUE(first->turn);
    EXPECT_TRUE(first->seatRoot->activeSelf());
    EXPECT_EQ(first->handMaster->hand.size(), 5u);
    EXPECT_EQ(first->playerDeck->deckList.size(), 5u);
    EXPECT_EQ(logMaster->logList.back(), first->GetPlayerString() + "Turn Start");

    // Ending in Main asks; declining keeps the turn.
    tm->PlayerTurnEnd();
    ASSERT_TRUE(overlay->Showing());
    EXPECT_EQ(Question(), "You havn't played a word. End your turn anyway?");
    overlay->Cancel();
    EXPECT_FALSE(overlay->Showing());
    EXPECT_EQ(first->currentPhase, PlayerPhases::Main);

    // Confirming ends it; the hand goes to the discard pile, then the pause runs on the fixed step.
    first->playerStats->AddVitoryPoints(5);  // reaches the target on the first seat's turn
    tm->PlayerTurnEnd();
    overlay->Confirm();
    // Everything up to the pause happens inside Confirm, with no frame stepped: the phase change,
    // the discarding of the hand and the victory flag. Only the move to the next seat waits.
    EXPECT_EQ(first->currentPhase, PlayerPhases::End);
    EXPECT_FALSE(first->turn);
    EXPECT_TRUE(first->handMaster->hand.empty());
    EXPECT_EQ(first->playerDeck->discardList.size(), 5u);
    EXPECT_EQ(logMaster->logList.back(), first->GetPlayerString() + "End Turn");
    // Reaching the target only sets victory. The game runs on until the seats wrap around, so that
    // the second seat gets its turn as well.
    EXPECT_TRUE(gm->victory);
    EXPECT_TRUE(tm->PauseRunning());
    EXPECT_FALSE(TurnStartShown());
    vm::Engine::Get().Step(10);  // 0.17 s of the 0.5 s pause
    EXPECT_TRUE(tm->PauseRunning());
    EXPECT_EQ(tm->playersTurn, 0);
    StepUntilIdle();
    EXPECT_EQ(tm->playersTurn, 1);
    EXPECT_FALSE(first->seatRoot->activeSelf());
    EXPECT_FALSE(gm->gameOver);  // the round is not complete yet

    // Turn 1, second seat: in Choices the question is the scoring one.
    ClickTurnStart();
    EXPECT_EQ(second->currentPhase, PlayerPhases::Main);
    second->ChangePhase(PlayerPhases::Choices);
    tm->PlayerTurnEnd();
    EXPECT_EQ(Question(), "You havn't finished scoring, Do you really want to end your Turn?");
    overlay->Confirm();
    StepUntilIdle();

    // The wrap with victory set ends the game; both seats played one turn.
    EXPECT_TRUE(gm->gameOver);
    EXPECT_EQ(ended, 1);
    // The finishing wrap does not count a round, so the count is still 0 after one complete round.
    EXPECT_EQ(gm->turnCount, 0);
    EXPECT_EQ(tm->playersTurn, 0);
    EXPECT_FALSE(TurnStartShown());
    EXPECT_EQ(turnStarts, (std::vector<std::string>{first->playerName, second->playerName}));
    // Handing the turn on raises no further phase change for the first seat.
    EXPECT_EQ(firstPhases, (std::vector<PlayerPhases>{PlayerPhases::Main, PlayerPhases::End}));
    EXPECT_EQ(LogCount(first->GetPlayerString() + "Turn Start"), 1u);
    EXPECT_EQ(LogCount(second->GetPlayerString() + "Turn Start"), 1u);
}

TEST_F(TableTest, WrapCountsTheRoundAndTheLastSeatReachingTheTargetEndsRightAfterItsTurn) {
    Game_Rules::Victory_Count = 10;
    Game_Single::lobbyPlayer = Humans(3);
    StartTable(7);
    ASSERT_EQ(gm->allPlayers.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        ClickTurnStart();
        EndTurnConfirmed();
    }
    EXPECT_EQ(gm->turnCount, 1);
    EXPECT_EQ(tm->playersTurn, 0);
    // The log numbers a round by the count after the wrap, so the first wrap announces turn 1.
    EXPECT_EQ(LogCount("Turn 1 Starts"), 1u);
    EXPECT_FALSE(gm->gameOver);

    // Round 2: only the last seat reaches the target.
    ClickTurnStart();
    EndTurnConfirmed();
    ClickTurnStart();
    EndTurnConfirmed();
    // Checked just before the last seat plays, to show that neither of the other two set the flag.
    EXPECT_FALSE(gm->victory);
    ClickTurnStart();
    gm->allPlayers[2]->playerStats->AddVitoryPoints(10);
    EndTurnConfirmed();
    EXPECT_TRUE(gm->victory);
    // The last seat's turn is followed directly by the wrap, so nobody plays again after it
    // reaches the target.
    EXPECT_TRUE(gm->gameOver);
    EXPECT_EQ(gm->turnCount, 1);  // the finishing wrap does not count a round
    EXPECT_FALSE(TurnStartShown());
}

TEST_F(TableTest, TheRoundAfterASeatReachesTheTargetIsAnnouncedAsTheLastTurn) {
    Game_Rules::Victory_Count = 10;
    Game_Single::lobbyPlayer = Humans(3);
    StartTable(7);
    ASSERT_EQ(gm->allPlayers.size(), 3u);
    const std::string a = gm->allPlayers[0]->playerName, b = gm->allPlayers[1]->playerName;
    ASSERT_TRUE(TurnStartShown());
    EXPECT_FALSE(tm->lastTurnText->activeSelf());
    ClickTurnStart();
    gm->allPlayers[0]->playerStats->AddVitoryPoints(12);  // past the target counts as reaching it
    EndTurnConfirmed();
    ASSERT_TRUE(TurnStartShown());
    EXPECT_TRUE(tm->lastTurnText->activeSelf());
    // The note gives the target of 10, not the 12 the seat actually has.
    EXPECT_EQ(tm->lastTurnText->text, "Last turn: " + a + " reached 10");
    ClickTurnStart();
    gm->allPlayers[1]->playerStats->AddVitoryPoints(10);
    EndTurnConfirmed();
    EXPECT_EQ(tm->lastTurnText->text, "Last turn: " + a + " and " + b + " reached 10");
    ClickTurnStart();
    EndTurnConfirmed();
    EXPECT_TRUE(gm->gameOver);
    // Once the game is over there is no last turn left to announce, so the note is empty.
    EXPECT_EQ(gm->LastTurnNote(), "");
}

TEST_F(TableTest, HighScoreGameEndsAtTheRoundLimitWithBestTurnAsPrestige) {
    Game_Rules::High_Score = true;
    Game_Rules::Round_Limit = 3;
    StartTable(5);
    PlayerBase* a = gm->allPlayers[0];
    const int turnPrestige[3] = {11, 14, 9};
    for (int round = 0; round < 3; ++round) {
        ClickTurnStart();
        // The count goes down only when the seats wrap, so the three rounds show 3, 2 and 1.
        EXPECT_EQ(tm->roundText->text, "Rounds Left: " + std::to_string(3 - round));
        a->playerStats->AddVitoryPoints(turnPrestige[round]);
        EXPECT_EQ(a->playerStats->turnVictoryPoints, turnPrestige[round]);
        EndTurnConfirmed();
        // In this mode prestige is the best single turn and not a sum: turns of 11, 14 and 9 leave
        // 11, then 14, then still 14.
        EXPECT_EQ(a->playerStats->victoryPoints, round == 0 ? 11 : 14);
        // This holds in the last round too: the second seat still has its turn before the limit
        // ends the game.
        EXPECT_EQ(gm->gameOver, false);
        ClickTurnStart();
        EndTurnConfirmed();
    }
    EXPECT_TRUE(gm->gameOver);
    // Unlike a victory wrap, the wrap that reaches the round limit is counted, but no "Turn 3
    // Starts" line is logged for it.
    EXPECT_EQ(gm->turnCount, 3);
    EXPECT_EQ(tm->roundText->text, "Rounds Left: 0");
    EXPECT_EQ(LogCount("Turn 2 Starts"), 1u);
    EXPECT_EQ(LogCount("Turn 3 Starts"), 0u);
}

TEST_F(TableTest, LobbySlotsKeepTheirGapsAsSeatIDs) {
    auto slots = Humans(5);
    slots[1].reset();
    slots[3].reset();
    Game_Single::lobbyPlayer = slots;
    StartTable(3);
    std::set<int> ids;
    for (PlayerBase* p : gm->allPlayers) {
        ids.insert(p->ID);
        // Humans gives slot i the name "P" plus i and the icon i, so a seat whose ID had been
        // renumbered to close the gap would no longer match them.
        EXPECT_EQ(p->playerName, "P" + std::to_string(p->ID));
        EXPECT_EQ(p->playerIcon, p->ID);
    }
    EXPECT_EQ(ids, (std::set<int>{0, 2, 4}));
}

TEST_F(TableTest, SeatingOrderComesFromTheSeed) {
    // The same seed seats the same order; across seeds both orders occur.
    std::set<std::string> firstSeats;
    for (int seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
        StartTable(seed);
        firstSeats.insert(gm->allPlayers[0]->playerName);
        std::string again = gm->allPlayers[0]->playerName;
        // The first table is taken down before the same seed is used again, so the second one is
        // built from nothing.
        vm::SceneManager::Unload();
        StartTable(seed);
        EXPECT_EQ(gm->allPlayers[0]->playerName, again);
        vm::SceneManager::Unload();
    }
    // A two-seat game has just two names, so a size of 2 means each of them came first for at
    // least one seed.
    EXPECT_EQ(firstSeats.size(), 2u);
}

struct GuardCase {
    PlayerPhases phase;
    int money;
    const char* question;  // nullptr: the turn ends without a question
};

class EndTurnGuards : public TableTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(EndTurnGuards, AskOrEndByPhase) {
    const GuardCase& c = GetParam();
    StartTable(11);
    ClickTurnStart();
    PlayerBase* p = Current();
    p->ChangePhase(c.phase);
    // Written straight to the field, because RemoveMoney would end the turn by itself on reaching
    // 0 in Buy.
    p->playerStats->currentMoney = c.money;
    // Starts after the set-up, so that it holds only what the call below reports.
    vm::LogCapture log;
    tm->PlayerTurnEnd();
    // Tested first because the Score case has no question either, yet its turn is refused and not
    // ended; the last branch would expect the wrong result.
    if (c.phase == PlayerPhases::Score) {
        EXPECT_TRUE(log.Contains("TurnMaster: Wont end turn due to being in Score Phase"));
        EXPECT_FALSE(overlay->Showing());
        EXPECT_EQ(p->currentPhase, PlayerPhases::Score);
        EXPECT_FALSE(tm->PauseRunning());
    } else if (c.question) {
        ASSERT_TRUE(overlay->Showing());
        EXPECT_EQ(Question(), c.question);
        EXPECT_EQ(p->currentPhase, c.phase);
    } else {
        EXPECT_FALSE(overlay->Showing());
        EXPECT_EQ(p->currentPhase, PlayerPhases::End);
        EXPECT_TRUE(tm->PauseRunning());
    }
}

// Buy appears twice to show that money decides there: 1 left asks first, 0 ends the turn at once.
INSTANTIATE_TEST_SUITE_P(
    Phases, EndTurnGuards,
    ::testing::Values(GuardCase{PlayerPhases::Main, 0, "You havn't played a word. End your turn anyway?"},
                      GuardCase{PlayerPhases::Choices, 3,
                                "You havn't finished scoring, Do you really want to end your Turn?"},
                      GuardCase{PlayerPhases::Buy, 1, "You still have money, End your turn anyway?"},
                      GuardCase{PlayerPhases::Buy, 0, nullptr}, GuardCase{PlayerPhases::Score, 0, nullptr}));

TEST_F(TableTest, BlockedOrAlreadyEndedTurnsAreNotEndedAgain) {
    StartTable(12);
    ClickTurnStart();
    PlayerBase* p = Current();
    tm->blockPlayerEndTurn = true;
    tm->PlayerTurnEnd();
    EXPECT_FALSE(overlay->Showing());
    tm->blockPlayerEndTurn = false;

    p->ChangePhase(PlayerPhases::Buy);
    tm->PlayerTurnEnd();  // no money: ends at once
    ASSERT_EQ(p->currentPhase, PlayerPhases::End);
    // The phase is already End and could not reveal a second ending, so the log lines are counted
    // instead.
    size_t endLines = LogCount(p->GetPlayerString() + "End Turn");
    tm->PlayerTurnEnd();  // a second press during the pause
    EXPECT_EQ(LogCount(p->GetPlayerString() + "End Turn"), endLines);
    StepUntilIdle();
    // A second pass would have wrapped this two-seat game back to seat 0.
    EXPECT_EQ(tm->playersTurn, 1);
}

TEST_F(TableTest, SpendingTheLastCentInBuyEndsAHumanTurn) {
    StartTable(13);
    ClickTurnStart();
    PlayerBase* p = Current();
    p->ChangePhase(PlayerPhases::Buy);
    p->playerStats->AddMoney(4);
    p->playerStats->RemoveMoney(3);
    // 4 - 3 leaves 1, so the turn goes on; removing that last 1 ends it without a call to
    // PlayerTurnEnd.
    EXPECT_EQ(p->currentPhase, PlayerPhases::Buy);
    p->playerStats->RemoveMoney(1);
    EXPECT_EQ(p->currentPhase, PlayerPhases::End);
    EXPECT_EQ(p->playerStats->currentMoney, 0);
}

TEST_F(TableTest, WaitOnEndScreenStartsNoPauseUntilTheOwnerPassesTheTurn) {
    StartTable(14);
    ClickTurnStart();
    tm->WaitOnEndScreen();
    EXPECT_FALSE(tm->PauseRunning());
    EXPECT_FALSE(tm->waitOnTurnEnd);
    // Far longer than the usual 0.5 s pause, so a pause started by mistake would have passed the
    // turn by now.
    vm::Engine::Get().Step(100);
    EXPECT_EQ(tm->playersTurn, 0);
    tm->EndTurnDelayFinished();
    EXPECT_EQ(tm->playersTurn, 1);
    EXPECT_TRUE(TurnStartShown());
}

TEST_F(TableTest, ZeroPauseStillPassesTheTurnOnTheNextFixedStep) {
    // StartTable sets the pause to 0.5 before it calls this hook, so the 0 given here is the value
    // that remains.
    StartTable(15, [](TableSpine& t) { t.turnMaster->endTurnDelay = 0; });
    tm->endTurnDelay = 0;
    ClickTurnStart();
    Current()->ChangePhase(PlayerPhases::Buy);
    tm->PlayerTurnEnd();
    // Even a pause of 0 is finished by a step and not inside PlayerTurnEnd, so frames have to run
    // before the seat changes.
    vm::Engine::Get().Step(2);
    EXPECT_EQ(tm->playersTurn, 1);
    EXPECT_TRUE(TurnStartShown());
}

TEST_F(TableTest, SaveHookRunsAfterEveryTurnAndGameOverDeletesTheLocalSave) {
    Game_Rules::Victory_Count = 1;
    int saves = 0, deletes = 0, replays = 0, plays = 0;
    StartTable(16, [&](TableSpine& t) {
        t.turnMaster->hooks.saveGame = [&](bool) { ++saves; };
        t.turnMaster->hooks.deleteLocalSave = [&] { ++deletes; };
        t.turnMaster->TurnScoredEvent.Add([&] { ++replays; });
        t.turnMaster->hooks.clearPlayArea = [&] { ++plays; };
    });
    ClickTurnStart();
    EndTurnConfirmed();
    EXPECT_EQ(saves, 1);
    ClickTurnStart();
    // The second and last seat reaches the target of 1, so the wrap right after this turn finishes
    // the game.
    Current()->playerStats->AddVitoryPoints(1);
    EndTurnConfirmed();
    EXPECT_TRUE(gm->gameOver);
    EXPECT_EQ(saves, 1);  // the finishing wrap is not saved: the game is over
    EXPECT_EQ(deletes, 1);
    // Scoring and clearing the play area happen for both turns, the finishing one included; only
    // the save is left out.
    EXPECT_EQ(replays, 2);
    EXPECT_EQ(plays, 2);
}

TEST_F(TableTest, SavedGameWithoutDeckStartsAnOnlineGameInTheGivenSeatOrder) {
    auto g = std::make_shared<SaveGame>();
    g->internet = SaveInternet{true, std::string("game42")};
    g->rules = SaveRules{30, false, true, false, true};
    for (const char* name : {"Cleo", "Abe", "Bea"}) {
        SavePlayer p;
        p.playerName = name;
        p.icon = 3;
        g->players.push_back(p);
    }
    // The game is handed over before the table starts, because GameMaster::Start is what picks it
    // up.
    Game_Single::LoadGame(g);
    Game_Rules::Round_Limit = 4;  // set by this process's lobby; not part of a game's rules
    int saves = 0;
    std::vector<bool> savedAfterComputer;
    StartTable(41, [&](TableSpine& t) {
        t.turnMaster->hooks.saveGame = [&](bool ai) {
            ++saves;
            savedAfterComputer.push_back(ai);
        };
    });
    EXPECT_EQ(Game_Single::currentLoad, nullptr);  // consumed
    ASSERT_EQ(gm->allPlayers.size(), 3u);
    // Seats follow the order of the saved list; here the seed does not shuffle them.
    EXPECT_EQ(gm->allPlayers[0]->playerName, "Cleo");
    EXPECT_EQ(gm->allPlayers[2]->playerName, "Bea");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(gm->allPlayers[static_cast<size_t>(i)]->ID, i);
    EXPECT_TRUE(gm->IsOnline());
    EXPECT_EQ(Game_Rules::Victory_Count, 30);
    EXPECT_TRUE(Game_Rules::High_Score);
    EXPECT_FALSE(Game_Rules::AdvertsDisabled);
    // The test's own shared pointer keeps the saved game alive after the table has let go of it.
    EXPECT_EQ(Game_Rules::GetSave(), *g->rules);
    EXPECT_EQ(Game_Rules::Round_Limit, 4);

    // My turn ends; the next seat is a remote human, so no turn-start screen follows here.
    ClickTurnStart();
    EndTurnConfirmed();
    EXPECT_EQ(saves, 1);
    // The flag passed to the hook is false here, where the turn that ended belonged to a human.
    EXPECT_EQ(savedAfterComputer, std::vector<bool>{false});
    EXPECT_EQ(tm->playersTurn, 1);
    EXPECT_FALSE(TurnStartShown());
}

TEST_F(TableTest, NewGameChoosesASeedOnceAndTheProcessKeepsIt) {
    // Registers its own scene instead of calling StartTable, which would set a seed and leave
    // nothing to choose.
    vm::SceneManager::Register("Main", [this](vm::Scene& s) {
        table = BuildTableSpine(s);
        table.gameMaster->Start();
    });
    vm::Random::InitState(5);
    ASSERT_TRUE(vm::SceneManager::LoadScene("Main"));
    const int first = Game_Single::seed;
    EXPECT_NE(first, 0);
    vm::SceneManager::Unload();
    // The random state has moved on since the first load, so an equal seed means that it was kept
    // and not drawn again.
    ASSERT_TRUE(vm::SceneManager::LoadScene("Main"));
    EXPECT_EQ(Game_Single::seed, first);
}

TEST_F(TableTest, PendingSavedGameWithoutSeatsIsRefusedAndNothingOfItApplied) {
    auto g = std::make_shared<SaveGame>();
    // A deck marks the game as one to resume; the saved game in the online test has none and
    // starts afresh.
    g->deck = SaveDeck{};
    g->rules = SaveRules{7, false, false, true, true};
    Game_Single::LoadGame(g);
    // Created before StartTable because the refusal is logged while the scene loads.
    vm::LogCapture log;
    std::string refused;
    StartTable(42, [&](TableSpine& t) { t.gameMaster->hooks.loadRefused = [&](const std::string& why) { refused = why; }; });
    EXPECT_TRUE(log.Contains("GameMaster: the saved game cannot be resumed: it has no seats"));
    EXPECT_EQ(refused, "it has no seats");
    EXPECT_TRUE(gm->allPlayers.empty());
    // The saved rules asked for 7. Finding 60 shows that the refusal came before any of them were
    // applied.
    EXPECT_EQ(Game_Rules::Victory_Count, 60);
    EXPECT_FALSE(TurnStartShown());
}
