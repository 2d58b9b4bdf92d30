// The online lists and the create-game panel without a server: what rows the game objects make,
// how broken objects are treated, and the panel's rules and body.
#include <gtest/gtest.h>

#include <map>

#include "game/TurnCheck.h"
#include "menus/GamePanelMaster.h"
#include "menus/InternetCreateGAme.h"
#include "menus/InternetGameMAster.h"
#include "menus/LoginMaster.h"
#include "persistence/SaveGame.h"
#include "platform/Button.h"
#include "platform/HttpClient.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/ScrollView.h"
#include "platform/Settings.h"
#include "platform/Slider.h"
#include "platform/Toggle.h"

namespace {

// The panels as the lists fill them.
struct Recorder : IGameLists {
    // Keyed by panel: 0 holds my games, 1 the open games and 2 the invitations. Each call replaces
    // the panel's rows, so a second answer leaves only its own.
    std::map<int, std::vector<GameRow>> rows;
    std::map<int, int> counts;
    bool shown = false;
    void ShowPanels(bool on) override { shown = on; }
    void SetRows(int panel, const std::vector<GameRow>& r) override { rows[panel] = r; }
    // The amount comes first and the panel second. The value replaces the old one, and reading a
    // panel that was never reported gives 0, because operator[] creates the entry.
    void AddCount(int amount, int pos) override { counts[pos] = amount; }
};

vm::Json Slot(const std::string& name, const std::string& type = "open", const std::string& id = "") {
    // The seat's user id is stored under "ObjectId" with a capital O, while currentPlayer in Game
    // uses "objectId". With the default empty id a seat can be matched by display name only.
    return {{"type", type}, {"filled", true}, {"player", {{"user", {{"ObjectId", id}, {"displayName", name}, {"avatar", 2}}}}}};
}
vm::Json Game(const std::string& id, int state, std::vector<vm::Json> slots, const std::string& current = "",
              const std::string& stamp = "2026-12-24T10:00:00.000Z", int freeSlots = 0, int turn = 0) {
    vm::Json g = vm::Json::object();
    g["objectId"] = id;
    g["state"] = state;
    g["freeSlots"] = freeSlots;
    // A game is startable exactly when no slot is free, so a test sets both through freeSlots.
    g["startable"] = freeSlots == 0;
    g["turn"] = turn;
    // The current player's name is "P" plus the id, so "bo" shows up in a row as "Pbo". An empty
    // id leaves the name empty as well.
    g["currentPlayer"] = {{"user", {{"objectId", current}, {"displayName", current.empty() ? "" : "P" + current}}}};
    g["updatedAt"] = stamp;
    g["config"] = {{"slots", slots},
                   {"fameCards",
                    {{"The Chinatown Connection", 1}, {"Dead Planet", 0}, {"Vicious Triangle", 60}, {"Lady of the West", 1}}}};
    return g;
}

class OnlineLists : public ::testing::Test {
protected:
    void SetUp() override {
        LoginJson me;
        // Name and id both matter: some games below seat this player by the name "Me" alone,
        // others also by "meId".
        me.username = "Me";
        me.objectID = "meId";
        me.token = "t";
        LoginMaster::login = me;
        // Nothing answers here: requests stay pending or fail, which is all these tests need.
        vm::Settings::Set("backend_address", "http://127.0.0.1:9");
        igm.lists = &rec;
    }
    void TearDown() override {
        LoginMaster::login.reset();
        // The HTTP client is shared between tests and several of them compare exact pending
        // counts, so no request may carry over.
        vm::HttpClient::Shutdown();
    }
    // Declared before igm, which holds a pointer to it: members are destroyed in reverse order, so
    // the recorder outlives its user.
    Recorder rec;
    InternetGameMAster igm;
};

TEST_F(OnlineLists, OpenGamesSkipSeatedGamesAndBrokenRecords) {
    // Of these four only g1 may remain: "Me" already sits in g2, and the last two lack what a game
    // needs and must be dropped without harming the others.
    vm::Json games = vm::Json::array({Game("g1", 1, {Slot("Ann"), Slot("Computer 1", "ai")}, "", "", 2),
                                      Game("g2", 1, {Slot("Me"), Slot("Bo")}, "", "", 1),
                                      vm::Json{{"objectId", "g3"}},  // no rules, no slots
                                      vm::Json("not a game")});
    igm.OpenGamesDone(&games);
    ASSERT_EQ(igm.openGames.size(), 1u);
    ASSERT_EQ(rec.rows[1].size(), 1u);
    const GameRow& r = rec.rows[1][0];
    // Each name is followed by a colon, the last one too. Here the computer seat has no "(AI)"
    // mark, unlike in the rows of my own games.
    EXPECT_EQ(r.mainText, "Ann:Computer 1:");
    EXPECT_EQ(r.otherButton, "Join Game");
    EXPECT_EQ(r.otherText, "2 Slots Open");
    // There is nothing to leave in a game one has not joined, so the row has no leave action.
    EXPECT_FALSE(r.butCall);
    EXPECT_TRUE(r.ad);
    // Dead Planet is the only card set to 0 in Game, and this is the only flag that is off. The 60
    // of Vicious Triangle becomes pres.
    EXPECT_FALSE(r.lit);
    EXPECT_TRUE(r.hard);
    EXPECT_EQ(r.pres, 60);
    EXPECT_EQ(rec.counts[1], 1);
}

TEST_F(OnlineLists, MyGamesRowsSortAndBadge) {
    vm::Json games = vm::Json::array(
        {Game("waiting", 1, {Slot("Me", "creator")}, "", "2026-12-24T09:00:00.000Z", 2),
         Game("theirs", 2, {Slot("Me", "creator"), Slot("Bo")}, "bo", "2026-12-24T08:00:00.000Z"),
         Game("mineNew", 2, {Slot("Me", "creator"), Slot("Computer 1", "ai")}, "meId", "2026-12-24T11:00:00.000Z"),
         Game("mineOld", 2, {Slot("Bo", "creator"), Slot("Me")}, "meId", "2025-01-02T03:04:05.999Z"),
         // A record that lacks its rules is shown as a row that says so, and can be left.
         vm::Json{{"objectId", "broken"}, {"state", 2}, {"freeSlots", 0}}});
    // Given out of order on purpose. Games where it is my turn come first, the longest untouched
    // leading (2025 before 2026). Then comes the waiting game and last the one where another
    // player is to move, although that one is older than the waiting game.
    igm.MyGamesDone(&games);
    ASSERT_EQ(igm.myGames.size(), 4u);
    std::vector<std::string> order;
    for (const auto& g : igm.myGames) order.push_back(g.id);
    EXPECT_EQ(order, (std::vector<std::string>{"mineOld", "mineNew", "waiting", "theirs"}));
    const auto& rows = rec.rows[0];
    // Five rows for four games: the unreadable record is not kept in myGames and appears only as a
    // row at the end.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].otherButton, "Play Turn");
    EXPECT_EQ(rows[0].otherText, "");
    EXPECT_EQ(rows[1].mainText, "Me:(AI)Computer 1:");
    EXPECT_EQ(rows[2].otherText, "Waiting for 2 Players");
    EXPECT_EQ(rows[2].otherButton, "");
    EXPECT_EQ(rows[3].otherText, "Pbo's Turn");
    EXPECT_TRUE(rows[3].butCall);
    EXPECT_EQ(rows[4].mainText, "This game cannot be read");
    // An empty call means that the row cannot be opened, while butCall still lets the player leave
    // it.
    EXPECT_FALSE(rows[4].call);
    EXPECT_TRUE(rows[4].butCall);
    // Only mineOld and mineNew count: the badge shows turns to play, not the number of rows.
    EXPECT_EQ(rec.counts[0], 2);

    // Not my turn, or a broken record: pressing does nothing.
    bool loaded = false;
    igm.hooks.loadScene = [&](const std::string&) { loaded = true; };
    igm.GamePressed("theirs");
    igm.GamePressed("waiting");
    igm.GamePressed("broken");
    // Neither building the rows nor the three presses may have started a request, so the count is
    // still zero.
    EXPECT_EQ(vm::HttpClient::PendingCount(), 0u);
    EXPECT_FALSE(loaded);
}

// Finished games stay listed with their result and "View result"; leaving says what it does.
TEST_F(OnlineLists, FinishedGamesStayListedAndLeavingSaysWhatItEnds) {
    vm::Json left = Game("left", 3, {Slot("Me", "creator", "meId"), Slot("Bo")});
    // The flag on Bo's seat is what turns the plain "Finished." into a line naming who left.
    left["config"]["slots"][1]["left"] = true;
    vm::Json over = Game("over", 2, {Slot("Me", "creator", "meId"), Slot("Bo")}, "meId");
    // The state is still 2 and the current player is me, so this flag alone must make the game
    // finished and keep it off the badge.
    over["over"] = true;
    vm::Json games = vm::Json::array({Game("ended", 3, {Slot("Me")}), left, over,
                                      Game("run", 2, {Slot("Me"), Slot("Bo")}, "bo"),
                                      Game("lobbyMine", 1, {Slot("Me", "creator", "meId")}, "", "", 1),
                                      Game("lobbyTheirs", 1, {Slot("Bo", "creator", "boId"), Slot("Me")}, "", "", 1)});
    igm.MyGamesDone(&games);
    EXPECT_FALSE(igm.loading) << "no ended game is left behind the player's back";
    ASSERT_EQ(igm.myGames.size(), 6u);
    std::map<std::string, GameRow> rows;
    // Indexed by game id, so the checks below do not depend on how the list is sorted.
    for (const GameRow& r : rec.rows[0]) rows[r.gameID] = r;
    for (const char* id : {"ended", "left", "over"}) {
        EXPECT_EQ(rows[id].otherButton, "View result") << id;
        EXPECT_EQ(rows[id].leaveQuestion, InternetGameMAster::leaveFinished) << id;
    }
    EXPECT_EQ(rows["ended"].otherText, "Finished.");
    EXPECT_EQ(rows["left"].otherText, "Bo left, so the game ended.");
    EXPECT_EQ(rec.counts[0], 0) << "seeing a result is not a turn to play";
    EXPECT_EQ(rows["run"].leaveQuestion, InternetGameMAster::leaveEndsGame);
    EXPECT_EQ(rows["lobbyMine"].leaveQuestion, InternetGameMAster::leaveClosesGame);
    EXPECT_EQ(rows["lobbyTheirs"].leaveQuestion, "") << "the plain question: a waiting game goes on";

    // The result line comes from the finished game's last turn.
    SaveGame g;
    g.saveGM = SaveGM{};
    g.saveGM->gameOver = true;
    g.players.resize(3);
    const char* names[] = {"Ann", "Bo", "Cy"};
    // Bo and Cy tie at 62 with equal further stats, so they share the win. Once Cy's victory value
    // is 10 against Bo's 0, the lower one decides and Bo wins alone.
    int prestige[] = {40, 62, 62};
    for (int i = 0; i < 3; ++i) {
        g.players[i].playerName = names[i];
        g.players[i].stats = SaveStats{prestige[i], 0, 0};
    }
    EXPECT_EQ(InternetGameMAster::ResultLine(g), "Bo and Cy share the win with 62 prestige.");
    g.players[2].stats->victory = 10;
    EXPECT_EQ(InternetGameMAster::ResultLine(g), "Bo won with 62 prestige.");
    // Without gameOver the same figures give "led" instead of "won", because the game stopped
    // before it was decided.
    g.saveGM->gameOver = false;
    EXPECT_EQ(InternetGameMAster::ResultLine(g), "Bo led with 62 prestige.");
    // Results are cached in a static map by game id, so this entry supplies the line for "ended"
    // on the next pass. It must be cleared at the end, or other tests would see it.
    InternetGameMAster::results["ended"] = "Bo won with 62 prestige.";
    // The result the server keeps for a finished game is shown as it comes, without asking for
    // its last turn; its winners are the server's (the ink breaks a tie of prestige).
    auto seat = [](const char* name, int prestige, bool won) {
        return vm::Json{{"name", name}, {"ai", false}, {"prestige", prestige}, {"winner", won}};
    };
    // Index 2 is the game "over". The array holds copies, so changing the local variable would
    // have no effect. Both seats have 62 prestige, so only the winner flag can pick Bo.
    games[2]["result"] = {{"seats", vm::Json::array({seat("Me", 62, false), seat("Bo", 62, true)})}};
    // The first pass may have left requests pending, so the count is compared with this value and
    // not with zero.
    const size_t asked = vm::HttpClient::PendingCount();
    igm.MyGamesDone(&games);
    for (const GameRow& r : rec.rows[0]) {
        if (r.gameID == "ended" || r.gameID == "over") {
            EXPECT_EQ(r.otherText, "Bo won with 62 prestige.") << r.gameID;
        }
    }
    EXPECT_EQ(vm::HttpClient::PendingCount(), asked) << "a stored result needs no request";
    // Three winners show the joining rule: commas between the names and "and" before the last.
    const vm::Json tie = {{"seats", vm::Json::array({seat("Ann", 5, true), seat("Bo", 5, true), seat("Cy", 5, true)})}};
    EXPECT_EQ(InternetGameMAster::ResultLine(tie), "Ann, Bo and Cy share the win with 5 prestige.");
    // A result without seats gives an empty line, not an error.
    EXPECT_EQ(InternetGameMAster::ResultLine(vm::Json::object()), "");
    InternetGameMAster::results.clear();
}

TEST_F(OnlineLists, InvitationsAndTurnsOutsideTheSlots) {
    vm::Json games = vm::Json::array({Game("inv", 1, {Slot("Ann", "creator", "annId")}, "", "", 1),
                                      Game("seated", 1, {Slot("Ann", "creator"), Slot("Me", "invite")}, "", "", 1),
                                      Game("odd", 2, {Slot("Ann", "creator", "annId"), Slot("Me", "invite", "meId")},
                                           "", "", 0, 7)});
    igm.InvitesDone(&games);
    ASSERT_EQ(igm.invitedGames.size(), 3u);
    EXPECT_FALSE(igm.invitedGames[2].myTurn) << "a turn past the slots is nobody's";
    ASSERT_EQ(rec.rows[2].size(), 1u) << "an invitation to a game I sit in is not shown";
    EXPECT_EQ(rec.rows[2][0].otherText, "You are Invited!");
    EXPECT_EQ(rec.rows[2][0].otherButton, "Join Game");
    EXPECT_TRUE(rec.rows[2][0].butCall);
    EXPECT_EQ(rec.counts[2], 1);
    // The current player is blank, so the turn number alone decides. It counts from zero: 1 means
    // the second slot, which is mine.
    vm::Json turnOk = vm::Json::array({Game("ok", 2, {Slot("Ann", "creator", "annId"), Slot("Me", "invite", "meId")},
                                            "", "", 0, 1)});
    igm.InvitesDone(&turnOk);
    EXPECT_TRUE(igm.invitedGames[0].myTurn);
}

TEST_F(OnlineLists, GamePanelsShowRowsBadgesAndAskBeforeLeaving) {
    // The root is declared before the panels built on it, so it is destroyed after them.
    vm::Node root("root");
    GamePanelMaster panels(&root, {960, 500}, {1700, 580}, 860);
    panels.Start();
    panels.ShowPanels(true);
    std::string asked, left;
    std::function<void()> yes;
    panels.SetConfirm([&](const std::string& q, std::function<void()> y) {
        asked = q;
        yes = std::move(y);
    });
    GameRow r;
    r.mainText = "Ann:Me:";
    r.otherButton = "Play Turn";
    r.gameID = "g7";
    r.butCall = [&](const std::string& id) { left = id; };
    r.pres = 200;
    panels.SetRows(0, {r});
    // at() throws if no row was built, so the test fails here instead of reading past the end.
    GameSlot& row = *panels.gamePanels[0]->allGameSlots.at(0);
    EXPECT_EQ(row.presteigeCount->text, "Infinite");
    EXPECT_EQ(row.otherBut->picture, row.sprs[1]);
    EXPECT_EQ(row.advertCheck->picture, row.checkSprites[1]);
    // The click only raises the question. The row's butCall runs once the stored answer is called,
    // and it then receives the row's game id.
    row.but->Click();
    EXPECT_EQ(asked, "Leave Game?");
    EXPECT_EQ(left, "");
    yes();
    EXPECT_EQ(left, "g7");

    // Three on panel 2. A badge is shown or hidden through the label's parent, so panels without a
    // count show no badge.
    panels.AddCount(3, 2);
    EXPECT_TRUE(panels.counter.counts[2]->parent()->activeSelf());
    EXPECT_EQ(panels.counter.counts[2]->text, "3");
    EXPECT_FALSE(panels.counter.counts[0]->parent()->activeSelf());
    panels.PanelClicked(2);
    EXPECT_TRUE(panels.gamePanels[2]->view->activeSelf());
    EXPECT_FALSE(panels.gamePanels[0]->view->activeSelf());
    // The chosen tab cannot be pressed again, and it stands 5 units above the resting height,
    // which marks it as the open one.
    EXPECT_FALSE(panels.panelButtons[2]->interactable);
    EXPECT_TRUE(panels.panelButtons[0]->interactable);
    EXPECT_FLOAT_EQ(panels.panelButtons[2]->localPosition.y, panels.restingY + 5);
}

TEST_F(OnlineLists, CreatePanelEnablingRuleAndBody) {
    vm::Node root("root");
    InternetCreateGAme panel(&root);
    std::optional<InternetCreateGAme::CreateGameInfo> sent;
    panel.hooks.create = [&](const InternetCreateGAme::CreateGameInfo& i) { sent = i; };
    std::function<void(const std::string&, int)> chooser;
    bool chooserClosed = false;
    for (auto& s : panel.slots) {
        // All seats share this one variable, so it holds the callback of the seat that asked last.
        s->hooks.selectFriend = [&](std::function<void(const std::string&, int)> c) { chooser = std::move(c); };
        s->hooks.closeChooser = [&] { chooserClosed = true; };
    }
    panel.Show();
    auto& seats = panel.slots;
    EXPECT_EQ(seats[0]->slotType, SlotType::Creator);
    EXPECT_EQ(seats[0]->text->text, "Me");
    seats[0]->widget->Click();
    EXPECT_EQ(seats[0]->slotType, SlotType::Creator) << "the creator's seat cannot change";
    // Creator, Open, AI: the open seat makes the game creatable.
    EXPECT_TRUE(panel.createGameBut->interactable);
    seats[1]->widget->Click();  // Open -> Invite, no friend yet
    EXPECT_EQ(seats[1]->slotType, SlotType::Invite);
    // An invitation without a friend's name blocks creation until the chooser has answered.
    EXPECT_FALSE(panel.createGameBut->interactable);
    seats[1]->inviteButton->Click();
    ASSERT_TRUE(chooser);
    // Stands in for the friend list, which answers with a name and an avatar number.
    chooser("Bo", 3);
    EXPECT_TRUE(chooserClosed);
    EXPECT_EQ(seats[1]->invitedName, "Bo");
    EXPECT_TRUE(panel.createGameBut->interactable);
    seats[2]->widget->Click();  // AI -> Empty
    EXPECT_EQ(seats[2]->slotType, SlotType::Empty);

    panel.prestiege->SetValue(200);
    EXPECT_EQ(panel.prestiegeText->text, "Infinite");
    panel.literary->SetIsOn(true);
    panel.CreateGame();
    ASSERT_TRUE(sent);
    // The text is compared whole, so the order of the members counts too. The empty seats are left
    // out, the friend's avatar is not sent, and the "Infinite" target travels as the plain 200.
    // 2147483647 is the largest signed 32-bit value.
    EXPECT_EQ(InternetGameMAster::CreateBody(*sent).dump(),
              R"({"typeId":1,"slots":[{"type":"creator"},{"type":"invite","displayName":"Bo"}],)"
              R"("fameCards":{"The Chinatown Connection":1,"Dead Planet":1,"Vicious Triangle":200,"Lady of the West":0},)"
              R"("turnMaxSec":2147483647})");

    EXPECT_FALSE(panel.parent->activeSelf()) << "creating closes the panel";
    panel.Show();
    // Clicking the invitation seat again forgets the friend and makes it a computer seat; the
    // cycle goes on round to an empty seat and an open one.
    seats[1]->widget->Click();
    EXPECT_EQ(seats[1]->slotType, SlotType::AI);
    EXPECT_EQ(seats[1]->text->text, "Computer");
    EXPECT_EQ(seats[1]->invitedName, "");
    // The seats now hold the creator, a computer and empty places. With no open seat and no
    // invited friend the game cannot be created.
    EXPECT_FALSE(panel.createGameBut->interactable);
    // Starting from Empty, four clicks go once round the cycle and end at Empty again, so this
    // seat does not affect the next check.
    for (SlotType next : {SlotType::Open, SlotType::Invite, SlotType::AI, SlotType::Empty}) {
        seats[2]->widget->Click();
        EXPECT_EQ(seats[2]->slotType, next);
    }
    seats[3]->widget->Click();
    EXPECT_TRUE(panel.createGameBut->interactable);

    // A press on a seat's picture lands on the seat itself.
    vm::Vec3 picture = seats[3]->mainImage->position();
    // The first hit must be the seat's widget. If the picture lying on it came first, a press
    // there would not reach the seat.
    auto hits = vm::HitTest(root, {picture.x, picture.y});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().node, seats[3]->widget);

