// Online games against a real backend (scripts/server): the lists, creating and joining, uploads
// and their retries, friends and avatars, and whole games played by separate clients through the
// real scenes "Internet" and "Main". Each client has its own data folder and its own sign-in; the
// process plays them one after another, as the server sees separate devices.
#include <gtest/gtest.h>

#include <algorithm>
extern char** environ;
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include <chrono>
#include <filesystem>
#include <thread>

#include "BackendServer.h"
#include "cards/BaseCard.h"
#include "cards/HandMaster.h"
#include "game/GameMaster.h"
#include "game/Game_Rules.h"
#include "game/Game_Single.h"
#include "game/LogMaster.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "game/SaveMaster.h"
#include "game/TableContext.h"
#include "game/TurnMaster.h"
#include "menus/GamePanelMaster.h"
#include "online/Backend.h"
#include "ui_kit/LoadingOverlay.h"
#include "menus/FriendMaster.h"
#include "online/InstallationIDGenerator.h"
#include "menus/InternetChangeAvatar.h"
#include "menus/InternetGameMAster.h"
#include "online/InternetSendMaster.h"
#include "menus/LoginMaster.h"
#include "online/PendingTurns.h"
#include "menus/TurnUploadPanel.h"
#include "persistence/PlayerPhases.h"
#include "persistence/SaveGame.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/HttpClient.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "platform/TextField.h"
#include "platform/Toggle.h"
#include "platform/Window.h"
#include "scenes/Scenes.h"
#include "support/Screenshot.h"
#include "replay/EndGameRules.h"
#include "table_ui/ConfirmOverlay.h"
#include "table_ui/EndGameOverlay.h"
#include "table_ui/ScoreTrack.h"
#include "platform/PartName.h"

namespace {

bool WaitFor(const std::function<bool()>& pred, double seconds = 60) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        vm::Engine::Get().Step(1);
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return pred();
}

int counter = 0;
std::string UniqueName(const std::string& who) {
    return who + std::to_string(::getpid() % 100000) + "g" + std::to_string(++counter);
}

// One device: a data folder with its token file.
struct Client {
    std::string name;
    std::filesystem::path dir;
    LoginJson login;
};

// Rows of a list as the recorder saw them.
struct Recorder : IGameLists {
    std::map<int, std::vector<GameRow>> rows;
    std::map<int, int> counts;
    void ShowPanels(bool) override {}
    void SetRows(int panel, const std::vector<GameRow>& r) override { rows[panel] = r; }
    void AddCount(int amount, int pos) override { counts[pos] = amount; }
};

// Friend rows as the friend list would show them.
struct FriendRows : IFriendRows {
    std::vector<std::pair<std::string, FriendCall>> rows;
    void Clear() override { rows.clear(); }
    void Add(const std::string& n, int, FriendCall c) override { rows.emplace_back(n, std::move(c)); }
    void Remove(const std::string& n) override {
        std::erase_if(rows, [&](const auto& r) { return r.first == n; });
    }
    bool Has(const std::string& n) const {
        return std::any_of(rows.begin(), rows.end(), [&](const auto& r) { return r.first == n; });
    }
};

Backend::Result Call(const std::string& fn, const vm::Json& body) {
    bool done = false;
    Backend::Result got;
    Backend::Function(fn, body, [&](const Backend::Result& r) {
        got = r;
        got.response = nullptr;
        done = true;
    });
    EXPECT_TRUE(WaitFor([&] { return done; }));
    return got;
}

class GamesIntegration : public ::testing::Test {
protected:
    void SetUp() override {
        BackendServer& server = BackendServer::Get();
        world.emplace(TableContext::Options{PresentationSpeed::Instant, std::nullopt, false});
        vm::Settings::Reload();
        vm::Settings::Set("backend_address", server.url);
        vm::Settings::Set("application_id", server.appId);
        InstallationIDGenerator().Start();
        vm::RegisterScenes();
        Game_Single::Reset();
    }
    void TearDown() override {
        vm::SceneManager::Unload();
        LoginMaster::login.reset();
        Game_Single::Reset();
        world.reset();
    }

    // A new account, signed in on a device of its own.
    Client NewClient(const std::string& who, int avatar = 1) {
        Client c;
        c.name = exactNames ? who : UniqueName(who);
        c.dir = std::filesystem::path(BackendServer::Get().data) / ("device-" + c.name);
        std::filesystem::create_directories(c.dir);
        std::string email = c.name + "@example.com";
        bool done = false;
        Backend::Result r;
        auto keep = [&](const Backend::Result& x) {
            r = x;
            r.response = nullptr;
            done = true;
        };
        Backend::Post("/parse/users", {{"username", email}, {"password", "pw-" + c.name}, {"displayName", c.name}, {"avatar", avatar}},
                      Backend::Installation, keep);
        EXPECT_TRUE(WaitFor([&] { return done; }));
        EXPECT_TRUE(r.ok) << r.message;
        done = false;
        Backend::Post("/parse/login", {{"username", email}, {"password", "pw-" + c.name}}, Backend::Installation, keep);
        EXPECT_TRUE(WaitFor([&] { return done; }));
        EXPECT_TRUE(r.ok) << r.message;
        c.login.username = c.name;
        c.login.email = email;
        c.login.token = r.json.value("sessionToken", "");
        c.login.objectID = r.json.value("objectId", "");
        c.login.icon = avatar;
        vm::Files::SetDataFolder(c.dir);
        EXPECT_TRUE(LoginJson::Save(c.login));
        return c;
    }

    // Switches the process to the client's device, off any scene.
    void Use(const Client& c) {
        vm::SceneManager::Unload();
        vm::Files::SetDataFolder(c.dir);
        LoginMaster::login = LoginJson::Load();
    }

    // The real online screen of the client, lists loaded.
    InternetGameMAster& OpenInternet(const Client& c) {
        Use(c);
        EXPECT_TRUE(vm::SceneManager::LoadScene("Internet"));
        InternetGameMAster* igm = InternetGameMAster::instance;
        EXPECT_NE(igm, nullptr);
        EXPECT_TRUE(WaitFor([&] { return !igm->Busy() && !igm->loading; }));
        return *igm;
    }

    static bool InScene(const std::string& name) {
        return vm::SceneManager::Active() && vm::SceneManager::Active()->name == name;
    }

