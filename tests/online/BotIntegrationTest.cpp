// The headless online player against a real backend: three bots of the three difficulties, each a
// separate process with its own account, play a game with a computer seat to its end; every upload
// is accepted by the server's replay of its moves.
#include <gtest/gtest.h>
extern char** environ;
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "BackendServer.h"
#include "online/Backend.h"
#include "online/InstallationIDGenerator.h"
#include "online/OnlineGames.h"
#include "online/OnlineAccount.h"
#include "persistence/SaveGame.h"
#include "platform/Engine.h"
#include "platform/Settings.h"

namespace {

Backend::Result Wait(const std::function<uint64_t(Backend::Done)>& start) {
    bool done = false;
    Backend::Result got;
    start([&](const Backend::Result& r) {
        got = r;
        got.response = nullptr;
        done = true;
    });
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60); !done && std::chrono::steady_clock::now() < end;) {
        vm::Engine::Get().Step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(done);
    return got;
}

Backend::Result Call(const std::string& fn, const vm::Json& body) {
    return Wait([&](Backend::Done d) { return Backend::Function(fn, body, std::move(d)); });
}

// Signs in (registering first when `name` is set) as this process's account.
void SignIn(const std::string& email, const std::string& name) {
    if (!name.empty()) {
        auto r = Wait([&](Backend::Done d) {
            return Backend::Post("/parse/users", {{"username", email}, {"password", "pw-bot-1"}, {"displayName", name}},
                                 Backend::Installation, std::move(d));
        });
        ASSERT_TRUE(r.ok) << r.message;
    }
    auto r = Wait([&](Backend::Done d) {
        return Backend::Post("/parse/login", {{"username", email}, {"password", "pw-bot-1"}}, Backend::Installation, std::move(d));
    });
    ASSERT_TRUE(r.ok) << r.message;
    LoginJson l;
    l.token = r.json.value("sessionToken", "");
    l.objectID = r.json.value("objectId", "");
    OnlineAccount::login = l;
}

struct Bot {
    pid_t pid = 0;
    std::string out;
};