    // A round-limit game: the rounds in their own member, no prestige target, and the slider
    // says what it sets.
    EXPECT_EQ(panel.targetCaption->text, "Prestige target");
    panel.highscore->SetIsOn(true);
    EXPECT_EQ(panel.targetCaption->text, "Rounds");
    EXPECT_TRUE(panel.rounds->activeSelf());
    EXPECT_FALSE(panel.prestiege->activeSelf());
    // The fraction is cut off, not rounded: 4.7 shows as 4, and 4 is also what the body sends.
    panel.rounds->SetValue(4.7f);
    EXPECT_EQ(panel.roundText->text, "4");
    panel.advert->SetIsOn(false);
    panel.CreateGame();
    vm::Json fame = InternetGameMAster::CreateBody(*sent)["fameCards"];
    // A round-limit game is marked by the value 2 on the first card, and "Round Limit" carries the
    // rounds. The 200 from the hidden prestige slider is still sent.
    EXPECT_EQ(fame.dump(), R"({"The Chinatown Connection":2,"Dead Planet":1,"Vicious Triangle":200,"Lady of the West":0,"Round Limit":4})");
    vm::Json game = Game("h", 1, {Slot("Me")});
    game["config"]["fameCards"] = fame;
    EXPECT_EQ(TurnCheck::RoundLimit(game), 4);
    // Only the marker goes back to 1 while "Round Limit" stays at 4, which shows that the marker
    // decides and not the presence of the rounds.
    game["config"]["fameCards"]["The Chinatown Connection"] = 1;
    EXPECT_FALSE(TurnCheck::RoundLimit(game)) << "only a round-limit game has rounds";
}

