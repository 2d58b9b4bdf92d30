/*
 * Runs HttpClient against a small server on the loopback interface and checks both what the client
 * reports and what really went over the wire. The server accepts on one thread and handles each
 * connection on another, recording requests under a mutex; the test thread steps the Engine, which
 * is where completions arrive. A typical test posts, steps until the completion has run or the
 * server has seen the request, then compares the two sides. One test starts an openssl server
 * instead, for a certificate the client has to reject. The client is shut down before the
 * fixture's server goes away.
 */
#include "platform/HttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/Engine.h"
#include "support/LoopbackPort.h"
#include "platform/Log.h"
#include "platform/Settings.h"

using namespace vm;
// Handed to posix_spawnp so that the child process gets this process's environment.
extern char** environ;

namespace {

// A small HTTP/1.1 server on a loopback port, one request per connection:
//   /ok     200, echoes the body as {"got":"<body>"}
//   /fail   500 with a JSON error body
//   /hold   answers only when the client gives up (lets a test cancel a request in flight)
class LoopbackServer {
public:
    struct Seen {
        std::string method, path, body, raw;  // raw: the request head as sent
        std::map<std::string, std::string> headers;  // lower-case names
    };

    LoopbackServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, which getsockname reads back below; tests
        // running side by side do not collide.
        a.sin_port = 0;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 8) != 0)
            throw std::runtime_error("cannot listen on loopback");
        socklen_t len = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, once the socket listens and the port is known. Clients that connect before
        // the first accept wait in the listen queue.
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        // Set before the sockets are shut down, so that a thread woken by the shutdown sees that
        // it should leave its loop.
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        // Once the accept thread is joined, no connection or worker can be added, so the lists
        // below are complete.
        thread_.join();
        {
            // The shutdown wakes workers blocked in recv or send. The lock must be released before
            // they are joined, because each worker takes it to remove its connection; joining
            // while holding it would deadlock.
            std::lock_guard lock(mutex_);
            for (int c : open_) ::shutdown(c, SHUT_RDWR);
        }
        for (auto& t : workers_) t.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Returns a copy made under the lock, so a test can read it while workers add more requests.
    std::vector<Seen> seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    // Whether the client hung up on the endless body.
    bool WaitEndlessClosed(double seconds) {
        // Returns at once if the flag is already set, so it does not matter whether the hang-up
        // came before or after this call.
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return endlessClosed_; });
    }
    // Whether a held connection was closed by the client.
    bool WaitHeldClosed(double seconds) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return heldClosed_; });
    }