Bot Start(const std::string& email, const std::string& difficulty, const std::string& out, int turns = 0) {
    BackendServer& s = BackendServer::Get();
    std::vector<std::string> args = {VELLUMARK_BOT, "--server",     s.url,      "--app-id", s.appId, "--email",
                                     email,         "--password",   "pw-bot-1", "--wait",   "8",     "--difficulty",
                                     difficulty,    "--self-check"};
    if (turns > 0) args.insert(args.end(), {"--turns", std::to_string(turns)});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Bot b;
    b.out = out;
    EXPECT_EQ(posix_spawn(&b.pid, VELLUMARK_BOT, &fa, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    return b;
}

std::vector<std::string> Finish(const Bot& b) {
    int status = 0;
    EXPECT_EQ(waitpid(b.pid, &status, 0), b.pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    std::ifstream in(b.out);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

}  // namespace

TEST(BotIntegration, BotsOfEachDifficultyPlayAGameWithAComputerSeatToItsEnd) {
    BackendServer& server = BackendServer::Get();
    vm::Settings::Set("backend_address", server.url);
    vm::Settings::Set("application_id", server.appId);
    InstallationIDGenerator().Start();
    const std::string tag = std::to_string(::getpid());
    const std::string ann = "ann" + tag + "@example.com", bob = "bob" + tag + "@example.com",
                      cid = "cid" + tag + "@example.com";

    // Ann makes a game of herself, a computer seat and two open seats, which Bob and Cid join; a
    // low target keeps it short, adverts and awards on so that the decisions reach them.
    ASSERT_NO_FATAL_FAILURE(SignIn(bob, "Bob" + tag));
    ASSERT_NO_FATAL_FAILURE(SignIn(cid, "Cid" + tag));
    ASSERT_NO_FATAL_FAILURE(SignIn(ann, "Ann" + tag));
    OnlineGames::CreateGameInfo info;
    info.slots = {{"creator", ""}, {"ai", ""}, {"open", ""}, {"open", ""}};
    info.adverts = info.literary = true;
    info.preteige = 20;
    auto made = Call("createGame", OnlineGames::CreateBody(info));
    ASSERT_TRUE(made.ok) << made.message;
    auto mine = Call("listGames", {{"typeId", 1}, {"limit", 20}, {"skip", 0}});
    const vm::Json games = (*Backend::First(mine.json))["games"];
    ASSERT_EQ(games.size(), 1u);
    const std::string id = games[0]["objectId"];
    for (const std::string& who : {bob, cid}) {
        ASSERT_NO_FATAL_FAILURE(SignIn(who, ""));
        auto joined = Call("joinGame", {{"gameId", id}});
        ASSERT_TRUE(joined.ok) << joined.message;
    }

    const std::string dir = server.data;
    const std::vector<Bot> bots = {Start(ann, "hard", dir + "/bot-ann.txt"), Start(bob, "easy", dir + "/bot-bob.txt"),
                                   Start(cid, "med", dir + "/bot-cid.txt")};
    std::set<long> numbers;
    long lines = 0, choices = 0, words = 0;
    for (const Bot& b : bots) {
        const std::vector<std::string> out = Finish(b);
        EXPECT_GE(out.size(), 2u) << "each bot played at least two turns";
        for (const std::string& l : out) {
            std::printf("bot: %s\n", l.c_str());
            std::istringstream in(l);
            std::string game, what, key, word;
            long number = 0, n = 0;
            in >> game >> number >> what;
            EXPECT_EQ(game, id) << l;
            EXPECT_EQ(what, "accepted") << l;
            EXPECT_TRUE(numbers.insert(number).second) << "turn " << number << " twice";
            ++lines;
            // "word W choices N ink N bought N" after a turn the seat played (none after the end).
            if (in >> key >> word && key == "word") {
                words += word != "-";
                if (in >> key >> n && key == "choices") choices += n;
            }
        }
    }
    // The turns one after the other, as the server numbered them.
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), lines);
    EXPECT_GT(words, lines / 2) << "the computer's words were played";
    EXPECT_GT(choices, 0) << "no card's choice was answered in the whole game";

    // The game reached its end, and the last turn says so.
    ASSERT_NO_FATAL_FAILURE(SignIn(ann, ""));
    auto turns = Call("listTurns", {{"gameId", id}, {"limit", 1}});
    const vm::Json& stored = (*Backend::First(turns.json))["turns"];
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["number"], lines);
    std::optional<SaveGame> newest = SaveGame::StringToSave(stored[0]["save"].get<std::string>());
    ASSERT_TRUE(newest && newest->saveGM);
    EXPECT_TRUE(newest->saveGM->gameOver);
    std::string log;
    for (const std::string& l : newest->logs.value_or(std::vector<std::string>{})) log += l + "\n";
    EXPECT_EQ(log.find("Cannot connect"), std::string::npos) << log;
}

