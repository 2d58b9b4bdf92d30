// The online screen against a hostile server on a loopback port: answers holding huge names, a
// server that drips its answer a byte at a time, and lists longer than their view. The client must
// stay usable, say what went wrong and let the player try again.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "menus/GamePanelMaster.h"
#include "ui_kit/LoadingOverlay.h"
#include "online/Backend.h"
#include "menus/InternetGameMAster.h"
#include "menus/LoginMaster.h"
#include "persistence/LoginJson.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/HttpClient.h"
#include "platform/Input.h"
#include "platform/Json.h"
#include "platform/Label.h"
#include "platform/Renderer.h"
#include "platform/Window.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "platform/TextField.h"
#include "platform/TextMetrics.h"
#include "scenes/Scenes.h"
#include "support/Screenshot.h"

namespace {

// What the server does with one request.
struct Reply {
    std::string body = R"({"result":{}})";
    int status = 200;
    int dripMs = 0;  // > 0: the body a byte at a time, this far apart, and never the end of it
};

// A small HTTP/1.1 server: one request per connection, answered by `handler` from the request's
// path (the cloud function's name) and body.
class HostileServer {
public:
    using Handler = std::function<Reply(const std::string& function, const vm::Json& body)>;

    explicit HostileServer(Handler h) : handler_(std::move(h)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 16) != 0)
            throw std::runtime_error("cannot listen on loopback");
        socklen_t len = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~HostileServer() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
        {
            std::lock_guard lock(mutex_);
            for (int c : open_) ::shutdown(c, SHUT_RDWR);
        }
        for (auto& t : workers_) t.join();
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void SetHandler(Handler h) {
        std::lock_guard lock(mutex_);
        handler_ = std::move(h);
    }
    // The cloud functions called so far, in order.
    std::vector<std::string> Calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    void Serve() {
        while (!stop_) {
            int c = ::accept(listener_, nullptr, nullptr);
            if (c < 0) return;
            std::lock_guard lock(mutex_);
            open_.push_back(c);
            workers_.emplace_back([this, c] {
                Handle(c);
                std::lock_guard lock2(mutex_);
                std::erase(open_, c);
                ::close(c);
            });
        }
    }

    void Handle(int c) {
        std::string data;
        char buf[8192];
        size_t headerEnd;
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            data.append(buf, static_cast<size_t>(n));
        }
        std::string head = data.substr(0, headerEnd);
        std::string path = head.substr(head.find(' ') + 1);
        path = path.substr(0, path.find(' '));
        size_t length = 0;
        for (std::string key : {"Content-Length: ", "content-length: "})
            if (size_t at = head.find(key); at != std::string::npos) length = std::stoul(head.substr(at + key.size()));
        std::string body = data.substr(headerEnd + 4);
        while (body.size() < length) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            body.append(buf, static_cast<size_t>(n));
        }
        std::string function = path.substr(path.rfind('/') + 1);
        Reply reply;
        {
            std::lock_guard lock(mutex_);
            calls_.push_back(function);
            reply = handler_(function, vm::Json::parse(body, nullptr, false));
        }
        std::string status = std::to_string(reply.status) + (reply.status < 400 ? " OK" : " Bad Request");
        if (reply.dripMs > 0) {
            std::string start = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n";
            ::send(c, start.data(), start.size(), MSG_NOSIGNAL);
            for (size_t i = 0; !stop_; ++i) {
                std::string chunk = std::string("1\r\n") + (i == 0 ? '{' : ' ') + "\r\n";
                if (::send(c, chunk.data(), chunk.size(), MSG_NOSIGNAL) <= 0) return;  // the client gave up
                std::this_thread::sleep_for(std::chrono::milliseconds(reply.dripMs));
            }
            return;
        }
        std::string out = "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: " +
                          std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
        ::send(c, out.data(), out.size(), MSG_NOSIGNAL);
    }

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<std::thread> workers_;
    std::vector<int> open_;
    std::mutex mutex_;
    std::vector<std::string> calls_;
};