private:
    void Serve() {
        while (!stop_) {
            int c = ::accept(listener_, nullptr, nullptr);
            // Accept fails once the destructor has shut the listener down, which is the normal way
            // out of this loop.
            if (c < 0) return;
            std::lock_guard lock(mutex_);
            open_.push_back(c);
            workers_.emplace_back([this, c] {
                Handle(c);
                // Removal and close happen under one lock. Otherwise the destructor could shut
                // down a descriptor number that was already closed and given to something else.
                std::lock_guard lock2(mutex_);
                std::erase(open_, c);
                ::close(c);
            });
        }
    }

    // Reads one request by hand, records it and answers by path. A client that leaves before its
    // request is complete is not recorded. The connection is closed by the caller, so every branch
    // can just return.
    void Handle(int c) {
        std::string data;
        char buf[4096];
        size_t headerEnd;
        // The head may arrive in several pieces, so the blank line is searched for in everything
        // received so far.
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            data.append(buf, static_cast<size_t>(n));
        }
        Seen s;
        std::string head = data.substr(0, headerEnd);
        s.raw = head;
        size_t lineEnd = head.find("\r\n");
        std::string requestLine = head.substr(0, lineEnd);
        s.method = requestLine.substr(0, requestLine.find(' '));
        // The path lies between the first and the last space. For "POST /ok HTTP/1.1" the method
        // has 4 characters and the last space is at 8, so 8 - 4 - 1 = 3 characters are taken from
        // position 5: "/ok".
        s.path = requestLine.substr(s.method.size() + 1, requestLine.rfind(' ') - s.method.size() - 1);
        for (size_t at = lineEnd + 2; at < head.size();) {
            size_t end = head.find("\r\n", at);
            // The blank line was cut off with the head, so the last header has no line break after
            // it.
            if (end == std::string::npos) end = head.size();
            std::string line = head.substr(at, end - at);
            size_t colon = line.find(':');
            if (colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                // The cast to unsigned char is needed because tolower is undefined for negative
                // values. Lower-case keys let tests look headers up however the client spells
                // them.
                for (auto& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                s.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
            }
            at = end + 2;
        }
        // A request without a content-length counts as having no further body to wait for.
        size_t length = s.headers.count("content-length") ? std::stoul(s.headers["content-length"]) : 0;
        // The read that completed the head may already have brought part of the body, or all of
        // it.
        s.body = data.substr(headerEnd + 4);
        while (s.body.size() < length) {
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            s.body.append(buf, static_cast<size_t>(n));
        }
        {
            // Recorded before any answer is sent, so a test that has its response is sure to find
            // the request in seen(). Held requests show up there too, though they are not
            // answered.
            std::lock_guard lock(mutex_);
            seen_.push_back(s);
        }
        if (s.path == "/hold") {
            // Block until the client hangs up.
            while (::recv(c, buf, sizeof buf, 0) > 0) {
            }
            std::lock_guard lock(mutex_);
            heldClosed_ = true;
            changed_.notify_all();
            return;
        }
        if (s.path == "/gzipbomb") {
            // 256 KB on the wire that inflates to 256 MiB.
            const std::string& bomb = GzipBomb();
            std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Encoding: gzip\r\n"
                                "Content-Length: " + std::to_string(bomb.size()) + "\r\nConnection: close\r\n\r\n";
            ::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::send(c, bomb.data(), bomb.size(), MSG_NOSIGNAL);
            return;
        }
        if (s.path == "/endless") {
            // A body that never ends, until the client hangs up.
            std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n";
            ::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
            // One chunk in chunked encoding: the size in hex, 10000 for 65536 bytes, then the data
            // and a line break. The closing chunk of size 0 is never sent, so the body has no end.
            std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
            // Sending fails once the client has closed the connection. MSG_NOSIGNAL turns that
            // into an error return instead of a SIGPIPE that would end the test process.
            while (!stop_ && ::send(c, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0) {
            }
            std::lock_guard lock(mutex_);
            endlessClosed_ = true;
            changed_.notify_all();
            return;
        }
        // The body is put in as it came, without JSON escaping; tests compare the reply as plain
        // text.
        std::string status = "200 OK", body = R"({"got":")" + s.body + R"("})";
        if (s.path == "/fail") {
            status = "500 Internal Server Error";
            body = R"({"error":"boom"})";
        }
        std::string reply = "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: " +
                            std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        ::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
    }

    int listener_ = -1;
    int port_ = 0;
    // Atomic because the accept thread and the workers read it without taking the mutex.
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<std::thread> workers_;
    std::vector<int> open_;
    // Guards open_, seen_ and the two closed flags. The list of workers needs no lock in the
    // destructor, since the thread that fills it has been joined by then.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Seen> seen_;
    bool heldClosed_ = false;
    bool endlessClosed_ = false;

    static const std::string& GzipBomb() {
        // Built once, on first use, and shared by all servers; initialization of a local static is
        // thread-safe.
        static const std::string bomb = [] {
            z_stream z{};
            // 15 selects the largest window and the added 16 asks zlib for a gzip header and
            // trailer.
            deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);  // gzip wrapping
            std::string zeros(1 << 20, '\0'), out;
            char buf[1 << 16];
            // The same 1 MiB of zeros is fed 256 times, which gives 256 MiB without ever holding
            // that much in memory.
            for (int i = 0; i < 256; ++i) {
                z.next_in = reinterpret_cast<Bytef*>(zeros.data());
                z.avail_in = static_cast<uInt>(zeros.size());
                // Only the last block finishes the stream; finishing earlier would end it before
                // all the input was in.
                int flush = i == 255 ? Z_FINISH : Z_NO_FLUSH;
                // A full output buffer means that more may be waiting, so deflate is called again
                // until it leaves room. Only then may the next round replace the input.
                do {
                    z.next_out = reinterpret_cast<Bytef*>(buf);
                    z.avail_out = sizeof buf;
                    deflate(&z, flush);
                    out.append(buf, sizeof buf - z.avail_out);
                } while (z.avail_out == 0);
            }
            deflateEnd(&z);
            return out;
        }();
        return bomb;
    }
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Get().Reset(); }
    void TearDown() override {
        // Ends requests that a failed test left behind, before the fixture's server is destroyed
        // and while their callbacks can still be dropped.
        HttpClient::Shutdown();
        Engine::Get().currentToken = 0;
        Engine::Get().Reset();
    }

    // Steps frames in real time until the predicate holds (network replies take real milliseconds).
    static bool StepUntil(const std::function<bool()>& pred, double seconds = 10) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            if (pred()) return true;
            // Completions run inside the step, on the calling thread, so the predicate can read
            // their results without a lock.
            Engine::Get().Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return pred();
    }

    // A new server for each test, so seen() starts out empty.
    LoopbackServer server;
};