    // Opens the client's game whose turn it is and waits at its table.
    void OpenMyTurn(const Client& c, const std::string& gameID) {
        InternetGameMAster& igm = OpenInternet(c);
        auto it = std::find_if(igm.myGames.begin(), igm.myGames.end(), [&](const auto& g) { return g.id == gameID; });
        ASSERT_NE(it, igm.myGames.end()) << c.name << " does not list the game";
        ASSERT_TRUE(it->myTurn || it->finished) << "not " << c.name << "'s turn";
        igm.GamePressed(gameID);
        ASSERT_TRUE(WaitFor([] { return InScene("Main") && GameMaster::instance; })) << "the table did not open";
        auto prev = TurnMaster::instance->hooks.showEndOfGame;
        TurnMaster::instance->hooks.showEndOfGame = [this, c, prev] {
            ++endShown[c.name];
            if (prev) prev();
        };
        // A finished game shows its result as the table opens, before the hook above was set.
        if (EndGameOverlay::instnace && EndGameOverlay::instnace->Showing()) ++endShown[c.name];
    }

    static vm::Button* Visible(const char* name) {
        vm::Scene* scene = vm::SceneManager::Active();
        auto* b = scene ? dynamic_cast<vm::Button*>(scene->root()->Find(name)) : nullptr;
        return b && b->activeInHierarchy() ? b : nullptr;
    }

    // At the table: the turn-start screen, the other seats' last turns skipped, and the turn runs
    // (or, in a finished game, the result shows).
    void StartMyTurn() {
        // A finished game opens on its result, without a turn screen.
        ASSERT_TRUE(WaitFor([] {
            return TurnMaster::instance && (TurnMaster::instance->turnStartPanel->activeInHierarchy() ||
                                            (GameMaster::instance && GameMaster::instance->gameOver));
        }));
        if (!GameMaster::instance->gameOver) TurnMaster::instance->turnStartButton->Click();
        ASSERT_TRUE(WaitFor([] {
            if (vm::Button* skip = Visible("ReplaySkipButton")) skip->Click();
            if (GameMaster::instance && GameMaster::instance->gameOver) return true;
            PlayerBase* p = TurnMaster::instance ? TurnMaster::instance->GetPlayerTurn() : nullptr;
            return p && p->turn && p->currentPhase == PlayerPhases::Main;
        }));
    }

    // The turn ended at once (after its question).
    void EndMyTurn() {
        ASSERT_NO_FATAL_FAILURE(StartMyTurn());
        if (GameMaster::instance->gameOver) return;  // a finished game shows its result instead
        PlayerBase* me = TurnMaster::instance->GetPlayerTurn();
        ASSERT_EQ(me->playerName, *LoginMaster::login->username);
        TurnMaster::instance->PlayerTurnEnd();
        ASSERT_NE(ConfirmOverlay::instance, nullptr);
        ConfirmOverlay::instance->Confirm();
    }

    // Plays the client's turn and waits until the upload took the client back to the lists.
    void PlayTurn(const Client& c, const std::string& gameID) {
        ASSERT_NO_FATAL_FAILURE(OpenMyTurn(c, gameID));
        ASSERT_NO_FATAL_FAILURE(EndMyTurn());
        ASSERT_TRUE(WaitFor([] { return InScene("Internet"); })) << c.name << " did not go back to the lists";
    }

    std::string CreateGame(const Client& c, const std::vector<InternetGameMAster::CreateSlot>& slots, int rounds) {
        InternetGameMAster& igm = OpenInternet(c);
        size_t before = igm.myGames.size();
        InternetGameMAster::CreateGameInfo info;
        info.slots = slots;
        info.highscore = rounds > 0;
        info.preteige = rounds > 0 ? rounds : 60;
        igm.CreateGAme(info);
        EXPECT_TRUE(WaitFor([&] { return !igm.loading && !igm.Busy() && igm.myGames.size() == before + 1; }));
        return igm.myGames.empty() ? "" : igm.myGames.back().id;
    }

    void Join(const Client& c, const std::string& id) {
        InternetGameMAster& igm = OpenInternet(c);
        igm.GamePressed(id);
        EXPECT_TRUE(igm.loading) << c.name << " has no row for the game";
        EXPECT_TRUE(WaitFor([&] { return !igm.loading && !igm.Busy(); }));
        // The player is taken to the game joined, among their own.
        EXPECT_TRUE(std::any_of(igm.myGames.begin(), igm.myGames.end(), [&](const auto& g) { return g.id == id; }));
        auto* panels = dynamic_cast<GamePanelMaster*>(igm.lists);
        ASSERT_NE(panels, nullptr);
        EXPECT_EQ(panels->currentPanel, 0);
    }

    vm::Json GameObject(const Client& c, const std::string& id) {
        Use(c);
        auto r = Call("listGames", {{"typeId", 1}, {"limit", 100}, {"skip", 0}});
        for (const vm::Json& g : (*Backend::First(r.json))["games"])
            if (g["objectId"] == id) return g;
        return nullptr;
    }
    int Turns(const Client& c, const std::string& id) {
        Use(c);
        auto r = Call("listTurns", {{"gameId", id}, {"limit", 10}});
        return r.ok ? static_cast<int>((*Backend::First(r.json))["turns"].size()) : -1;
    }

    // A game of Ann, Bob and a computer seat at Bob's turn: Ann's first turn played, off any scene.
    std::string GameAtBobsTurn(const Client& a, const Client& b) {
        std::string id = CreateGame(a, {{"creator", ""}, {"invite", b.name}, {"ai", ""}}, 4);
        if (id.empty()) return id;
        Join(b, id);
        PlayTurn(a, id);
        vm::SceneManager::Unload();
        return id;
    }

    // Bob's device as a process of its own, running FaultChildEndsItsTurn on the game; it leaves
    // marks in its data folder ("playing", "sending", the seats started) and waits for "go".
    // Its pid, or 0.
    static pid_t StartFaultChild(const Client& b, const std::string& id) {
        std::filesystem::create_directories(b.dir / "marks");
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        for (const std::string& e : BackendServer::Get().ChildEnvironment()) env.push_back(e);
        env.push_back("VELLUMARK_FAULT_CHILD_DIR=" + b.dir.string());
        env.push_back("VELLUMARK_FAULT_CHILD_GAME=" + id);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        std::string filter = "--gtest_filter=GamesIntegration.FaultChildEndsItsTurn";
        char* argv[] = {self.data(), filter.data(), nullptr};
        pid_t child = 0;
        return posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()) == 0 ? child : 0;
    }

    // Bob's device (StartFaultChild) reaches his turn; then `fault` befalls the server, he ends his
    // turn, and the turn is on its way or kept. The device's pid; 0 (with a failure) when a step
    // did not come.
    pid_t BobEndsHisTurnAfter(const Client& b, const std::string& id, const std::function<void()>& fault) {
        const std::filesystem::path marks = b.dir / "marks";
        const pid_t child = StartFaultChild(b, id);
        EXPECT_NE(child, 0);
        auto waitMark = [&](const char* name) {
            return WaitFor([&] { return std::filesystem::exists(marks / name); }, 60);
        };
        if (!child) return 0;
        if (!waitMark("playing")) {
            ADD_FAILURE() << "Bob's device did not reach his turn";
            return 0;
        }
        fault();
        std::ofstream(marks / "go") << "go";
        if (!waitMark("sending")) {
            ADD_FAILURE() << "Bob's turn did not leave";
            return 0;
        }
        return child;
    }

    // Bob's device (StartFaultChild) started his turn and the computer seat's after it, nobody
    // else's; the game log the server holds has no word of the transport.
    void ExpectOnlyBobsTurnAndNoTransportText(const Client& b, const std::string& id);

    std::optional<TableContext> world;
    std::map<std::string, int> endShown;
    bool exactNames = false;  // accounts named as given, not made unique
};