// A bot's upload held inside the server (its turn checker frozen) while the server is stopped
// dead and started again, and later while the server is frozen and thawed: each turn is accepted
// once, on a later try, and the game log holds no word of the transport.
TEST(BotIntegration, ABotsTurnOutlivesAStoppedAndAFrozenServer) {
    BackendServer& server = BackendServer::Get();
    vm::Settings::Set("backend_address", server.url);
    vm::Settings::Set("application_id", server.appId);
    InstallationIDGenerator().Start();
    const std::string tag = std::to_string(::getpid());
    const std::string ann = "fann" + tag + "@example.com", bob = "fbob" + tag + "@example.com";
    ASSERT_NO_FATAL_FAILURE(SignIn(bob, "FBob" + tag));
    ASSERT_NO_FATAL_FAILURE(SignIn(ann, "FAnn" + tag));
    OnlineGames::CreateGameInfo info;
    info.slots = {{"creator", ""}, {"ai", ""}, {"open", ""}};
    auto made = Call("createGame", OnlineGames::CreateBody(info));
    ASSERT_TRUE(made.ok) << made.message;
    auto mine = Call("listGames", {{"typeId", 1}, {"limit", 20}, {"skip", 0}});
    std::string id;
    for (const vm::Json& g : (*Backend::First(mine.json))["games"]) id = g["objectId"];
    ASSERT_FALSE(id.empty());
    ASSERT_NO_FATAL_FAILURE(SignIn(bob, ""));
    ASSERT_TRUE(Call("joinGame", {{"gameId", id}}).ok);
    // As Ann, signed in again: a bot's sign-in on this machine ends the session it replaces.
    auto stored = [&] {
        SignIn(ann, "");
        auto r = Call("listTurns", {{"gameId", id}, {"limit", 10}});
        EXPECT_TRUE(r.ok) << "[" << r.message << "] " << r.json.dump();
        return r.ok ? static_cast<int>((*Backend::First(r.json))["turns"].size()) : -1;
    };
    auto one = [&](const Bot& b, long number) {
        const std::vector<std::string> out = Finish(b);
        ASSERT_EQ(out.size(), 1u);
        std::istringstream in(out[0]);
        std::string game, what;
        long n = 0;
        in >> game >> n >> what;
        EXPECT_EQ(game, id);
        EXPECT_EQ(n, number) << out[0];
        EXPECT_EQ(what, "accepted") << out[0];
    };
    auto setCheckers = [](const std::vector<pid_t>& pids, int sig) {
        for (pid_t p : pids) ::kill(p, sig);
    };
    const std::string dir = server.data;

    // The first turn starts the server's checker.
    ASSERT_NO_FATAL_FAILURE(one(Start(ann, "med", dir + "/fault-1.txt", 1), 1));
    std::vector<pid_t> checkers = server.CheckerPids();
    ASSERT_FALSE(checkers.empty());

    // Stopped dead while Bob's upload waits inside it, then started again.
    setCheckers(checkers, SIGSTOP);
    Bot b = Start(bob, "hard", dir + "/fault-2.txt", 1);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_EQ(stored(), 1) << "the held upload is not stored";
    server.Halt();
    setCheckers(checkers, SIGCONT);  // orphans now: they read the end of their input and leave
    server.Restart();
    ASSERT_NO_FATAL_FAILURE(one(b, 2));
    EXPECT_EQ(stored(), 2) << "accepted exactly once";

    // Frozen while Ann's upload waits inside it, then thawed.
    checkers = server.CheckerPids();
    ASSERT_FALSE(checkers.empty());
    setCheckers(checkers, SIGSTOP);
    Bot a = Start(ann, "easy", dir + "/fault-3.txt", 1);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    server.Freeze();
    setCheckers(checkers, SIGCONT);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    server.Thaw();
    ASSERT_NO_FATAL_FAILURE(one(a, 3));
    EXPECT_EQ(stored(), 3) << "accepted exactly once";

    ASSERT_NO_FATAL_FAILURE(SignIn(ann, ""));
    auto turns = Call("listTurns", {{"gameId", id}, {"limit", 1}});
    ASSERT_TRUE(turns.ok) << turns.message;
    std::optional<SaveGame> newest = SaveGame::StringToSave((*Backend::First(turns.json))["turns"][0]["save"].get<std::string>());
    ASSERT_TRUE(newest);
    for (const std::string& l : newest->logs.value_or(std::vector<std::string>{}))
        for (const char* w : {"connect", "Connect", "host", "Timeout", "timed out", "HTTP", "server", "Server"})
            EXPECT_EQ(l.find(w), std::string::npos) << l;
}

// The bot registers its account itself; with nothing to play it leaves at once. A wrong password
// ends it with the server's message.
TEST(BotIntegration, RegistersItselfAndSaysWhyASignInFails) {
    BackendServer& s = BackendServer::Get();
    const std::string email = "cid" + std::to_string(::getpid()) + "@example.com";
    auto run = [&](const std::vector<std::string>& extra, std::string& err) {
        std::vector<std::string> args = {VELLUMARK_BOT, "--server", s.url, "--app-id", s.appId, "--email", email, "--wait", "0"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string errFile = s.data + "/bot-cid.err";
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, VELLUMARK_BOT, &fa, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&fa);
        int status = 0;
        waitpid(pid, &status, 0);
        std::ifstream in(errFile);
        err.assign(std::istreambuf_iterator<char>(in), {});
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string err;
    EXPECT_EQ(run({"--password", "pw-bot-1", "--register", "Cid"}, err), 0) << err;
    EXPECT_EQ(run({"--password", "wrong-pw"}, err), 1);
    EXPECT_NE(err.find("signing in as " + email + " failed: "), std::string::npos) << err;
    EXPECT_EQ(run({"--password", "pw-bot-1"}, err), 0) << err;
    EXPECT_EQ(run({"--password", "pw-bot-1", "--register", "Cid"}, err), 1) << "the account exists";
    EXPECT_NE(err.find("registering " + email + " failed"), std::string::npos) << err;
}