struct Outcome {
    int calls = 0;
    HttpResponse response;
    std::thread::id thread;
};

// The callback keeps a reference, so the Outcome has to outlive the request. It counts calls
// rather than setting a flag, which lets tests notice a second completion.
HttpClient::Completion record(Outcome& o) {
    return [&o](const HttpResponse& r) {
        ++o.calls;
        o.response = r;
        o.thread = std::this_thread::get_id();
    };
}

TEST_F(HttpClientTest, PostSendsBodyTypeAndHeadersAndCompletesOnTheMainThread) {
    Outcome o;
    uint64_t id = HttpClient::Post(server.Url("/ok"), "hello", "application/json",
                                   {{"X-Parse-Application-Id", "vellumark"}, {"X-Parse-Session-Token", "r:abc"}},
                                   record(o));
    EXPECT_TRUE(HttpClient::IsPending(id));
    ASSERT_TRUE(StepUntil([&] { return o.calls > 0; }));
    // A few more frames give a repeated completion the chance to show up.
    Engine::Get().Step(5);
    EXPECT_EQ(o.calls, 1);
    EXPECT_EQ(o.thread, std::this_thread::get_id());
    EXPECT_FALSE(o.response.isError()) << o.response.error;
    EXPECT_EQ(o.response.responseCode, 200);
    EXPECT_EQ(o.response.text, R"({"got":"hello"})");
    EXPECT_FALSE(HttpClient::IsPending(id));

    auto seen = server.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, "/ok");
    EXPECT_EQ(seen[0].body, "hello");
    EXPECT_EQ(seen[0].headers["content-type"], "application/json");
    EXPECT_EQ(seen[0].headers["x-parse-application-id"], "vellumark");
    EXPECT_EQ(seen[0].headers["x-parse-session-token"], "r:abc");
}

TEST_F(HttpClientTest, BinaryBodiesArriveIntact) {
    HttpRequest r;
    r.url = server.Url("/ok");
    r.contentType = "application/octet-stream";
    // The zero byte and 0xff would expose any step that treats the body as a C string or as text.
    r.body = {'a', 0, 'b', 0xff, 'c'};
    Outcome o;
    HttpClient::Post(r, record(o));
    ASSERT_TRUE(StepUntil([&] { return o.calls > 0; }));
    auto seen = server.seen();
    ASSERT_EQ(seen.size(), 1u);
    // The explicit length of 5 keeps the zero byte from ending the string. The literal is split
    // because "\xffc" would be read as one hex escape.
    EXPECT_EQ(seen[0].body, std::string("a\0b\xff" "c", 5));
}

TEST_F(HttpClientTest, ErrorStatusIsAnErrorWithTheBodyKept) {
    Outcome o;
    HttpClient::Post(server.Url("/fail"), "{}", "application/json", {}, record(o));
    ASSERT_TRUE(StepUntil([&] { return o.calls > 0; }));
    EXPECT_TRUE(o.response.isError());
    EXPECT_EQ(o.response.responseCode, 500);
    EXPECT_EQ(o.response.text, R"({"error":"boom"})");
    EXPECT_EQ(o.response.error, "HTTP/1.1 500 Internal Server Error");
}