TEST_F(GamesIntegration, ListsJoiningAndANewGameFromItsSlots) {
    Client a = NewClient("Ann"), b = NewClient("Bob");
    std::string id = CreateGame(a, {{"creator", ""}, {"open", ""}, {"open", ""}, {"ai", ""}}, 0);
    ASSERT_FALSE(id.empty());
    {
        InternetGameMAster& igm = OpenInternet(a);
        EXPECT_TRUE(std::none_of(igm.openGames.begin(), igm.openGames.end(), [&](const auto& g) { return g.id == id; }))
            << "my own game is not open to me";
        ASSERT_EQ(igm.myGames.size(), 1u);
        EXPECT_FALSE(igm.myGames[0].myTurn);
        // Pressing a game that is not my turn does nothing.
        igm.GamePressed(id);
        EXPECT_FALSE(igm.Busy());
        auto* row = vm::SceneManager::Active()->root()->Find("GamePanel0");
        ASSERT_NE(row, nullptr);
    }
    Recorder rec;
    {
        InternetGameMAster& igm = OpenInternet(b);
        igm.lists = &rec;
        igm.GetOpenGames();
        ASSERT_TRUE(WaitFor([&] { return !igm.Busy(); }));
        ASSERT_TRUE(std::any_of(igm.openGames.begin(), igm.openGames.end(), [&](const auto& g) { return g.id == id; }));
        auto row = std::find_if(rec.rows[1].begin(), rec.rows[1].end(), [&](const GameRow& r) { return r.gameID == id; });
        ASSERT_NE(row, rec.rows[1].end());
        EXPECT_EQ(row->mainText, a.name + ":Computer 1:");
        EXPECT_EQ(row->otherText, "2 Slots Open");
    }
    // Before anyone joins, the creator's row waits for two players.
    {
        InternetGameMAster& igm = OpenInternet(a);
        igm.lists = &rec;
        igm.GetOpenGames();
        ASSERT_TRUE(WaitFor([&] { return !igm.Busy(); }));
        ASSERT_EQ(rec.rows[0].size(), 1u);
        EXPECT_EQ(rec.rows[0][0].otherText, "Waiting for 2 Players");
        EXPECT_EQ(rec.rows[0][0].mainText, a.name + ":(AI)Computer 1:");
    }
    Join(b, id);
    Client c = NewClient("Cat");
    Join(c, id);
    // Now the game runs and it is the creator's turn; it has no turn yet, so it starts new.
    InternetGameMAster& igm = OpenInternet(a);
    ASSERT_EQ(igm.myGames.size(), 1u);
    ASSERT_TRUE(igm.myGames[0].myTurn);
    std::shared_ptr<SaveGame> started;
    igm.hooks.loadScene = [&](const std::string& scene) {
        EXPECT_EQ(scene, "Main");
        started = Game_Single::currentLoad;
    };
    igm.GamePressed(id);
    ASSERT_TRUE(WaitFor([&] { return started != nullptr; }));
    EXPECT_FALSE(started->deck) << "a new game";
    ASSERT_EQ(started->players.size(), 4u);
    EXPECT_EQ(started->players[0].playerName, a.name);
    EXPECT_FALSE(started->players[0].ai);
    EXPECT_EQ(started->players[3].playerName, "Computer 1");
    EXPECT_TRUE(started->players[3].ai) << "the computer slot's seat plays as a computer";
    EXPECT_EQ(started->internet->gameID, id);
}

// Signing in on the screen itself lists the open games at once, without a press of Refresh.
TEST_F(GamesIntegration, SigningInOnTheScreenListsTheOpenGames) {
    Client a = NewClient("Ann"), b = NewClient("Bob");
    std::string open = CreateGame(b, {{"creator", ""}, {"open", ""}}, 0);
    ASSERT_FALSE(open.empty());
    Use(a);
    LoginJson::Delete();
    LoginMaster::login.reset();
    ASSERT_TRUE(vm::SceneManager::LoadScene("Internet"));
    vm::Node* root = vm::SceneManager::Active()->root();
    dynamic_cast<vm::TextField*>(root->Find("EmailInput"))->SetText(a.name + "@example.com");
    dynamic_cast<vm::TextField*>(root->Find("PasswordInput"))->SetText("pw-" + a.name);
    dynamic_cast<vm::Button*>(root->Find("LoginButton"))->Click();
    InternetGameMAster* igm = InternetGameMAster::instance;
    ASSERT_TRUE(WaitFor([&] { return LoginMaster::login && !LoginMaster::instnace->Busy() && !igm->Busy() && !igm->loading; }));
    EXPECT_TRUE(std::any_of(igm->openGames.begin(), igm->openGames.end(), [&](const auto& g) { return g.id == open; }));
    dynamic_cast<vm::Button*>(root->Find("Tab1"))->Click();
    EXPECT_FALSE(root->Find("GamePanel1Empty")->activeSelf()) << "the open game is listed";

    // A game Bob makes while Ann's screen is open shows when she turns to its list again.
    ASSERT_TRUE(WaitFor([&] { return !igm->Busy() && !igm->loading; }));
    const auto ann = LoginMaster::login;  // the session of her sign-in on the screen
    LoginMaster::login = b.login;
    InternetGameMAster::CreateGameInfo info;
    info.slots = {{"creator", ""}, {"open", ""}};
    info.preteige = 60;
    Backend::Result made = Call("createGame", InternetGameMAster::CreateBody(info));
    LoginMaster::login = ann;
    ASSERT_TRUE(made.ok) << made.message;
    const size_t before = igm->openGames.size();
    igm->currentRefreshTime = igm->refreshTime - igm->staleAfter - 1;
    dynamic_cast<vm::Button*>(root->Find("Tab0"))->Click();
    ASSERT_TRUE(WaitFor([&] { return !igm->Busy() && !igm->loading; }));
    EXPECT_EQ(igm->openGames.size(), before + 1);
    // Turning straight back does not fetch again.
    dynamic_cast<vm::Button*>(root->Find("Tab1"))->Click();
    EXPECT_FALSE(igm->Busy());
}

