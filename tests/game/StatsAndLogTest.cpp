/*
 * Runs a seeded rules table to check the game log and a seat's money, prestige, adverts and
 * sounds. The log tests follow lines as they gather into text blocks, mix with platform warnings
 * and errors, come back from a save and stack up in the scroll view. The stats tests open a turn,
 * change money or prestige directly or through the advert button, and read the fields and labels
 * that result. Those that use the advert button move the seat to the Buy phase before adding
 * money.
 */
#include "TableFixture.h"
#include "platform/ScrollView.h"

TEST_F(TableTest, GameLogFillsBlocksOf22LinesAndCapturesPlatformProblems) {
    StartTable(31);
    LogMaster& log = *logMaster;
    const size_t before = log.logList.size();  // nothing is logged before the first turn starts
    EXPECT_EQ(before, 0u);
    EXPECT_EQ(log.currentText, nullptr);

    for (int i = 1; i <= 22; ++i) log.AddLog("line " + std::to_string(i));
    ASSERT_EQ(log.blocks.size(), 1u);
    log.AddLog("line 23");
    ASSERT_EQ(log.blocks.size(), 2u);
    EXPECT_EQ(log.blocks[0]->text.substr(0, 7), "line 1\n");
    // Line breaks stand between lines and not after the last one, so 22 lines hold 21 of them.
    EXPECT_EQ(std::count(log.blocks[0]->text.begin(), log.blocks[0]->text.end(), '\n'), 21);
    EXPECT_EQ(log.blocks[1]->text, "line 23");
    for (int i = 24; i <= 44; ++i) log.AddLog("line " + std::to_string(i));
    EXPECT_EQ(log.blocks.size(), 2u);
    log.AddLog("line 45");
    EXPECT_EQ(log.blocks.size(), 3u);

    vm::Log::Info("developer detail");
    // Info messages stay out of the game log: the count is still the 45 lines added above.
    EXPECT_EQ(log.logList.size(), 45u);
    vm::Log::Warning("texture missing");
    // One warning adds two entries, taking the log from 45 to 47, with the message itself first at
    // index 45.
    ASSERT_EQ(log.logList.size(), 47u);
    EXPECT_EQ(log.logList[45], "texture missing");
    vm::Log::Exception("boom", "at Foo()");
    EXPECT_EQ(log.logList.back(), "at Foo()");

    // Problems reported from another thread reach the log on the main thread.
    std::thread([] { vm::Log::Error("from a worker"); }).join();
    vm::Engine::Get().Step(1);
    // An error is followed by a second entry as well, so its message is the last but one.
    EXPECT_EQ(log.logList[log.logList.size() - 2], "from a worker");
}

TEST_F(TableTest, GameLogLoadReAddsSavedLinesBeforeNewOnes) {
    StartTable(32);
    logMaster->Load(std::vector<std::string>{"old 1", "old 2"});
    // Loading nothing must not discard the two lines loaded just before.
    logMaster->Load(std::nullopt);
    ClickTurnStart();
    auto saved = logMaster->GetSave();
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0], "old 1");
    EXPECT_EQ(saved[1], "old 2");
    EXPECT_EQ(saved[2], Current()->GetPlayerString() + "Turn Start");
    EXPECT_EQ(logMaster->blocks.size(), 1u);
}

TEST_F(TableTest, AdvertsFollowTheTablesAndCanEndTheTurn) {
    Game_Rules::AdvertsDisabled = false;
    StartTable(33);
    ClickTurnStart();
    PlayerBase* p = Current();
    PlayerStats& s = *p->playerStats;
    p->ChangePhase(PlayerPhases::Buy);
    // The five adverts cost 6 + 9 + 12 + 15 + 18 = 60, so 40 is left at the end. Money never
    // reaches 0, which would end the turn in the middle of the loop.
    s.AddMoney(100);
    const int costs[5] = {6, 9, 12, 15, 18};
    const int prestige[5] = {3, 6, 10, 15, 20};
    int total = 0;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(s.buyAdvertbutton->interactable) << i;
        const int money = s.currentMoney;
        s.buyAdvertbutton->Click();
        total += prestige[i];
        EXPECT_EQ(s.currentMoney, money - costs[i]);
        EXPECT_EQ(s.victoryPoints, total);
        EXPECT_EQ(s.advertBought, i + 1);
    }
    // Comparing the found position with 0 checks only how the line begins; more text may follow.
    EXPECT_EQ(logMaster->logList.back().find(p->GetPlayerString() + "bought an Advert for 18 and gains 20"), 0u);
    // With 40 still in hand and the last advert costing 18, it is the limit of five that closes
    // the button. The click and the direct call below must both change nothing.
    EXPECT_FALSE(s.buyAdvertbutton->interactable);
    s.buyAdvertbutton->Click();
    s.BuyAdvert();
    EXPECT_EQ(s.advertBought, 5);
    EXPECT_EQ(s.turnVictoryPoints, total);
}