TEST_F(HttpClientTest, UnreachableHostReportsTheTransportError) {
    Outcome o;
    // Nothing is expected to listen on this port, so connecting fails.
    HttpClient::Post("http://127.0.0.1:" + std::to_string(LoopbackFreePort()) + "/ok", "{}", "application/json", {},
                     record(o));
    ASSERT_TRUE(StepUntil([&] { return o.calls > 0; }));
    EXPECT_TRUE(o.response.isError());
    // 0 means that no HTTP status was received at all, unlike the 500 of an answered request.
    EXPECT_EQ(o.response.responseCode, 0);
    EXPECT_EQ(o.response.error, "Cannot connect to destination host");
    EXPECT_EQ(o.response.text, "");
}

TEST_F(HttpClientTest, LeavingTheSceneAbortsItsRequests) {
    // A request belongs to the token that is current when it is posted, so this one is tied to
    // 4242 and the next one, posted under 0, is not.
    Engine::Get().currentToken = 4242;
    Outcome held, other;
    uint64_t id = HttpClient::Post(server.Url("/hold"), "{}", "application/json", {}, record(held));
    Engine::Get().currentToken = 0;
    HttpClient::Post(server.Url("/ok"), "x", "application/json", {}, record(other));  // not the scene's
    // Both requests must have reached the server first; otherwise the cancel could hit one that
    // was not yet sent, and no held connection would be there to close.
    ASSERT_TRUE(StepUntil([&] { return server.seen().size() == 2; }));

    Engine::Get().CancelToken(4242);
    EXPECT_FALSE(HttpClient::IsPending(id));
    EXPECT_TRUE(server.WaitHeldClosed(5.0));  // the transfer itself was aborted
    ASSERT_TRUE(StepUntil([&] { return other.calls > 0; }));
    // Extra frames in which the cancelled request could wrongly complete.
    Engine::Get().Step(10);
    EXPECT_EQ(held.calls, 0);
    EXPECT_EQ(other.calls, 1);
}

TEST_F(HttpClientTest, CancelledRequestNeverCompletes) {
    Outcome o;
    uint64_t id = HttpClient::Post(server.Url("/ok"), "x", "application/json", {}, record(o));
    HttpClient::Cancel(id);
    // The predicate never holds, so this simply steps frames for 0.3 s, long enough for a loopback
    // answer to arrive if the request were still alive.
    StepUntil([] { return false; }, 0.3);
    EXPECT_EQ(o.calls, 0);
    EXPECT_EQ(HttpClient::PendingCount(), 0u);
}

TEST_F(HttpClientTest, HeaderWithALineBreakIsRefusedUnsent) {
    LogCapture log;
    Outcome o;
    // Sent as it is, this value would put a second header line into the request.
    HttpClient::Post(server.Url("/ok"), "x", "application/json", {{"X-Parse-Session-Token", "t\r\nX-Evil: 1"}},
                     record(o));
    // A refusal is reported through the completion like any other error, so callers have one path
    // to handle.
    ASSERT_TRUE(StepUntil([&] { return o.calls > 0; }));
    EXPECT_TRUE(o.response.isError());
    EXPECT_NE(o.response.error.find("line break"), std::string::npos);
    EXPECT_TRUE(server.seen().empty());
}

// A hostile server cannot fill the memory: a gzip bomb and an endless body are both cut off at the
// response cap with an error, and the client goes on serving requests.
TEST_F(HttpClientTest, OversizedResponsesAreRefusedAndTheClientCarriesOn) {
    // 4 << 20 is 4194304, the number expected in the error text below.
    Settings::Set("max_response_bytes", std::to_string(4 << 20));
    for (const char* path : {"/gzipbomb", "/endless"}) {
        Outcome o;
        HttpClient::Post(server.Url(path), "{}", "application/json", {}, record(o));
        ASSERT_TRUE(StepUntil([&] { return o.calls > 0; }, 60)) << path;
        EXPECT_TRUE(o.response.isError()) << path;
        EXPECT_EQ(o.response.error, "the response is larger than 4194304 bytes") << path;
        // The part received before the cut-off is not handed over.
        EXPECT_TRUE(o.response.text.empty()) << path;
    }
    // The server's send fails only when the client has really closed the connection, so this shows
    // that the transfer ended and not just the waiting for it.
    EXPECT_TRUE(server.WaitEndlessClosed(10));
    Outcome after;
    HttpClient::Post(server.Url("/ok"), "still here", "application/json", {}, record(after));
    ASSERT_TRUE(StepUntil([&] { return after.calls > 0; }));
    EXPECT_EQ(after.response.text, R"({"got":"still here"})");
    Settings::Reload();
}