TEST_F(GamesIntegration, ARefusedUploadIsSentOnceAndShowsTheServersMessage) {
    Client a = NewClient("Ann");
    Use(a);
    vm::Node root("root");
    LogMaster log(&root, nullptr);
    vm::PartName<LogMaster> logName(&log);
    InternetSendMaster send;
    int scenes = 0;
    std::vector<std::pair<std::string, bool>> problems;
    send.hooks.loadScene = [&](const std::string&) { ++scenes; };
    send.hooks.showProblem = [&](const std::string& m, bool refused) { problems.emplace_back(m, refused); };
    // A game this account does not sit in: the server refuses the upload, once and for good.
    SaveGame g;
    g.internet = SaveInternet{true, std::string("NoSuchGame1")};
    g.players.resize(2);
    g.players[0].playerName = "x";
    g.players[1].playerName = "y";
    send.SendSave(g);
    EXPECT_EQ(PendingTurns::Of(*a.login.objectID).size(), 1u) << "kept before it is sent";
    ASSERT_TRUE(WaitFor([&] { return !send.Busy(); }));
    EXPECT_EQ(send.tries, 1) << "a refusal is not sent again";
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(problems[0].second);
    EXPECT_FALSE(problems[0].first.empty()) << "the server's own words";
    EXPECT_EQ(scenes, 0) << "the player reads the message at the table";
    EXPECT_TRUE(log.logList.empty()) << "nothing of it in the shared game log";
    EXPECT_TRUE(PendingTurns::Of(*a.login.objectID).empty()) << "refused for good: not kept";
    EXPECT_FALSE(send.Waiting());
    // Retry now means: open the game again from the server.
    std::string reloaded;
    send.hooks.reloadGame = [&](const std::string& id) { reloaded = id; };
    send.Retry();
    EXPECT_EQ(reloaded, "NoSuchGame1");
    EXPECT_EQ(send.tries, 1);
}

TEST_F(GamesIntegration, FriendsAndAvatars) {
    Client a = NewClient("Ann", 2), b = NewClient("Bob", 5), c = NewClient("Cat");
    Use(a);
    vm::Node root("root");
    FriendMaster fm;
    FriendRows rows;
    fm.friendList = &rows;
    fm.parent = root.AddChild<vm::Node>("panel");
    fm.addFriend = root.AddChild<vm::Node>("add");
    fm.blockUser = root.AddChild<vm::Node>("block");
    fm.addFriendInput = root.AddChild<vm::TextField>("addInput");
    fm.blockInput = root.AddChild<vm::TextField>("blockInput");
    auto settle = [&] { ASSERT_TRUE(WaitFor([&] { return !fm.Busy(); })); };

    fm.Show();
    settle();
    EXPECT_TRUE(rows.rows.empty());
    fm.ShowAddFriend();
    fm.addFriendInput->SetText(b.name);
    fm.AddFriend();
    EXPECT_EQ(fm.addFriendInput->text(), "");
    EXPECT_FALSE(fm.addFriend->activeSelf());
    settle();
    ASSERT_TRUE(rows.Has(b.name));
    std::string said = "unset";
    fm.hooks.message = [&](const std::string& m) { said = m; };
    fm.addFriendInput->SetText("Nobody Here 42");
    fm.AddFriend();  // an unknown name: the server's answer is shown, the list fetched again all the same
    int before = fm.listed;
    settle();
    EXPECT_EQ(fm.listed, before + 1);
    EXPECT_EQ(said, "No player is called Nobody Here 42.");

    // Blocking does not refresh the list.
    before = fm.listed;
    fm.blockInput->SetText(c.name);
    fm.BlockUser();
    settle();
    EXPECT_EQ(fm.listed, before);

    // Removing: the row goes before the server answers, then the list comes again.
    fm.DeleteFriendRow(b.name);
    EXPECT_FALSE(rows.Has(b.name));
    before = fm.listed;
    settle();
    EXPECT_EQ(fm.listed, before + 1);
    EXPECT_FALSE(rows.Has(b.name));

    // The chooser's callback is attached to its rows, and forgotten when the panel closes.
    fm.addFriendInput->SetText(b.name);
    fm.AddFriend();
    settle();
    std::string chosen;
    int chosenIcon = -1;
    fm.SelectFriend([&](const std::string& n, int icon) {
        chosen = n;
        chosenIcon = icon;
    });
    settle();
    ASSERT_EQ(rows.rows.size(), 1u);
    rows.rows[0].second(rows.rows[0].first, 5);
    EXPECT_EQ(chosen, b.name);
    fm.Hide();
    EXPECT_FALSE(fm.tempAction);
    fm.Show();
    settle();
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_FALSE(rows.rows[0].second) << "a plain list's rows do nothing when pressed";

    // The avatar: stored on success, the token file untouched when the server refuses it.
    InternetChangeAvatar change;
    auto* picture = root.AddChild<vm::Image>("avatar");
    change.picture = picture;
    change.hooks.avatarPicture = [](int i) { return "avatar" + std::to_string(i); };
    change.Chosen(7);
    ASSERT_TRUE(WaitFor([&] { return !change.Busy(); }));
    EXPECT_EQ(LoginJson::Load()->icon, 7);
    EXPECT_EQ(LoginMaster::login->icon, 7);
    change.Chosen(640);
    EXPECT_EQ(picture->picture, "avatar640") << "the new picture shows at once";
    ASSERT_TRUE(WaitFor([&] { return !change.Busy(); }));
    EXPECT_EQ(LoginJson::Load()->icon, 7) << "the next launch shows the stored one";
}

