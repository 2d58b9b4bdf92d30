// The online client without a server: identifiers, error messages, the panel's own checks and the
// token file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "online/Backend.h"
#include "online/InstallationIDGenerator.h"
#include "menus/LoginMaster.h"
#include "online/PendingTurns.h"
#include "online/TurnUpload.h"
#include "platform/Button.h"
#include "platform/Files.h"
#include "platform/HttpClient.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/TextField.h"

namespace {

// Exercises the online client's local logic without contacting a server. The fixture gives each
// test its own data folder and a login panel wired by hand from bare nodes, so panel methods are
// called directly and their effect is read back from labels and active flags. The pending-turn and
// token tests go through real files in that folder, while the message and upload tests fill in an
// HttpResponse themselves and check how it is interpreted. The signed-in account, the data folder
// and the installation identifier are static state that outlives a test, so setup replaces the
// first two each time.
class OnlineUnit : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep simultaneous runs apart; otherwise one run's
        // cleanup could delete files another is still using.
        dir = std::filesystem::temp_directory_path() / ("vm-online-" + std::to_string(::getpid()) + "-" +
                                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        vm::Files::SetDataFolder(dir);
        ::unsetenv("VELLUMARK_DATA_DIR");
        // The login is static, so one left by an earlier test would carry over into this one.
        LoginMaster::login.reset();
        root = std::make_unique<vm::Node>("root");
        lm.emailInput = root->AddChild<vm::TextField>("Email");
        lm.passwordInput = root->AddChild<vm::TextField>("Password");
        lm.displayNameInput = root->AddChild<vm::TextField>("Name");
        lm.avatarButton = root->AddChild<vm::Button>("Avatar");
        lm.infoText = root->AddChild<vm::Label>("Info");
        lm.signedInText = root->AddChild<vm::Label>("SignedIn");
        lm.logoutButton = root->AddChild<vm::Button>("Logout");
        lm.loginPanel = root->AddChild<vm::Node>("LoginPanel");
    }
    // Runs before the fixture's members are destroyed, so root and lm still exist while the folder
    // goes.
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    std::unique_ptr<vm::Node> root;
    // Declared after root and therefore destroyed before it, while the nodes it refers to still
    // exist.
    LoginMaster lm;
};

TEST(InstallationIDGenerator, TwelveLowerCaseHexGroupsWithFourDashes) {
    // Group widths are ranges, so the identifier has no fixed length: from 2+1+1+1+3 = 8 up to
    // 10+5+5+5+15 = 40 digits, plus four dashes.
    const std::regex shape("^[0-9a-f]{2,10}-[0-9a-f]{1,5}-[0-9a-f]{1,5}-[0-9a-f]{1,5}-[0-9a-f]{3,15}$");
    for (int seed = 1; seed <= 300; ++seed) {
        vm::Random::InitState(seed);
        std::string id = InstallationIDGenerator::Generate();
        EXPECT_TRUE(std::regex_match(id, shape)) << id;
        EXPECT_EQ(std::count(id.begin(), id.end(), '-'), 4) << id;
        EXPECT_EQ(id.find_first_of("ghijklmnopqrstuvwxyzABCDEF"), std::string::npos) << id;
    }
    // Once made, an identifier lasts for the launch.
    InstallationIDGenerator::installationID = "kept";
    // Start runs on a temporary object; its result survives because the identifier is static. A
    // non-empty value is left alone, and only the cleared one below is filled in.
    InstallationIDGenerator().Start();
    EXPECT_EQ(InstallationIDGenerator::installationID, "kept");
    InstallationIDGenerator::installationID.clear();
    InstallationIDGenerator().Start();
    EXPECT_FALSE(InstallationIDGenerator::installationID.empty());
}

// The cases fix the precedence: an error string in the JSON body wins, then the message nested in
// an error object, then the transport's text. Failures to resolve or connect are replaced by the
// shared unreachable text.
TEST(Backend, ErrorMessageOrder) {
    struct Case {
        std::string body, transport, expected;
    } cases[] = {
        {R"({"code":101,"error":"Invalid username/password."})", "HTTP/1.1 404 Not Found", "Invalid username/password."},
        {R"({"error":{"message":"Nested reason","code":3}})", "HTTP/1.1 400 Bad Request", "Nested reason"},
        {"<html>gateway</html>", "HTTP/1.1 502 Bad Gateway", "HTTP/1.1 502 Bad Gateway"},
        {"", "Cannot resolve destination host", Backend::unreachable},
        // No server at the address reads as no address at all.
        {"", "Cannot connect to destination host", Backend::unreachable},
    };
    for (const auto& c : cases) {
        vm::HttpResponse r;
        r.text = c.body;
        r.error = c.transport;
        EXPECT_EQ(Backend::ErrorMessage(r), c.expected) << c.body;
    }
    // The nested braces build the object {"result": {"games": []}}. First returns a pointer to the
    // inner object, or null when there is no result, so callers must test it before use.
    vm::Json result = {{"result", {{"games", vm::Json::array()}}}};
    ASSERT_NE(Backend::First(result), nullptr);
    EXPECT_TRUE(Backend::First(result)->contains("games"));
    EXPECT_EQ(Backend::First(vm::Json::object()), nullptr);
}