vm::Json Slot(const std::string& name, const std::string& type = "open") {
    return {{"type", type}, {"filled", true}, {"player", {{"user", {{"ObjectId", "x"}, {"displayName", name}, {"avatar", 1}}}}}};
}
vm::Json Game(const std::string& id, std::vector<vm::Json> slots, const std::string& currentId,
              const std::string& currentName) {
    vm::Json g = vm::Json::object();
    g["objectId"] = id;
    g["state"] = 2;
    g["freeSlots"] = 0;
    g["startable"] = true;
    g["turn"] = 0;
    g["currentPlayer"] = {{"user", {{"objectId", currentId}, {"displayName", currentName}}}};
    g["updatedAt"] = "2026-12-24T10:00:00.000Z";
    g["config"] = {{"slots", slots},
                   {"fameCards",
                    {{"The Chinatown Connection", 1}, {"Dead Planet", 0}, {"Vicious Triangle", 60}, {"Lady of the West", 0}}}};
    return g;
}
std::string Games(const vm::Json& games) { return vm::Json{{"result", {{"games", games}}}}.dump(); }
const std::string noGames = Games(vm::Json::array());

bool WaitFor(const std::function<bool()>& pred, double seconds = 20) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        vm::Engine::Get().Step(1);
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return pred();
}

// Characters (not bytes) of a UTF-8 text.
size_t Chars(const std::string& s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

class HostileServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        vm::Engine::Get().Reset();
        vm::Input::Reset();
        dir = std::filesystem::temp_directory_path() / ("vellumark-hostile-" + std::to_string(::getpid()) + "-" +
                                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        vm::Files::SetDataFolder(dir);
        vm::Settings::Reload();
        vm::Settings::Set("backend_address", server.Url());
        LoginJson me;
        me.username = "Me";
        me.email = "me@example.com";
        me.token = "r:token";
        me.objectID = "meId";
        ASSERT_TRUE(LoginJson::Save(me));
        vm::RegisterScenes();
        vm::SceneManager::Register("Menu", [](vm::Scene&) {});  // only where the way out leads
    }
    void TearDown() override {
        vm::SceneManager::Unload();
        renderer.reset();
        window.reset();
        vm::HttpClient::Shutdown();
        LoginMaster::login.reset();
        vm::Settings::Reload();
        vm::Input::Reset();
        vm::Engine::Get().Reset();
        std::filesystem::remove_all(dir);
    }

    // The online screen, signed in, once its first refresh has ended one way or the other.
    vm::Node* OpenInternet() {
        EXPECT_TRUE(vm::SceneManager::LoadScene("Internet"));
        EXPECT_TRUE(WaitFor([] { return InternetGameMAster::instance && !InternetGameMAster::instance->Busy(); }));
        return vm::SceneManager::Active()->root();
    }
    static void Click(vm::Vec2 at) {
        vm::Input::SetMouse(at, true);
        vm::Engine::Get().Step(1);
        vm::Input::SetMouse(at, false);
        vm::Engine::Get().Step(1);
    }
    static vm::Vec2 Centre(const vm::Node* n) {
        vm::Vec3 p = n->position();
        return {p.x, p.y};
    }

    // What the screen shows now, saved for a person to look at and compared with its reference.
    void Shot(const std::string& name) {
        if (!window) {
            window = std::make_unique<vm::Window>("Vellumark hostile server", 1280, 720);
            renderer = std::make_unique<vm::Renderer>(*window);
        }
        vm::Engine::Get().Step(2);
        reference_image::ShootAndCompare(*renderer, name);
    }

    std::unique_ptr<vm::Window> window;
    std::unique_ptr<vm::Renderer> renderer;
    HostileServer server{[](const std::string&, const vm::Json&) { return Reply{noGames}; }};
    std::filesystem::path dir;
};