// Two people and a computer seat play a round-limit game through the server to its end.
TEST_F(GamesIntegration, TwoClientsPlayAWholeGameWithAComputerSeat) {
    vm::Window window("Vellumark online game", 1280, 720);
    vm::Renderer renderer(window);
    Client a = NewClient("Ann"), b = NewClient("Bob");
    std::string id = CreateGame(a, {{"creator", ""}, {"invite", b.name}, {"ai", ""}}, 2);
    ASSERT_FALSE(id.empty());
    {
        InternetGameMAster& igm = OpenInternet(b);
        ASSERT_EQ(igm.invitedGames.size(), 1u);
        ASSERT_EQ(igm.invitedGames[0].id, id);
    }
    Join(b, id);
    EXPECT_EQ(GameObject(a, id)["state"], 2);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        ASSERT_NO_FATAL_FAILURE(PlayTurn(a, id));
        EXPECT_EQ(GameObject(b, id)["currentPlayer"]["user"]["objectId"], *b.login.objectID);
        if (round == 1) {
            // The last turn: the computer seat plays on Bob's device, the game ends there and Bob
            // stays at the table with the result.
            ASSERT_NO_FATAL_FAILURE(OpenMyTurn(b, id));
            ASSERT_NO_FATAL_FAILURE(EndMyTurn());
            ASSERT_TRUE(WaitFor([&] { return endShown[b.name] == 1 && !InternetSendMaster::instance->Busy(); }));
            EXPECT_TRUE(InScene("Main"));
            EXPECT_TRUE(GameMaster::instance->gameOver);
            {
                // The server keeps the result of its own replay: the one the end screen shows.
                // (Asked from Bob's table, which stays open.)
                vm::Json result;
                auto r = Call("listGames", {{"typeId", 1}, {"limit", 100}, {"skip", 0}});
                for (const vm::Json& g : (*Backend::First(r.json))["games"])
                    if (g["objectId"] == id) result = g.value("result", vm::Json());
                ASSERT_TRUE(result.is_object()) << r.json.dump();
                const std::vector<PlayerBase*>& seats = GameMaster::instance->allPlayers;
                const std::vector<PlayerBase*> winners = EndGameRules::Winners(seats);
                ASSERT_EQ(result["seats"].size(), seats.size());
                for (size_t i = 0; i < seats.size(); ++i) {
                    EXPECT_EQ(result["seats"][i]["name"], seats[i]->playerName);
                    EXPECT_EQ(result["seats"][i]["prestige"], seats[i]->playerStats->victoryPoints);
                    EXPECT_EQ(result["seats"][i]["winner"], std::count(winners.begin(), winners.end(), seats[i]) == 1);
                }
            }
            // The end-of-game overlay offers Ann as a friend: not Bob himself, not the computer.
            EndGameOverlay* end = EndGameOverlay::instnace;
            ASSERT_NE(end, nullptr);
            ASSERT_TRUE(end->Showing());
            ASSERT_TRUE(WaitFor([&] { return end->tracks[0]->addFriendButton->activeSelf(); }, 20));
            EXPECT_FALSE(end->tracks[1]->addFriendButton->activeSelf());
            EXPECT_FALSE(end->tracks[2]->addFriendButton->activeSelf());
            // For a person to look at, not compared: the game behind the overlay (the deal, the
            // computer seat's words, the log) differs from run to run.
            vm::Engine::Get().Step(3);
            std::string error;
            EXPECT_TRUE(renderer.Screenshot(std::filesystem::absolute("screenshots") / "online_end_of_game.png", &error))
                << error;
            end->tracks[0]->addFriendButton->Click();
            EXPECT_FALSE(end->tracks[0]->addFriendButton->activeSelf()) << "hidden at once";
            ASSERT_TRUE(WaitFor([] { return vm::HttpClient::PendingCount() == 0; }));
        } else {
            ASSERT_NO_FATAL_FAILURE(PlayTurn(b, id));
        }
    }
    // Each upload was one turn: two of Ann's, two of Bob's (the computer's went with them).
    EXPECT_EQ(Turns(a, id), 4);
    // Ann opens the finished game, sees the result once, and that closes the game.
    ASSERT_NO_FATAL_FAILURE(OpenMyTurn(a, id));
    ASSERT_NO_FATAL_FAILURE(EndMyTurn());
    ASSERT_TRUE(WaitFor([&] { return endShown[a.name] == 1 && !InternetSendMaster::instance->Busy(); }));
    {
        // Ann has not befriended Bob: she is offered him. He made her his friend from his overlay.
        EndGameOverlay* end = EndGameOverlay::instnace;
        ASSERT_TRUE(WaitFor([&] { return end->tracks[1]->addFriendButton->activeSelf(); }, 20));
        EXPECT_FALSE(end->tracks[0]->addFriendButton->activeSelf());
    }
    // Ann leaves the game from the end-of-game display, and is back at her games without it ...
    ASSERT_TRUE(InScene("Main"));
    ASSERT_TRUE(EndGameOverlay::instnace->leaveButton->activeInHierarchy());
    EndGameOverlay::instnace->leaveButton->Click();
    ASSERT_TRUE(ConfirmOverlay::instance->Showing());
    EXPECT_EQ(ConfirmOverlay::instance->topText->text, InternetGameMAster::leaveFinished);
    {
        vm::Engine::Get().Step(3);
        std::string error;
        EXPECT_TRUE(renderer.Screenshot(std::filesystem::absolute("screenshots") / "online_leave_finished.png", &error))
            << error;
    }
    ConfirmOverlay::instance->Confirm();
    ASSERT_TRUE(WaitFor([] { return InScene("Internet") && vm::HttpClient::PendingCount() == 0; }));
    EXPECT_TRUE(GameObject(a, id).is_null());
    EXPECT_EQ(GameObject(b, id)["state"], 3);
    EXPECT_EQ(endShown[b.name], 1);
    Use(b);
    auto friends = Call("listFriends", {{"limit", 100}, {"skip", 0}});
    ASSERT_EQ((*Backend::First(friends.json))["contacts"].size(), 1u);
    EXPECT_EQ((*Backend::First(friends.json))["contacts"][0]["displayName"], a.name);
    // ... and Bob's list keeps the ended game, with its result, to look at again.
    {
        InternetGameMAster& igm = OpenInternet(b);
        Recorder rec;
        igm.lists = &rec;
        igm.GetOpenGames();
        ASSERT_TRUE(WaitFor([&] {
            if (igm.Busy()) return false;
            for (const GameRow& r : rec.rows[0])
                if (r.gameID == id) return r.otherText.find("prestige") != std::string::npos;
            return false;
        }, 20));
        auto row = std::find_if(rec.rows[0].begin(), rec.rows[0].end(), [&](const GameRow& r) { return r.gameID == id; });
        EXPECT_EQ(row->otherButton, "View result");
        EXPECT_EQ(GameObject(b, id)["state"], 3);
    }
    const int turns = Turns(b, id);
    ASSERT_NO_FATAL_FAILURE(OpenMyTurn(b, id));
    ASSERT_TRUE(WaitFor([&] { return endShown[b.name] == 2; }, 20)) << "the result again";
    EXPECT_TRUE(GameMaster::instance->resultOnly);
    EXPECT_FALSE(TurnMaster::instance->turnStartPanel->activeInHierarchy());
    vm::Engine::Get().Step(5);
    EXPECT_FALSE(InternetSendMaster::instance->Waiting()) << "looking at a result sends nothing";
    EXPECT_EQ(Turns(b, id), turns);
}