TEST_F(OnlineLists, SixSeatsSendFive) {
    InternetGameMAster::CreateGameInfo info;
    // One seat more than a game can send: CreateBody drops the extra one instead of passing six
    // on.
    for (int i = 0; i < 6; ++i) info.slots.push_back({"open", ""});
    EXPECT_EQ(InternetGameMAster::CreateBody(info)["slots"].size(), 5u);
}

}  // namespace

namespace {

TEST_F(OnlineLists, TheAutomaticRefreshWaitsWhileAPanelIsOpen) {
    igm.refreshTime = 30;
    igm.SetupAllGames();
    EXPECT_TRUE(rec.shown);
    EXPECT_EQ(vm::HttpClient::PendingCount(), 3u) << "the three lists at once";
    EXPECT_FLOAT_EQ(igm.currentRefreshTime, 30);
    bool panelOpen = true;
    igm.hooks.refreshPaused = [&] { return panelOpen; };
    // Makes the refresh due at once, without letting 30 seconds pass.
    igm.currentRefreshTime = 0;
    igm.Update();
    EXPECT_EQ(vm::HttpClient::PendingCount(), 3u);
    panelOpen = false;
    // The pause did not use up the refresh: it stayed due, so the first update after the panel
    // closes sends it. The first three requests are still pending, which makes six.
    igm.Update();
    EXPECT_EQ(vm::HttpClient::PendingCount(), 6u);
    igm.Logout();
    EXPECT_FALSE(rec.shown);
    EXPECT_EQ(vm::HttpClient::PendingCount(), 0u) << "signing out stops the lists' requests";
}

}  // namespace