TEST_F(OnlineUnit, MissingFieldsAreRefusedWithoutARequest) {
    // The count belongs to the whole process, so the test compares it with its starting value and
    // does not assume zero.
    size_t before = vm::HttpClient::PendingCount();
    lm.emailInput->SetText("someone@example.com");
    lm.SubmitLogin();
    EXPECT_EQ(lm.infoText->text, "Please Input a Email and Password");
    lm.CreateAccountTogg(true);
    // The email typed earlier is still there, so now only the display name is missing. That alone
    // must block the request and bring up the longer message.
    lm.passwordInput->SetText("secret-pass");
    lm.SubmitLogin();
    EXPECT_EQ(lm.infoText->text, "Please Input a Email, Username and Password");
    EXPECT_EQ(vm::HttpClient::PendingCount(), before);
}

TEST_F(OnlineUnit, CreateAccountToggleShowsTheNewAccountFields) {
    lm.CreateAccountTogg(true);
    EXPECT_TRUE(lm.createAccount);
    EXPECT_TRUE(lm.displayNameInput->activeSelf());
    EXPECT_TRUE(lm.avatarButton->activeSelf());
    // Switching off after on proves the call itself hides the fields, since they were seen active
    // just before.
    lm.CreateAccountTogg(false);
    EXPECT_FALSE(lm.displayNameInput->activeSelf());
    EXPECT_FALSE(lm.avatarButton->activeSelf());
}