// Three people: one quits in the middle of a turn and comes back; nothing is lost.
TEST_F(GamesIntegration, ThreeClientsAndOneQuitsMidTurn) {
    Client a = NewClient("Ann"), b = NewClient("Bob"), c = NewClient("Cat");
    std::string id = CreateGame(a, {{"creator", ""}, {"open", ""}, {"ai", ""}, {"invite", c.name}}, 1);
    ASSERT_FALSE(id.empty());
    Join(b, id);
    Join(c, id);
    ASSERT_NO_FATAL_FAILURE(PlayTurn(a, id));

    // Bob starts his turn, lays a card and quits: nothing reaches the server.
    ASSERT_NO_FATAL_FAILURE(OpenMyTurn(b, id));
    ASSERT_NO_FATAL_FAILURE(StartMyTurn());
    PlayerBase* bob = TurnMaster::instance->GetPlayerTurn();
    ASSERT_EQ(bob->playerName, b.name);
    std::vector<std::string> hand;
    for (BaseCard* card : bob->handMaster->hand) hand.push_back(card->ID);
    ASSERT_EQ(hand.size(), 5u);
    vm::SceneManager::Unload();
    EXPECT_EQ(Turns(a, id), 1);
    EXPECT_EQ(GameObject(b, id)["currentPlayer"]["user"]["objectId"], *b.login.objectID);
    // Back again: the same turn, the same cards.
    ASSERT_NO_FATAL_FAILURE(OpenMyTurn(b, id));
    ASSERT_NO_FATAL_FAILURE(StartMyTurn());
    bob = TurnMaster::instance->GetPlayerTurn();
    std::vector<std::string> again;
    for (BaseCard* card : bob->handMaster->hand) again.push_back(card->ID);
    EXPECT_EQ(again, hand);
    TurnMaster::instance->PlayerTurnEnd();
    ConfirmOverlay::instance->Confirm();
    ASSERT_TRUE(WaitFor([] { return InScene("Internet"); }));

    // Cat's turn ends the single round: her device shows the result; then Ann and Bob see it once.
    ASSERT_NO_FATAL_FAILURE(OpenMyTurn(c, id));
    ASSERT_NO_FATAL_FAILURE(EndMyTurn());
    ASSERT_TRUE(WaitFor([&] { return endShown[c.name] == 1 && !InternetSendMaster::instance->Busy(); }));
    for (const Client* who : {&a, &b}) {
        ASSERT_NO_FATAL_FAILURE(OpenMyTurn(*who, id));
        ASSERT_NO_FATAL_FAILURE(EndMyTurn());
        ASSERT_TRUE(WaitFor([&] { return endShown[who->name] == 1 && !InternetSendMaster::instance->Busy(); }));
    }
    EXPECT_EQ(GameObject(c, id)["state"], 3);
    for (const Client* who : {&a, &b, &c}) EXPECT_EQ(endShown[who->name], 1) << who->name;
}

}  // namespace

namespace {

// The online screen as a player sees it, compared with its reference pictures. The server is this
// process's own, so the accounts can have plain names that the pictures show the same every run.
TEST_F(GamesIntegration, ScreenshotsOfTheListsTheCreatePanelAndTheFriends) {
    exactNames = true;
    Client a = NewClient("Ann", 3), b = NewClient("Bob", 6), c = NewClient("Cat", 9);
    std::string running = CreateGame(a, {{"creator", ""}, {"ai", ""}}, 0);  // full at once: my turn
    std::string waiting = CreateGame(a, {{"creator", ""}, {"open", ""}, {"invite", b.name}}, 8);
    std::string open = CreateGame(b, {{"creator", ""}, {"open", ""}, {"ai", ""}}, 0);
    std::string invite = CreateGame(c, {{"creator", ""}, {"invite", a.name}}, 0);
    Use(a);
    Call("addFriend", {{"displayName", b.name}});
    Call("addFriend", {{"displayName", c.name}});

    vm::Window window("Vellumark online", 1280, 720);
    vm::Renderer renderer(window);
    auto shot = [&](const std::string& name) {
        vm::Engine::Get().Step(3);
        reference_image::ShootAndCompare(renderer, name);
    };
    OpenInternet(a);
    vm::Node* root = vm::SceneManager::Active()->root();
    shot("online_my_games");
    dynamic_cast<vm::Button*>(root->Find("Tab1"))->Click();
    shot("online_open_games");
    dynamic_cast<vm::Button*>(root->Find("Tab2"))->Click();
    shot("online_invites");
    dynamic_cast<vm::Button*>(root->Find("CreateButton"))->Click();
    shot("online_create");
    // Round limit on: the slider is the rounds'; a seat made an invitation chooses a friend.
    dynamic_cast<vm::Toggle*>(root->Find("RoundLimitToggle"))->SetIsOn(true);
    auto* seats = root->Find("CreateGamePanel");
    vm::Button* seat = dynamic_cast<vm::Button*>(seats->GetChild(5));  // the fourth seat, empty
    ASSERT_NE(seat, nullptr);
    seat->Click();
    seat->Click();
    shot("online_create_rounds");
    dynamic_cast<vm::Button*>(seat->Find("InviteButton"))->Click();
    ASSERT_TRUE(WaitFor([&] { return FriendMaster::instnace->listed > 0 && !FriendMaster::instnace->Busy(); }));
    shot("online_choose_friend");
    EXPECT_EQ(dynamic_cast<vm::Label*>(root->Find("FriendsPanel")->Find("Heading"))->text, "Choose a friend to invite");
    EXPECT_FALSE(root->Find("AddFriendButton")->activeSelf());
    for (const auto& row : root->Find("FriendScroll")->Find("Content")->children())
        EXPECT_FALSE(row->Find("RemoveButton")->activeSelf()) << "choosing removes nobody";
    dynamic_cast<vm::Button*>(root->Find("CloseFriendsButton"))->Click();
    dynamic_cast<vm::Button*>(root->Find("CancelCreateButton"))->Click();
    dynamic_cast<vm::Button*>(root->Find("FriendsButton"))->Click();
    ASSERT_TRUE(WaitFor([&] { return FriendMaster::instnace->listed > 1 && !FriendMaster::instnace->Busy(); }));
    shot("online_friends");
    EXPECT_EQ(dynamic_cast<vm::Label*>(root->Find("FriendsPanel")->Find("Heading"))->text, "Friends");
    dynamic_cast<vm::Button*>(root->Find("CloseFriendsButton"))->Click();
    EXPECT_FALSE(running.empty() || waiting.empty() || open.empty() || invite.empty());

    // Joining the invitation takes the player to the game in My Games.
    dynamic_cast<vm::Button*>(root->Find("Tab2"))->Click();
    vm::Node* invites = root->Find("GamePanel2");
    ASSERT_EQ(invites->Find("Content")->childCount(), 1);
    dynamic_cast<vm::Button*>(invites->Find("OtherButton"))->Click();
    InternetGameMAster* igm = InternetGameMAster::instance;
    ASSERT_TRUE(WaitFor([&] { return !igm->loading && !igm->Busy(); }));
    auto* panels = dynamic_cast<GamePanelMaster*>(igm->lists);
    ASSERT_NE(panels, nullptr);
    EXPECT_EQ(panels->currentPanel, 0);
    EXPECT_TRUE(std::any_of(igm->myGames.begin(), igm->myGames.end(), [&](const auto& g) { return g.id == invite; }));
    shot("online_joined");
}

}  // namespace