TEST_F(HttpClientTest, BadHeaderNamesAreRefusedAndAnOwnContentTypeReplacesTheDefault) {
    // The cases are a line break in the name, a colon in the name, a zero byte in the name, a zero
    // byte in the value, and an empty name. The explicit lengths keep the zero bytes in the
    // strings.
    for (auto header : std::vector<std::pair<std::string, std::string>>{
             {"X-Evil: 1\nX", "v"}, {"X-A:B", "v"}, {std::string("X-\0A", 4), "v"}, {"X-A", std::string("v\0w", 3)}, {"", "v"}}) {
        Outcome o;
        HttpClient::Post(server.Url("/ok"), "x", "application/json", {header}, record(o));
        ASSERT_TRUE(StepUntil([&] { return o.calls > 0; }));
        EXPECT_TRUE(o.response.isError()) << header.first;
        EXPECT_NE(o.response.error.find("refused request header"), std::string::npos) << o.response.error;
    }
    EXPECT_TRUE(server.seen().empty());
    Outcome o;
    // The odd spelling checks that the header is matched without regard to case.
    HttpClient::Post(server.Url("/ok"), "x", "application/json", {{"content-TYPE", "text/plain"}}, record(o));
    ASSERT_TRUE(StepUntil([&] { return o.calls > 0; }));
    auto seen = server.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].headers["content-type"], "text/plain");
    // The header map keeps one value per name and would hide a duplicate, so the raw head is
    // searched for the default type.
    EXPECT_EQ(seen[0].raw.find("application/json"), std::string::npos) << seen[0].raw;
}

// A TLS server whose certificate no authority signed: the client must refuse it.
TEST_F(HttpClientTest, UntrustedTlsCertificateIsRefused) {
    if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "openssl is not installed";
    namespace fs = std::filesystem;
    // A scratch folder of its own: the key must never land in a checkout.
    fs::path dir = fs::temp_directory_path() / ("vm-tls-untrusted-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string key = (dir / "key.pem").string(), cert = (dir / "cert.pem").string();
    std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                       "-addext subjectAltName=IP:127.0.0.1 -keyout " + key + " -out " + cert + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);

    int port = LoopbackFreePort();
    std::string accept = "127.0.0.1:" + std::to_string(port);
    const char* argv[] = {"openssl", "s_server", "-quiet", "-accept", accept.c_str(), "-cert", cert.c_str(),
                          "-key", key.c_str(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawnp(&pid, "openssl", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    // Wait until it listens.
    bool up = false;
    // Up to 200 tries with 20 ms between them, about 4 s in all; openssl needs a moment before it
    // accepts.
    for (int i = 0; i < 200 && !up; ++i) {
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        up = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(s);
        if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Outcome o;
    // No ASSERT may stand between the spawn and the cleanup: it would return at once and leave the
    // server running and the key on disk. The results are therefore kept in up and o and checked
    // at the end.
    if (up) {
        HttpClient::Post("https://" + accept + "/parse/login", "{}", "application/json", {}, record(o));
        StepUntil([&] { return o.calls > 0; });
    }
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    // With an error code passed in, a failed removal does not throw and hide the real result.
    std::error_code ec;
    fs::remove_all(dir, ec);
    ASSERT_TRUE(up) << "the TLS server did not start";
    ASSERT_EQ(o.calls, 1);
    EXPECT_TRUE(o.response.isError());
    EXPECT_NE(o.response.error.find("certificate"), std::string::npos) << o.response.error;
}

}  // namespace