// A name far past the server's own limit, in every place a name is shown: the rows show at most 24
// characters of it, and every text the screen lays out stays within the layout's bounds.
TEST_F(HostileServerTest, HugeNamesAreCutToTheServersLimit) {
    const std::string huge(100000, 'W');
    server.SetHandler([&](const std::string& fn, const vm::Json&) {
        if (fn == "listGames")
            return Reply{Games(vm::Json::array({Game("g1", {Slot("Me", "creator"), Slot(huge)}, "other", huge)}))};
        if (fn == "findGames") return Reply{Games(vm::Json::array({Game("g2", {Slot(huge + "\n" + huge)}, "", "")}))};
        if (fn == "listFriends")
            return Reply{vm::Json{{"result", {{"contacts", {{{"displayName", huge}, {"avatar", 1}}}}}}}.dump()};
        if (fn == "listInvites") return Reply{noGames};
        return Reply{vm::Json{{"error", huge}}.dump(), 400};
    });
    vm::Node* root = OpenInternet();
    auto* mine = root->Find("GamePanel0");
    ASSERT_EQ(mine->Find("Content")->childCount(), 1);
    auto* main = dynamic_cast<vm::Label*>(mine->Find("MainText"));
    auto* other = dynamic_cast<vm::Label*>(mine->Find("OtherText"));
    EXPECT_EQ(main->text, "Me:" + std::string(23, 'W') + "\xE2\x80\xA6:");
    EXPECT_EQ(other->text, std::string(23, 'W') + "\xE2\x80\xA6's Turn");
    auto* open = dynamic_cast<vm::Label*>(root->Find("GamePanel1")->Find("MainText"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(Chars(open->text), 25u) << "one name of 24 characters and its colon";
    EXPECT_EQ(open->text.find('\n'), std::string::npos) << "no line breaks from the server";
    Shot("hostile_huge_names");

    dynamic_cast<vm::Button*>(root->Find("FriendsButton"))->Click();
    ASSERT_TRUE(WaitFor([&] { return root->Find("FriendScroll")->Find("Content")->childCount() == 1; }));
    EXPECT_EQ(Chars(dynamic_cast<vm::Label*>(root->Find("FriendScroll")->Find("Name"))->text), 24u);
    // A huge refusal is cut as well.
    dynamic_cast<vm::Button*>(root->Find("AddFriendButton"))->Click();
    dynamic_cast<vm::Button*>(root->Find("AddFriendPanel")->Find("OkButton"))->Click();
    auto* said = dynamic_cast<vm::Label*>(root->Find("FriendsInfo"));
    ASSERT_TRUE(WaitFor([&] { return !said->text.empty(); }));
    EXPECT_LE(Chars(said->text), 60u);
    Shot("hostile_huge_refusal");

    // Whatever a label holds, its layout stays bounded (the renderer and the measuring fallback
    // split a text alike).
    EXPECT_LE(vm::TextMetrics::WrappedHeight(huge, 32, 480), vm::TextMetrics::maxHeight);
    size_t pieces = 0, longest = 0;
    for (std::string_view piece : vm::TextMetrics::Pieces(huge)) {
        ++pieces;
        longest = std::max(longest, piece.size());
    }
    EXPECT_GT(pieces, 1u);
    EXPECT_LE(longest, vm::TextMetrics::maxPieceBytes);
}

// With no server at the address the screen says the server cannot be reached and offers Retry; the
// transport's own words are shown nowhere.
TEST_F(HostileServerTest, NoServerSaysItCannotBeReachedWithRetry) {
    vm::Settings::Set("backend_address", "http://127.0.0.1:1");
    vm::Node* root = OpenInternet();
    auto* overlay = LoadingOverlay::instnace;
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->Failed());
    EXPECT_EQ(overlay->text->text, Backend::unreachable);
    EXPECT_TRUE(overlay->retryButton->activeInHierarchy());
    std::function<void(const vm::Node*)> noTransportText = [&](const vm::Node* n) {
        if (auto* l = dynamic_cast<const vm::Label*>(n); l && n->activeInHierarchy()) {
            EXPECT_EQ(l->text.find("destination host"), std::string::npos) << l->name << ": " << l->text;
        }
        for (const auto& c : n->children()) noTransportText(c.get());
    };
    noTransportText(root);
    Shot("online_no_server");
}

// Signed out, the password-reset panel covers the sign-in panel whole.
TEST_F(HostileServerTest, TheResetPanelCoversTheSignInPanel) {
    LoginMaster::login.reset();
    vm::Files::Delete("/login.token");
    vm::Node* root = OpenInternet();
    auto* forgot = dynamic_cast<vm::Button*>(root->Find("ForgotButton"));
    ASSERT_NE(forgot, nullptr);
    ASSERT_TRUE(forgot->activeInHierarchy());
    forgot->Click();
    vm::Engine::Get().Step(2);
    const vm::Node* reset = root->Find("ResetPanel");
    ASSERT_TRUE(reset->activeInHierarchy());
    const vm::Quad r = reset->WorldQuad(), s = root->Find("LoginPanel")->WorldQuad();
    EXPECT_GE(r.size.x, s.size.x);
    EXPECT_GE(r.size.y, s.size.y);
    // A tap where the sign-in button is reaches the shade, not the button under it.
    const auto hits = vm::HitTest(*root, Centre(root->Find("LoginButton")));
    ASSERT_FALSE(hits.empty());
    EXPECT_NE(hits.front().node->name, "LoginButton");
    Shot("online_reset_password");
}

// A server that answers a byte now and then is given up on at the deadline: the loading panel says
// the server did not answer and offers Retry, which lists the games once the server is back.
TEST_F(HostileServerTest, ADrippingServerMeetsTheDeadlineAndRetryListsTheGames) {
    vm::Settings::Set("request_deadline_seconds", "1.5");
    // Shared with the handler: the server thread may still answer a late request after the test body.
    auto healthy = std::make_shared<std::atomic<bool>>(false);
    server.SetHandler([healthy](const std::string& fn, const vm::Json&) {
        if (!*healthy) return Reply{"", 200, 100};
        if (fn == "listGames") return Reply{Games(vm::Json::array({Game("g1", {Slot("Me", "creator"), Slot("Bo")}, "boId", "Bo")}))};
        return Reply{noGames};
    });
    auto started = std::chrono::steady_clock::now();
    vm::Node* root = OpenInternet();
    auto* overlay = LoadingOverlay::instnace;
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->Failed());
    EXPECT_EQ(overlay->text->text, vm::HttpClient::noAnswer);
    EXPECT_TRUE(overlay->retryButton->activeInHierarchy());
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_LT(waited, 15) << "given up on at the deadline, not the transport's own time-outs";
    Shot("hostile_no_answer");
    // The automatic refresh leaves the message alone; a tap beside the buttons does not close it.
    InternetGameMAster::instance->currentRefreshTime = 0;
    vm::Engine::Get().Step(5);
    EXPECT_FALSE(InternetGameMAster::instance->Busy());
    Click({100, 900});
    EXPECT_TRUE(overlay->Failed());

    *healthy = true;
    Click(Centre(overlay->retryButton));
    ASSERT_TRUE(WaitFor([] { return !InternetGameMAster::instance->Busy(); }));
    EXPECT_FALSE(overlay->Showing());
    ASSERT_EQ(InternetGameMAster::instance->myGames.size(), 1u);
    EXPECT_EQ(root->Find("GamePanel0")->Find("Content")->childCount(), 1);
}

