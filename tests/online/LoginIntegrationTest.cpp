// The account panel against a real backend (scripts/server: Parse Server on PostgreSQL).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>

#include "BackendServer.h"
#include "online/Backend.h"
#include "online/InstallationIDGenerator.h"
#include "menus/LoginMaster.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/HttpClient.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "platform/TextField.h"
#include "platform/Toggle.h"
#include "scenes/Scenes.h"

namespace {

// Frames in real time until `pred` holds: replies take real milliseconds.
bool WaitFor(const std::function<bool()>& pred, double seconds = 30) {
    // The deadline uses steady_clock, so a change of the system's wall clock cannot shorten or
    // stretch the wait.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        // A frame runs before each check, so pred sees what that frame changed. Even a condition
        // that already holds costs one frame.
        vm::Engine::Get().Step(1);
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last check after the deadline counts a condition that came true during the final sleep,
    // and it still evaluates pred once if the loop never ran.
    return pred();
}

// Shared by UniqueName and SetUp, so the numbers may skip but do not repeat within a process: if
// SetUp takes 1 for the folder client-1, the first name ends in n2.
int counter = 0;
std::string UniqueName() {
    // The process id keeps runs against the same backend apart, and the "n" stops the two numbers
    // from running together: pid 123456 with counter 2 gives Client23456n2.
    return "Client" + std::to_string(::getpid() % 100000) + "n" + std::to_string(++counter);
}

// The server keeps the login name in lower case.
std::string Lower(std::string s) {
    // std::tolower is undefined for negative values other than EOF, and plain char may be signed,
    // hence the cast to unsigned char first.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

class LoginIntegration : public ::testing::Test {
protected:
    void SetUp() override {
        BackendServer& server = BackendServer::Get();
        vm::Settings::Reload();
        // Set for each test after the reload, because UnreachableServer overwrites the address.
        vm::Settings::Set("backend_address", server.url);
        vm::Settings::Set("application_id", server.appId);
        // Each test gets its own folder, so a token file left by one test cannot sign the next one
        // in.
        dir = std::filesystem::path(server.data) / ("client-" + std::to_string(++counter));
        std::filesystem::create_directories(dir);
        vm::Files::SetDataFolder(dir);
        // The login is static and outlives the fixture, so it is cleared here and again in
        // TearDown.
        LoginMaster::login.reset();
        InstallationIDGenerator().Start();
        lm = MakePanel();
    }
    void TearDown() override {
        panels.clear();
        roots.clear();
        LoginMaster::login.reset();
    }

    std::unique_ptr<LoginMaster> MakePanel() {
        auto p = std::make_unique<LoginMaster>();
        // The node tree belongs to the fixture and not to the panel, so a panel's widgets can be
        // used only until TearDown clears roots.
        auto& root = roots.emplace_back(std::make_unique<vm::Node>("root"));
        p->emailInput = root->AddChild<vm::TextField>("Email");
        p->passwordInput = root->AddChild<vm::TextField>("Password");
        p->displayNameInput = root->AddChild<vm::TextField>("Name");
        p->resetEmailInput = root->AddChild<vm::TextField>("ResetEmail");
        p->createAccountToggle = root->AddChild<vm::Toggle>("Create");
        p->infoText = root->AddChild<vm::Label>("Info");
        p->signedInText = root->AddChild<vm::Label>("SignedIn");
        p->logoutButton = root->AddChild<vm::Button>("Logout");
        p->loginPanel = root->AddChild<vm::Node>("LoginPanel");
        p->resetPanel = root->AddChild<vm::Node>("ResetPanel");
        // The hooks write to the fixture, so every panel made within a test adds to the same
        // counters.
        p->hooks.showLoading = [this] { ++loadingShown; };
        p->hooks.hideLoading = [this] { ++loadingHidden; };
        p->hooks.startLists = [this] { ++listsStarted; };
        p->hooks.stopLists = [this] { ++listsStopped; };
        // Nothing is answered here. The question and its action are kept, and the action runs only
        // when the test calls pendingYes.
        p->hooks.confirm = [this](const std::string& q, std::function<void()> yes) {
            asked = q;
            pendingYes = std::move(yes);
        };
        return p;
    }

    // Registers through the panel and waits for the answer.
    void Register(LoginMaster& p, const std::string& email, const std::string& password, const std::string& name) {
        // Both the toggle and the panel's handler are set, so the form is in create mode whether
        // or not the toggle reports its own change to the panel.
        p.createAccountToggle->SetIsOn(true);
        p.CreateAccountTogg(true);
        p.emailInput->SetText(email);
        p.passwordInput->SetText(password);
        p.displayNameInput->SetText(name);
        p.playerAvatar = 4;
        p.SubmitLogin();
        // An ASSERT inside a helper returns from the helper only. After a timeout the calling test
        // goes on, and its own checks fail as well.
        ASSERT_TRUE(WaitFor([&] { return !p.Busy(); }));
    }
    // Signs the device out without asking (a registration signs in).
    static void SignOut() {
        // The stored login and the shared static must both go: with only the static cleared, the
        // token file would sign in the next panel that starts.
        LoginJson::Delete();
        LoginMaster::login.reset();
    }
    void SignIn(LoginMaster& p, const std::string& email, const std::string& password) {
        p.emailInput->SetText(email);
        p.passwordInput->SetText(password);
        // The panel must be out of create mode here, or this would submit a registration. A
        // successful Register leaves the toggle off.
        p.SubmitLogin();
        ASSERT_TRUE(WaitFor([&] { return !p.Busy(); }));
    }

    std::filesystem::path dir;
    std::vector<std::unique_ptr<vm::Node>> roots;
    std::vector<std::unique_ptr<LoginMaster>> panels;
    std::unique_ptr<LoginMaster> lm;
    int loadingShown = 0, loadingHidden = 0, listsStarted = 0, listsStopped = 0;
    std::string asked;
    std::function<void()> pendingYes;
};

TEST_F(LoginIntegration, RegisterSignInKeepTheTokenFileAndSignOut) {
    std::string name = UniqueName(), email = name + "@example.com";
    // Quotes and backslashes need escaping in JSON, so this password shows that sign-up and
    // sign-in both carry it unchanged.
    const std::string password = "quote\"and\\backslash";
    // Registering signs the new account in (the server asks for no confirmation).
    Register(*lm, email, password, name);
    EXPECT_EQ(lm->infoText->text, "Logged In!");
    EXPECT_FALSE(lm->createAccount);
    EXPECT_FALSE(lm->createAccountToggle->isOn());
    ASSERT_TRUE(LoginMaster::login) << "registering signs in";
    EXPECT_EQ(*LoginMaster::login->username, name);
    EXPECT_EQ(LoginMaster::login->icon, 4);
    EXPECT_TRUE(vm::Files::Exists("/login.token"));
    EXPECT_EQ(lm->signedInText->text, name);
    EXPECT_EQ(listsStarted, 1);
    EXPECT_EQ(loadingShown, 2);  // the sign-up, then the sign-in
    // One hide answers two shows, so the loading hooks are not balanced pairs and must not be
    // treated as a nesting count.
    EXPECT_EQ(loadingHidden, 1);
    SignOut();
    // Reset so that the count of 1 further down belongs to the sign-in alone.
    listsStarted = 0;

    SignIn(*lm, email, password);
    EXPECT_EQ(lm->infoText->text, "Logged In!");
    ASSERT_TRUE(LoginMaster::login);
    EXPECT_EQ(*LoginMaster::login->username, name);
    EXPECT_EQ(*LoginMaster::login->email, Lower(email));
    EXPECT_EQ(LoginMaster::login->icon, 4);
    EXPECT_FALSE(LoginMaster::login->token->empty());
    EXPECT_FALSE(LoginMaster::login->objectID->empty());
    EXPECT_EQ(lm->signedInText->text, name);
    EXPECT_FALSE(lm->loginPanel->activeSelf());
    EXPECT_TRUE(lm->logoutButton->activeSelf());
    EXPECT_EQ(listsStarted, 1);
    ASSERT_TRUE(WaitFor([&] { return !lm->Busy(); }));  // the push tokens

    // The next launch starts signed in from the token file, and the session works.
    LoginMaster::login.reset();
    // Clearing the static stands in for a new process. The data folder is unchanged, so Start
    // finds the token file there.
    auto next = MakePanel();
    next->Start();
    ASSERT_TRUE(LoginMaster::login);
    EXPECT_EQ(next->signedInText->text, name);
    bool answered = false;
    Backend::Result got;
    Backend::Function("listFriends", {{"limit", 100}, {"skip", 0}}, [&](const Backend::Result& r) {
        got = r;
        answered = true;
    });
    ASSERT_TRUE(WaitFor([&] { return answered; }));
    EXPECT_TRUE(got.ok) << got.message;
    ASSERT_NE(Backend::First(got.json), nullptr);
    // The account is new and has no friends, yet contacts must be present as an array, not missing
    // or null.
    EXPECT_TRUE(Backend::First(got.json)->at("contacts").is_array());

    // Signing out asks first, then deletes the file.
    next->Logout();
    EXPECT_EQ(asked, "Logout?");
    EXPECT_TRUE(vm::Files::Exists("/login.token"));
    ASSERT_TRUE(pendingYes);
    pendingYes();
    EXPECT_FALSE(vm::Files::Exists("/login.token"));
    EXPECT_FALSE(LoginMaster::login);
    EXPECT_EQ(next->signedInText->text, "Not Logged in.");
    EXPECT_TRUE(next->loginPanel->activeSelf());
    // Both panels report to this counter, so only a lower bound is checked.
    EXPECT_GE(listsStopped, 1);
}

TEST_F(LoginIntegration, WrongPasswordTakenNameAndServerMessages) {
    std::string name = UniqueName(), email = name + "@example.com";
    Register(*lm, email, "right-password", name);
    SignOut();
    SignIn(*lm, email, "wrong-password");
    EXPECT_EQ(lm->infoText->text, "Invalid e-mail or password. After 5 failed tries an account is locked for 10 minutes.");
    EXPECT_EQ(lm->passwordInput->text(), "wrong-password") << "the fields keep their text";
    EXPECT_FALSE(LoginMaster::login);
    // The server's own message comes through for a refused registration.
    Register(*lm, "other" + email, "right-password", name);
    EXPECT_EQ(lm->infoText->text, "The display name " + name + " is taken.");
    Register(*lm, "not-an-address", "right-password", UniqueName());
    EXPECT_EQ(lm->infoText->text, "The login name must be an e-mail address.");
}

TEST_F(LoginIntegration, PasswordResetThroughTheOutbox) {
    std::string name = UniqueName(), email = name + "@example.com";
    Register(*lm, email, "old-password", name);
    SignOut();
    lm->ShowReset();
    EXPECT_TRUE(lm->resetPanel->activeSelf());
    lm->resetEmailInput->SetText(email);
    lm->ResetPassword();
    ASSERT_TRUE(WaitFor([&] { return !lm->Busy(); }));
    EXPECT_EQ(lm->infoText->text, "Password Reset, Check Email");
    EXPECT_FALSE(lm->resetPanel->activeSelf());

    std::string mail;
    // The assignment inside the predicate keeps the mail that ended the wait. The address is
    // lowered because the server keeps it in that form.
    ASSERT_TRUE(WaitFor([&] { return !(mail = BackendServer::Get().MailTo(Lower(email))).empty(); }, 10));
    std::smatch m;
    // Group 1 is the address before the question mark, group 2 the token and group 3 an optional
    // user name: token=abc&username=ann gives abc and ann. Stopping at spaces, quotes and
    // backslashes ends the match where the link ends, even inside quoted text.
    ASSERT_TRUE(std::regex_search(mail, m, std::regex(R"((http://[^\s"\\]+)\?token=([^&\s"\\]+)(?:&username=([^\s"\\]+))?)")))
        << mail;
    // The token is copied as it stood in the link, still URL-encoded, so it must not be encoded a
    // second time for the form.
    std::string form = "new_password=new-password&token=" + m[2].str();
    if (m[3].matched) form += "&username=" + m[3].str();
    bool done = false;
    vm::HttpResponse reset;
    vm::HttpClient::Post(m[1].str(), form, "application/x-www-form-urlencoded", {}, [&](const vm::HttpResponse& r) {
        reset = r;
        done = true;
    });
    ASSERT_TRUE(WaitFor([&] { return done; }));
    // Any status below 400 passes, so a redirect after the form also counts as success.
    EXPECT_LT(reset.responseCode, 400) << reset.text;

    SignIn(*lm, email, "old-password");
    EXPECT_FALSE(LoginMaster::login) << lm->infoText->text;
    SignIn(*lm, email, "new-password");
    EXPECT_EQ(lm->infoText->text, "Logged In!");
}

TEST_F(LoginIntegration, UnreachableServer) {
    // The .invalid domain is reserved and never resolves, so the request fails without depending
    // on a real host.
    vm::Settings::Set("backend_address", "http://vellumark-server.invalid");
    SignIn(*lm, "someone@example.com", "password");
    EXPECT_EQ(lm->infoText->text, "Cannot reach Vellumark server. Please check your internet connection and try again.");
    // The loading display must be taken down after a failure too, or it would stay over the panel.
    EXPECT_EQ(loadingHidden, 1);
}

TEST_F(LoginIntegration, TheInternetSceneSignsIn) {
    std::string name = UniqueName(), email = name + "@example.com";
    Register(*lm, email, "scene-password", name);
    SignOut();
    vm::RegisterScenes();
    ASSERT_TRUE(vm::SceneManager::LoadScene("Internet"));
    vm::Node* root = vm::SceneManager::Active()->root();
    auto* email_ = dynamic_cast<vm::TextField*>(root->Find("EmailInput"));
    auto* password = dynamic_cast<vm::TextField*>(root->Find("PasswordInput"));
    auto* submit = dynamic_cast<vm::Button*>(root->Find("LoginButton"));
    auto* signedIn = dynamic_cast<vm::Label*>(root->Find("SignedIn"));
    // A missing node and a node of the wrong type both end as null after the cast, so this one
    // check covers both.
    ASSERT_TRUE(email_ && password && submit && signedIn);
    EXPECT_EQ(signedIn->text, "Not Logged in.");
    // The request to fill both fields goes once they are filled.
    auto* info = dynamic_cast<vm::Label*>(root->Find("InfoText"));
    ASSERT_NE(info, nullptr);
    email_->SetText(email);
    submit->Click();
    EXPECT_EQ(info->text, "Please Input a Email and Password");
    password->SetText("scene-password");
    EXPECT_EQ(info->text, "");
    submit->Click();
    // The scene's own panel object is not at hand here, so the wait watches its label instead of
    // Busy.
    ASSERT_TRUE(WaitFor([&] { return signedIn->text == name; }));
    EXPECT_TRUE(root->Find("LogoutButton")->activeSelf());
    EXPECT_FALSE(root->Find("LoginPanel")->activeSelf());
    vm::SceneManager::Unload();
}

}  // namespace