TEST_F(TableTest, ExactlySixCentsForTheFirstAdvertEndsTheTurn) {
    Game_Rules::AdvertsDisabled = false;
    StartTable(34);
    ClickTurnStart();
    PlayerStats& s = *Current()->playerStats;
    Current()->ChangePhase(PlayerPhases::Buy);
    s.AddMoney(5);
    EXPECT_FALSE(s.buyAdvertbutton->interactable);
    s.AddMoney(1);
    EXPECT_TRUE(s.buyAdvertbutton->interactable);
    s.buyAdvertbutton->Click();
    // Paying 6 out of 6 leaves nothing to spend, and running out of money in Buy ends the turn.
    EXPECT_EQ(Current()->currentPhase, PlayerPhases::End);
    EXPECT_EQ(s.advertBought, 1);
    EXPECT_EQ(s.victoryPoints, 3);
}

TEST_F(TableTest, AdvertButtonStaysHiddenWhileAdvertsAreDisabled) {
    StartTable(35);
    ClickTurnStart();
    PlayerStats& s = *Current()->playerStats;
    Current()->ChangePhase(PlayerPhases::Buy);
    s.AddMoney(50);
    EXPECT_FALSE(s.buyAdvertbutton->activeSelf());
    // Refreshing the display must not bring the button back while it shows the money.
    s.ShowText();
    EXPECT_FALSE(s.buyAdvertbutton->activeSelf());
    EXPECT_TRUE(s.moneyText->activeSelf());
    EXPECT_EQ(s.moneyText->text, "50");
}

TEST_F(TableTest, EndPhaseDropsMoneyAndMoneyEventsReportTheNewValue) {
    StartTable(36);
    ClickTurnStart();
    PlayerStats& s = *Current()->playerStats;
    std::vector<int> seen;
    s.EventMoneyChanged.Add([&](int m) { seen.push_back(m); });
    s.AddMoney(3);
    s.RemoveMoney(1);
    s.AddVitoryPoints(2);
    EXPECT_EQ(s.vitoryText->text, "2");
    EndTurnConfirmed();
    // Only the two explicit changes are reported, 0 + 3 = 3 and 3 - 1 = 2. Money drops to 0 at the
    // end of the turn without raising the event.
    EXPECT_EQ(seen, (std::vector<int>{3, 2}));
    EXPECT_EQ(s.currentMoney, 0);
    EXPECT_EQ(s.turnVictoryPoints, 0);
    EXPECT_EQ(s.victoryPoints, 2);
    EXPECT_FALSE(s.moneyText->activeSelf());
}

TEST_F(TableTest, SeatSoundsPlayOnlyForTheHumanSeatWhoseTurnItIs) {
    std::vector<std::string> clips;
    // The hook is static and captures a local vector by reference, so it has to be cleared before
    // this test returns.
    PlayerBase::playSound = [&](const std::string& c) { clips.push_back(c); };
    StartTable(37);
    PlayerBase* other = gm->allPlayers[1];
    // The table has started but no turn is open, and this is not the first seat: its money must
    // change silently.
    other->playerStats->AddMoney(1);
    EXPECT_TRUE(clips.empty());
    ClickTurnStart();
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "draw"), 5);
    Current()->playerStats->AddMoney(1);
    EXPECT_EQ(clips.back(), "money");
    PlayerBase::playSound = nullptr;
}