namespace {

// Words of the transport that must never reach the shared game log.
bool TransportText(const std::string& line) {
    for (const char* w : {"connect", "Connect", "host", "resolve", "Timeout", "timed out", "HTTP", "server", "Server",
                          "Failure", "reached"})
        if (line.find(w) != std::string::npos) return true;
    return false;
}

// The shared game log of the game's latest turn on the server.
std::vector<std::string> LatestLog(const vm::Json& listTurns) {
    const vm::Json* first = Backend::First(listTurns);
    if (!first || (*first)["turns"].empty()) return {};
    auto g = SaveGame::StringToSave((*first)["turns"][0]["save"].get<std::string>());
    return g && g->logs ? *g->logs : std::vector<std::string>{};
}

}  // namespace

void GamesIntegration::ExpectOnlyBobsTurnAndNoTransportText(const Client& b, const std::string& id) {
    std::ifstream seen(b.dir / "marks" / "started");
    std::vector<std::string> started;
    for (std::string line; std::getline(seen, line);) started.push_back(line);
    EXPECT_EQ(started, (std::vector<std::string>{b.name, "Computer 1"})) << "no other seat's turn on Bob's device";
    Use(b);
    for (const std::string& line : LatestLog(Call("listTurns", {{"gameId", id}, {"limit", 1}}).json))
        EXPECT_FALSE(TransportText(line)) << line;
}

// Bob's turn goes up while the server is frozen, then stopped dead mid-upload, then back; later
// Ann's while it is frozen long enough for the transport to give up. Each turn arrives once, the
// device never starts another person's turn, and the game log holds no word of the transport.
TEST_F(GamesIntegration, ATurnOutlivesAFrozenAndAStoppedServer) {
    BackendServer& server = BackendServer::Get();
    Client a = NewClient("Ann"), b = NewClient("Bob");
    std::string id = CreateGame(a, {{"creator", ""}, {"invite", b.name}, {"ai", ""}}, 4);
    ASSERT_FALSE(id.empty());
    Join(b, id);
    ASSERT_NO_FATAL_FAILURE(PlayTurn(a, id));
    ASSERT_EQ(Turns(a, id), 1);

    ASSERT_NO_FATAL_FAILURE(OpenMyTurn(b, id));
    std::vector<std::string> started;
    TurnMaster::instance->PlayerTurnStartEvent.Add([&](PlayerBase* p) { started.push_back(p->playerName); });
    ASSERT_NO_FATAL_FAILURE(StartMyTurn());
    InternetSendMaster* send = InternetSendMaster::instance;
    TurnUploadPanel* panel = TurnUploadPanel::instance;
    ASSERT_TRUE(send && panel);
    server.Freeze();
    TurnMaster::instance->PlayerTurnEnd();
    ConfirmOverlay::instance->Confirm();
    ASSERT_TRUE(WaitFor([&] { return send->Busy(); }, 20));
    EXPECT_EQ(panel->state, TurnUploadPanel::State::Sending);
    EXPECT_TRUE(panel->blocker->activeInHierarchy()) << "the player sees the turn on its way";
    ASSERT_EQ(PendingTurns::Of(*b.login.objectID, id).size(), 1u) << "kept on the device while it is away";
    EXPECT_EQ(PendingTurns::Of(*b.login.objectID, id)[0].moves["v"], 1) << "with the moves of Bob's turn";
    // The computer seat after Bob has played here; nothing more starts while the server is frozen.
    WaitFor([] { return false; }, 1.5);
    EXPECT_EQ(started, (std::vector<std::string>{b.name, "Computer 1"}));
    EXPECT_TRUE(InScene("Main"));
    EXPECT_FALSE(TurnMaster::instance->turnStartPanel->activeInHierarchy());

    // Stopped dead while the upload waits: the player is told plainly, with Retry and the way back.
    server.Halt();
    ASSERT_TRUE(WaitFor([&] { return panel->state == TurnUploadPanel::State::NotArrived; }, 30));
    EXPECT_EQ(panel->message->text, InternetSendMaster::notArrived);
    EXPECT_TRUE(panel->retryButton->activeInHierarchy());
    EXPECT_TRUE(panel->backButton->activeInHierarchy());
    // Tries with growing waits while the screen is open, not a burst.
    int triesAtFailure = send->tries;
    WaitFor([] { return false; }, 5);
    EXPECT_LE(send->tries - triesAtFailure, 2) << "tries in 5 s after the first failure";
    EXPECT_GE(send->retryIn, 0.0f);
    for (const std::string& line : LogMaster::instance->logList) EXPECT_FALSE(TransportText(line)) << line;
    EXPECT_EQ(started.size(), 2u);

    // Back: a later automatic try gets it there, and the device goes back to the lists.
    server.Restart();
    ASSERT_TRUE(WaitFor([] { return InScene("Internet"); }, 90)) << "the turn was not sent again";
    EXPECT_EQ(started, (std::vector<std::string>{b.name, "Computer 1"})) << "no other seat's turn on Bob's device";
    EXPECT_TRUE(PendingTurns::Of(*b.login.objectID).empty());
    EXPECT_EQ(Turns(a, id), 2) << "accepted exactly once";
    EXPECT_EQ(GameObject(a, id)["currentPlayer"]["user"]["objectId"], *a.login.objectID);
    Use(b);
    for (const std::string& line : LatestLog(Call("listTurns", {{"gameId", id}, {"limit", 1}}).json))
        EXPECT_FALSE(TransportText(line)) << line;

    // Ann's turn while the server is frozen past the transport's patience: the first try gives up,
    // the server takes it when it wakes, and the later try finds it already there.
    const long stall = vm::HttpClient::stallSeconds;
    vm::HttpClient::stallSeconds = 2;
    ASSERT_NO_FATAL_FAILURE(OpenMyTurn(a, id));
    ASSERT_NO_FATAL_FAILURE(StartMyTurn());
    send = InternetSendMaster::instance;
    panel = TurnUploadPanel::instance;
    server.Freeze();
    TurnMaster::instance->PlayerTurnEnd();
    ConfirmOverlay::instance->Confirm();
    ASSERT_TRUE(WaitFor([&] { return panel->state == TurnUploadPanel::State::NotArrived; }, 30));
    EXPECT_FALSE(TurnMaster::instance->turnStartPanel->activeInHierarchy()) << "Bob's turn is not shown to Ann";
    server.Thaw();
    ASSERT_TRUE(WaitFor([] { return InScene("Internet"); }, 60));
    vm::HttpClient::stallSeconds = stall;
    EXPECT_EQ(Turns(a, id), 3) << "accepted exactly once";
    EXPECT_EQ(GameObject(a, id)["currentPlayer"]["user"]["objectId"], *b.login.objectID);
    EXPECT_TRUE(PendingTurns::Of(*a.login.objectID).empty());
}