// A sign-in the server never finishes answering: the info line and the panel say so, and Retry
// sends it again.
TEST_F(HostileServerTest, ASignInWithoutAnAnswerCanBeRetried) {
    LoginJson::Delete();
    vm::Settings::Set("request_deadline_seconds", "1");
    // Shared with the handler: the server thread may still answer a late request after the test body.
    auto healthy = std::make_shared<std::atomic<bool>>(false);
    server.SetHandler([healthy](const std::string& fn, const vm::Json&) {
        if (!*healthy) return Reply{"", 200, 100};
        if (fn == "login")
            return Reply{vm::Json{{"username", "me@example.com"}, {"sessionToken", "r:t"}, {"avatar", 2},
                                  {"displayName", "Me"}, {"objectId", "meId"}}
                             .dump()};
        return Reply{noGames};
    });
    vm::Node* root = OpenInternet();
    dynamic_cast<vm::TextField*>(root->Find("EmailInput"))->SetText("me@example.com");
    dynamic_cast<vm::TextField*>(root->Find("PasswordInput"))->SetText("secret-pass");
    dynamic_cast<vm::Button*>(root->Find("LoginButton"))->Click();
    auto* overlay = LoadingOverlay::instnace;
    ASSERT_TRUE(WaitFor([&] { return overlay->Failed(); }));
    EXPECT_EQ(dynamic_cast<vm::Label*>(root->Find("InfoText"))->text, vm::HttpClient::noAnswer);
    *healthy = true;
    overlay->retryButton->Click();
    ASSERT_TRUE(WaitFor([&] { return dynamic_cast<vm::Label*>(root->Find("SignedIn"))->text == "Me"; }));
    EXPECT_FALSE(overlay->Failed());
}

// Eight games of mine: the rows past the view are hidden, and a press on the Menu button below the
// list is the Menu button's, not the hidden seventh row's.
TEST_F(HostileServerTest, RowsTheListHidesTakeNoPresses) {
    vm::Json games = vm::Json::array();
    for (int i = 0; i < 8; ++i)
        games.push_back(Game("g" + std::to_string(i), {Slot("Me", "creator"), Slot("Bo")}, "meId", "Me"));
    server.SetHandler([&](const std::string& fn, const vm::Json&) {
        return Reply{fn == "listGames" ? Games(games) : noGames};
    });
    vm::Node* root = OpenInternet();
    vm::Node* content = root->Find("GamePanel0")->Find("Content");
    ASSERT_EQ(content->childCount(), 8);
    vm::Node* menu = root->Find("MenuButton");
    ASSERT_TRUE(content->GetChild(6)->ContainsPoint(Centre(menu))) << "the seventh row lies under the Menu button";
    Click(Centre(menu));
    ASSERT_TRUE(WaitFor([] { return vm::SceneManager::Active()->name == "Menu"; }));
    for (const std::string& call : server.Calls()) EXPECT_NE(call, "listTurns");
}

}  // namespace