TEST_F(TableTest, GameLogBlocksStackInTheirScrollViewWithTheNewestInView) {
    StartTable(31);
    LogMaster& log = *logMaster;
    ASSERT_NE(log.scrollView, nullptr);
    for (int i = 1; i <= 40; ++i) log.AddLog("line " + std::to_string(i));
    ASSERT_EQ(log.blocks.size(), 2u);
    const vm::Label& first = *log.blocks[0];
    const vm::Label& newest = *log.blocks[1];
    ASSERT_GT(first.size.y + newest.size.y, log.scrollView->size.y) << "more lines than the view holds";
    // Each block as tall as its lines (22 and 18), stacked without a gap or an overlap.
    EXPECT_NEAR(first.size.y / newest.size.y, 22.0f / 18.0f, 0.02f);
    EXPECT_FLOAT_EQ(log.scrollView->contentHeight, first.size.y + newest.size.y);
    // Positions are block centres and y grows upwards, so the first block's bottom edge has to
    // meet the newest block's top edge.
    EXPECT_NEAR(first.position().y - first.size.y / 2, newest.position().y + newest.size.y / 2, 0.01f);
    // The newest line sits at the bottom of the view, the lines before it, of the first block,
    // right above: starting a block does not empty the panel.
    const vm::ScrollView& view = *log.scrollView;
    const float viewBottom = view.position().y - view.size.y / 2, viewTop = view.position().y + view.size.y / 2;
    EXPECT_NEAR(newest.position().y - newest.size.y / 2, viewBottom, 0.01f);
    const float firstBottom = first.position().y - first.size.y / 2;
    EXPECT_GT(firstBottom, viewBottom);
    EXPECT_LT(firstBottom, viewTop);
    // Scrolled back to the top, the first block's first line is in view.
    log.scrollView->SetScroll(0);
    EXPECT_NEAR(first.position().y + first.size.y / 2, viewTop, 0.01f);
}

TEST_F(TableTest, GameLogBlocksGrowLineByLineAsTallAsTheirWholeText) {
    StartTable(31);
    LogMaster& log = *logMaster;
    // Lines of every kind: short, wrapping over several rows, with line breaks of their own (stack
    // traces), empty; enough for several blocks.
    for (int i = 0; i < 100; ++i) {
        std::string line = "line " + std::to_string(i);
        // The remainder is taken before the addition, so the run is 40 to 129 characters long: i =
        // 3 gives 40 + 39 = 79, i = 10 gives 40 + 130 % 90 = 80.
        if (i % 7 == 3) line += std::string(static_cast<size_t>(40 + 13 * i % 90), 'x');
        if (i % 11 == 5) line += "\n  at Foo()\n  at Bar()";
        // Comes last so that it overrides the cases above: i = 52 is given a long run and then
        // emptied.
        if (i % 13 == 0) line.clear();
        log.AddLog(line);
    }
    ASSERT_GE(log.blocks.size(), 4u);

    // The same blocks, each given its whole text at once, in a log of its own.
    vm::Node* holder = log.scrollView->parent()->AddChild<vm::Node>("Holder");
    auto* view = holder->AddChild<vm::ScrollView>("View");
    view->size = log.scrollView->size;
    LogMaster whole(view->content, log.textPre);
    whole.scrollView = view;
    // With one entry to a block, each AddLog below starts a new block and lays out its whole text
    // in one go.
    whole.maxCount = 1;
    for (const vm::Label* b : log.blocks) whole.AddLog(b->text);
    ASSERT_EQ(whole.blocks.size(), log.blocks.size());
    for (size_t i = 0; i < log.blocks.size(); ++i) {
        EXPECT_EQ(log.blocks[i]->text, whole.blocks[i]->text);
        // Compared exactly, not within a tolerance: growing a block line by line must not let its
        // height drift from that of the whole text.
        EXPECT_EQ(log.blocks[i]->size.y, whole.blocks[i]->size.y) << "block " << i;
        EXPECT_EQ(log.blocks[i]->localPosition.y, whole.blocks[i]->localPosition.y) << "block " << i;
    }
    EXPECT_EQ(log.scrollView->contentHeight, view->contentHeight);
    EXPECT_EQ(log.scrollView->scroll(), view->scroll());
}