// The device is killed while its turn is on the way; started again, it sends the kept turn before
// anything else, and the server holds it once.
TEST_F(GamesIntegration, AKilledClientsTurnIsSentWhenItStartsAgain) {
    BackendServer& server = BackendServer::Get();
    Client a = NewClient("Ann"), b = NewClient("Bob");
    const std::string id = GameAtBobsTurn(a, b);
    ASSERT_FALSE(id.empty());
    const pid_t child = BobEndsHisTurnAfter(b, id, [&] { server.Freeze(); });
    ASSERT_NE(child, 0);
    vm::Files::SetDataFolder(b.dir);
    EXPECT_EQ(PendingTurns::Of(*b.login.objectID, id).size(), 1u);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    server.Thaw();

    // Bob's device again: the online screen sends the kept turn first.
    InternetGameMAster& igm = OpenInternet(b);
    ASSERT_TRUE(WaitFor([&] { return !igm.sendingPending && !igm.Busy(); }));
    EXPECT_TRUE(PendingTurns::Of(*b.login.objectID).empty());
    EXPECT_EQ(Turns(a, id), 2) << "accepted exactly once";
    EXPECT_EQ(GameObject(a, id)["currentPlayer"]["user"]["objectId"], *a.login.objectID);
    ExpectOnlyBobsTurnAndNoTransportText(b, id);
}

// Bob's device in the test above: reaches his turn, ends it when told, and is killed on the way.
TEST_F(GamesIntegration, FaultChildEndsItsTurn) {
    const char* dir = std::getenv("VELLUMARK_FAULT_CHILD_DIR");
    const char* game = std::getenv("VELLUMARK_FAULT_CHILD_GAME");
    if (!dir || !game) GTEST_SKIP() << "run by AKilledClientsTurnIsSentWhenItStartsAgain";
    Client b;
    b.dir = dir;
    vm::Files::SetDataFolder(b.dir);
    b.login = *LoginJson::Load();
    b.name = *b.login.username;
    const std::filesystem::path marks = b.dir / "marks";
    ASSERT_NO_FATAL_FAILURE(OpenMyTurn(b, game));
    TurnMaster::instance->PlayerTurnStartEvent.Add([&](PlayerBase* p) {
        std::ofstream(marks / "started", std::ios::app) << p->playerName << "\n";
    });
    ASSERT_NO_FATAL_FAILURE(StartMyTurn());
    std::ofstream(marks / "playing") << "playing";
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(marks / "go"); }, 60));
    TurnMaster::instance->PlayerTurnEnd();
    ConfirmOverlay::instance->Confirm();
    // On its way, or (the server down) kept for the next try.
    ASSERT_TRUE(WaitFor([&] {
        return InternetSendMaster::instance->Busy() || !PendingTurns::Of(*b.login.objectID, game).empty();
    }, 20));
    std::ofstream(marks / "sending") << "sending";
    WaitFor([] { return false; }, 120);  // killed long before this
}

// The server is stopped dead while the turn is on its way, the device is killed, and it starts
// again while the server is still down: the turn stays kept and nothing is played on; once the
// server is back the online screen's next refresh sends it, and the server holds it once.
TEST_F(GamesIntegration, AKilledClientStartedWhileTheServerIsDownSendsItsTurnWhenItIsBack) {
    BackendServer& server = BackendServer::Get();
    Client a = NewClient("Ann"), b = NewClient("Bob");
    const std::string id = GameAtBobsTurn(a, b);
    ASSERT_FALSE(id.empty());
    const pid_t child = BobEndsHisTurnAfter(b, id, [&] { server.Halt(); });
    ASSERT_NE(child, 0);
    WaitFor([] { return false; }, 1);  // its first tries fail against the dead port
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    vm::Files::SetDataFolder(b.dir);
    ASSERT_EQ(PendingTurns::Of(*b.login.objectID, id).size(), 1u) << "kept on the device across the kill";

    // Bob's device again, the server still down: the turn stays kept, no table opens.
    InternetGameMAster& igm = OpenInternet(b);
    EXPECT_TRUE(InScene("Internet"));
    EXPECT_EQ(PendingTurns::Of(*b.login.objectID, id).size(), 1u);
    EXPECT_EQ(GameMaster::instance, nullptr) << "no turn is played while the last one is not there";

    // The lists could not come: the player is told so, with Retry, and the refresh waits for it.
    LoadingOverlay* overlay = LoadingOverlay::instnace;
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->Failed());
    EXPECT_TRUE(overlay->retryButton->activeInHierarchy());

    // Back, and Retry: the kept turn goes before the lists.
    server.Restart();
    overlay->retryButton->Click();
    ASSERT_TRUE(WaitFor([&] { return PendingTurns::Of(*b.login.objectID).empty() && !igm.sendingPending && !igm.Busy(); }, 60))
        << "the kept turn was not sent when the server came back: kept " << PendingTurns::Of(*b.login.objectID).size()
        << ", sending " << igm.sendingPending << ", busy " << igm.Busy() << ", loading " << igm.loading << ", refresh in "
        << igm.currentRefreshTime;
    EXPECT_TRUE(InScene("Internet"));
    EXPECT_EQ(Turns(a, id), 2) << "accepted exactly once";
    EXPECT_EQ(GameObject(a, id)["currentPlayer"]["user"]["objectId"], *a.login.objectID);
    ExpectOnlyBobsTurnAndNoTransportText(b, id);
}
