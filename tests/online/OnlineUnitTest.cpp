// The online client without a server: identifiers, error messages, the panel's own checks and the
// token file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "online/Backend.h"
#include "online/InstallationIDGenerator.h"
#include "online/LoginMaster.h"
#include "platform/Button.h"
#include "platform/Files.h"
#include "platform/HttpClient.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/TextField.h"

namespace {

// Gives each test a LoginMaster wired to real widgets under a bare root node, plus a data folder
// of its own. No server or scene is involved, so a test calls the panel's methods and reads the
// result from the widgets.
class OnlineUnit : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep parallel runs out of each other's folder. A folder
        // left by a run that never reached TearDown is emptied before use, since an old token file
        // would change the signed-out checks.
        dir = std::filesystem::temp_directory_path() / ("vm-online-" + std::to_string(::getpid()) + "-" +
                                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        vm::Files::SetDataFolder(dir);
        ::unsetenv("VELLUMARK_DATA_DIR");
        // The login is a static member and outlives the fixture, so a login left by an earlier
        // test has to be dropped here.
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
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    // Owns the widgets. The panel below only holds plain pointers into this tree, so the tree must
    // live as long as the panel is used.
    std::unique_ptr<vm::Node> root;
    LoginMaster lm;
};

TEST(InstallationIDGenerator, TwelveLowerCaseHexGroupsWithFourDashes) {
    const std::regex shape("^[0-9a-f]{2,10}-[0-9a-f]{1,5}-[0-9a-f]{1,5}-[0-9a-f]{1,5}-[0-9a-f]{3,15}$");
    // Fixed seeds make a failure repeatable. The pattern allows groups of varying length, such as
    // 2 to 10 digits in the first, so many seeds are tried rather than one.
    for (int seed = 1; seed <= 300; ++seed) {
        vm::Random::InitState(seed);
        std::string id = InstallationIDGenerator::Generate();
        EXPECT_TRUE(std::regex_match(id, shape)) << id;
        EXPECT_EQ(std::count(id.begin(), id.end(), '-'), 4) << id;
        EXPECT_EQ(id.find_first_of("ghijklmnopqrstuvwxyzABCDEF"), std::string::npos) << id;
    }
    // Once made, an identifier lasts for the launch.
    InstallationIDGenerator::installationID = "kept";
    // Start runs on a temporary object each time, so what survives between the calls is the static
    // identifier. A non-empty one is left alone and an empty one is replaced.
    InstallationIDGenerator().Start();
    EXPECT_EQ(InstallationIDGenerator::installationID, "kept");
    InstallationIDGenerator::installationID.clear();
    InstallationIDGenerator().Start();
    EXPECT_FALSE(InstallationIDGenerator::installationID.empty());
}

TEST(Backend, ErrorMessageOrder) {
    struct Case {
        std::string body, transport, expected;
    } cases[] = {
        {R"({"code":101,"error":"Invalid username/password."})", "HTTP/1.1 404 Not Found", "Invalid username/password."},
        {R"({"error":{"message":"Nested reason","code":3}})", "HTTP/1.1 400 Bad Request", "Nested reason"},
        {"<html>gateway</html>", "HTTP/1.1 502 Bad Gateway", "HTTP/1.1 502 Bad Gateway"},
        {"", "Cannot resolve destination host", Backend::unreachable},
        {"", "Cannot connect to destination host", "Cannot connect to destination host"},
    };
    // The server's own words win: first a plain error string, then the message nested in an error
    // object. A body that is not JSON, or is empty, falls back to the transport text, and only the
    // failed host lookup is replaced by the client's own wording.
    for (const auto& c : cases) {
        vm::HttpResponse r;
        r.text = c.body;
        r.error = c.transport;
        EXPECT_EQ(Backend::ErrorMessage(r), c.expected) << c.body;
    }
    // First steps through the outer object to the value inside: {"result":{"games":[]}} yields the
    // object holding "games". An empty object yields null, so the pointer has to be tested before
    // use.
    vm::Json result = {{"result", {{"games", vm::Json::array()}}}};
    ASSERT_NE(Backend::First(result), nullptr);
    EXPECT_TRUE(Backend::First(result)->contains("games"));
    EXPECT_EQ(Backend::First(vm::Json::object()), nullptr);
}

TEST_F(OnlineUnit, MissingFieldsAreRefusedWithoutARequest) {
    // The count is compared with its starting value, not with zero, so requests pending from
    // elsewhere do not disturb the check.
    size_t before = vm::HttpClient::PendingCount();
    lm.emailInput->SetText("someone@example.com");
    lm.SubmitLogin();
    EXPECT_EQ(lm.infoText->text, "Please Input a Email and Password");
    // With a new account the name is required too. Email and password are both filled by the
    // second submit, so the empty name alone causes the refusal.
    lm.CreateAccountTogg(true);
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
    lm.CreateAccountTogg(false);
    EXPECT_FALSE(lm.displayNameInput->activeSelf());
    EXPECT_FALSE(lm.avatarButton->activeSelf());
}

TEST_F(OnlineUnit, TokenFileEdgeCases) {
    int stopped = 0;
    // Counts how often the panel asks for the lists to be stopped.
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
    empty.token = "r:abc";
    ASSERT_TRUE(LoginJson::Save(empty));
    struct stat st {};
    ASSERT_EQ(::stat((dir / "login.token").c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for group and others.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the token file is its owner's only";
    lm.CheckLogin();
    EXPECT_EQ(lm.signedInText->text, "Not Logged in.");
    // A file that cannot be decoded is deleted.
    std::vector<uint8_t> junk = {1, 2, 3, 4, 5};
    // The write has to succeed, because the file's absence after CheckLogin is what proves the
    // deletion.
    ASSERT_TRUE(vm::Files::WriteBytes("/login.token", junk));
    lm.CheckLogin();
    EXPECT_FALSE(LoginMaster::login);
    EXPECT_FALSE(vm::Files::Exists("/login.token"));
    // One stop for each of the three checks, as all of them ended signed out.
    EXPECT_EQ(stopped, 3);
}

}  // namespace