TEST_F(OnlineUnit, TokenFileEdgeCases) {
    int stopped = 0;
    // Captures a local by reference, so the hook may only be called while this test body runs.
    lm.hooks.stopLists = [&] { ++stopped; };
    // No file: signed out.
    lm.CheckLogin();
    EXPECT_FALSE(LoginMaster::login);
    EXPECT_EQ(lm.signedInText->text, "Not Logged in.");
    EXPECT_TRUE(lm.loginPanel->activeSelf());
    EXPECT_FALSE(lm.logoutButton->activeSelf());
    // A file whose display name is empty counts as signed out.
    LoginJson empty;
    empty.username = "";
    // The token is filled in on purpose: it is the empty name alone that makes this file count as
    // signed out.
    empty.token = "r:abc";
    ASSERT_TRUE(LoginJson::Save(empty));
    struct stat st {};
    ASSERT_EQ(::stat((dir / "login.token").c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries, leaving only the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the token file is its owner's only";
    lm.CheckLogin();
    EXPECT_EQ(lm.signedInText->text, "Not Logged in.");
    // A file that cannot be decoded is deleted.
    std::vector<uint8_t> junk = {1, 2, 3, 4, 5};
    ASSERT_TRUE(vm::Files::WriteBytes("/login.token", junk));
    lm.CheckLogin();
    EXPECT_FALSE(LoginMaster::login);
    EXPECT_FALSE(vm::Files::Exists("/login.token"));
    // One stop for each of the three CheckLogin calls: signed out by a missing file, by an empty
    // name and by junk alike.
    EXPECT_EQ(stopped, 3);
}


// Turns kept on the device until the server has them: one file, replaced whole, per account and game.
TEST_F(OnlineUnit, PendingTurnsAreKeptSentAndRemoved) {
    const std::filesystem::path file = dir / "Online" / "PendingTurns.json";
    // a and b share an account, a and other share a game, so a lookup or removal that matched on
    // only one of the two would be caught. The empty fifth field is the kept time, which Keep
    // fills in.
    PendingTurn a{"acct1", "GameA", false, "QUJD", "", {}}, b{"acct1", "GameB", true, "REVG", "", {}},
        other{"acct2", "GameA", false, "R0hJ", "", {}};
    EXPECT_TRUE(PendingTurns::All().empty()) << "no file: nothing kept";
    a.moves = {{"v", 1}, {"moves", vm::Json::array({{{"m", "end"}}})}};
    ASSERT_TRUE(PendingTurns::Keep(a));
    ASSERT_TRUE(PendingTurns::Keep(a)) << "the same turn twice is kept once";
    ASSERT_TRUE(PendingTurns::Keep(b));
    ASSERT_TRUE(PendingTurns::Keep(other));
    auto all = PendingTurns::All();
    // Four Keep calls leave three entries, because the repeated a does not add a second one. Later
    // lines index the list, hence the assertion that stops the test.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameId, "GameA");
    EXPECT_FALSE(all[0].kept.empty()) << "the time it was kept";
    EXPECT_EQ(all[0].moves, a.moves) << "the turn's moves go with it";
    EXPECT_TRUE(all[1].moves.is_null());
    EXPECT_EQ(TurnUpload::Body(all[0])["moves"], a.moves);
    // A turn without moves has a null there, and the body then omits the key instead of sending
    // null.
    EXPECT_FALSE(TurnUpload::Body(all[1]).contains("moves"));
    EXPECT_TRUE(all[1].final);
    EXPECT_EQ(PendingTurns::Of("acct1").size(), 2u);
    ASSERT_EQ(PendingTurns::Of("acct1", "GameB").size(), 1u);
    EXPECT_EQ(PendingTurns::Of("acct1", "GameB")[0].save, "REVG");
    // Leaving out the game matches all of the account's games, but an empty account matches
    // nothing, even with three turns kept.
    EXPECT_TRUE(PendingTurns::Of("").empty());

    // The file is what a person or a later build reads: versioned JSON, oldest first.
    vm::Json j = vm::Json::parse(*vm::Files::ReadText(PendingTurns::file));
    EXPECT_EQ(j["version"], 1);
    EXPECT_EQ(j["turns"][0]["account"], "acct1");
    EXPECT_EQ(j["turns"][2]["save"], "R0hJ");

    // A write cut short leaves only a temporary beside the file, which changes nothing read.
    std::ofstream(dir / "Online" / ".PendingTurns.json.vmtmp-1f") << "{\"version\": 1, \"tur";
    EXPECT_EQ(PendingTurns::All().size(), 3u);

    // Sent and taken: removed one by one; the file goes with the last.
    ASSERT_TRUE(PendingTurns::Remove(a));
    ASSERT_TRUE(PendingTurns::Remove(a)) << "removing what is not there is no error";
    EXPECT_TRUE(PendingTurns::Of("acct1", "GameA").empty());
    EXPECT_EQ(PendingTurns::Of("acct2", "GameA").size(), 1u) << "another account's turn of the game stays";
    ASSERT_TRUE(PendingTurns::Remove(b));
    ASSERT_TRUE(PendingTurns::Remove(other));
    EXPECT_FALSE(std::filesystem::exists(file));

    // An unreadable file is reported, never overwritten: the next Keep moves it aside first.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "not json";
    std::string error;
    // An empty list alone could also mean that nothing is kept; the error text is what tells an
    // unreadable file apart.
    EXPECT_TRUE(PendingTurns::All(&error).empty());
    EXPECT_FALSE(error.empty());
    ASSERT_TRUE(PendingTurns::Keep(a));
    EXPECT_EQ(PendingTurns::All().size(), 1u);
    std::ifstream aside(file.string() + ".unreadable");
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "not json");
    // An entry lacking its game or save is skipped, the rest read.
    std::ofstream(file, std::ios::trunc)
        << R"({"version": 1, "turns": [{"account": "x", "save": "QQ=="}, {"account": "x", "gameId": "G", "save": "QQ=="}]})";
    // Of the two entries written, the first has no gameId and is dropped without making the whole
    // file unreadable.
    ASSERT_EQ(PendingTurns::All().size(), 1u);
    EXPECT_EQ(PendingTurns::All()[0].gameId, "G");
}

// Which answers of an upload mean "send it again" and which mean "the server will not take it".
TEST_F(OnlineUnit, AnUploadAnswerIsReadAsAcceptedRefusedOrNotArrived) {
    using O = TurnUpload::Outcome;
    // Status alone does not decide: 400 is NotArrived with code 209 but Refused with 119, 141 or
    // 142. A 404 with an HTML body also counts as NotArrived, so the turn is not given up.
    struct Case {
        long status;
        std::string body, error;
        O want;
    } cases[] = {
        {200, R"({"result": {"number": 3}})", "", O::Accepted},
        {0, "", "Couldn't connect to server", O::NotArrived},
        {0, "", "Timeout was reached", O::NotArrived},
        {502, "<html>Bad Gateway</html>", "HTTP 502", O::NotArrived},
        {500, R"({"code": 1, "error": "Internal server error."})", "HTTP 500", O::NotArrived},
        {400, R"({"code": 209, "error": "Invalid session token"})", "HTTP 400", O::NotArrived},
        {429, R"({"code": 155, "error": "Too many requests."})", "HTTP 429", O::NotArrived},
        {404, "<html>Not Found</html>", "HTTP 404", O::NotArrived},
        {400, R"({"code": 119, "error": "It is not your turn."})", "HTTP 400", O::Refused},
        {400, R"({"code": 142, "error": "The turn does not follow from the last one."})", "HTTP 400", O::Refused},
        {400, R"({"code": 141, "error": "boom"})", "HTTP 400", O::Refused},
    };
    for (const Case& c : cases) {
        vm::HttpResponse r;
        r.responseCode = c.status;
        r.text = c.body;
        r.error = c.error;
        Backend::Result res;
        res.response = &r;
        res.ok = !r.isError();
        // Passing false turns exceptions off, so an empty or HTML body yields a discarded value,
        // which the next line turns into null before Classify sees it.
        res.json = vm::Json::parse(r.text, nullptr, false);
        if (res.json.is_discarded()) res.json = nullptr;
        EXPECT_EQ(TurnUpload::Classify(res), c.want) << c.status << " " << c.body;
    }
}

}  // namespace
