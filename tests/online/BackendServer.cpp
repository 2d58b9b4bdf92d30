/*
 * Runs scripts/server as a child process for the tests, or attaches to one a parent process
 * already runs when the environment names it. Start spawns the script, reads its standard output
 * until the address and application id appear, and keeps both for the tests. The fault methods
 * find the Parse Server below the script through /proc and signal it directly. pid_ is the
 * script's process, 0 when none is ours to stop, and running copies it for the crash handler.
 * Restart acts only after Halt, which keeps the port and data folder for it.
 */
#include "BackendServer.h"

#include "support/LoopbackPort.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace {
// A test that crashes still stops its server: otherwise the database and Parse Server would run on
// and hold the test runner's output open.
volatile pid_t running = 0;
void StopOnCrash(int sig) {
    // kill with pid 0 would signal the whole process group of the test, so 0 means no server.
    // After the SIGTERM the default action is restored and the signal raised again, so the test
    // still ends by its own crash.
    if (running > 0) ::kill(running, SIGTERM);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

}  // namespace

BackendServer& BackendServer::Get() {
    static BackendServer server;
    return server;
}

BackendServer::BackendServer() {
    // These are the variables ChildEnvironment writes. An attached process leaves pid_ at 0 and
    // neither stops the server nor removes its folder, since both belong to the parent.
    if (const char* u = std::getenv("VELLUMARK_TEST_BACKEND_URL")) {
        url = u;
        appId = std::getenv("VELLUMARK_TEST_BACKEND_APP_ID") ? std::getenv("VELLUMARK_TEST_BACKEND_APP_ID") : "";
        data = std::getenv("VELLUMARK_TEST_BACKEND_DATA") ? std::getenv("VELLUMARK_TEST_BACKEND_DATA") : "";
        attached_ = true;
        return;
    }
    // The free port is only free when it is picked: another test's server may take it before this
    // one binds it. That one failure is worth another port; any other is the test's to report.
    for (int attempt = 1;; ++attempt) {
        std::string messages;
        if (Start(messages)) return;
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
        // Start has already copied the server's log into messages, so the text outlives the folder
        // removed above. A third failure is thrown even if the port was taken again.
        if (attempt == 3 || messages.find("the port is in use") == std::string::npos)
            throw std::runtime_error("scripts/server stopped before it answered:\n" + messages);
    }
}

// With `again` empty, makes a new data folder and picks a port; otherwise reuses data on that
// port, so the stored games are still there. Returns false only when the script's output ends
// early; a failing system call throws.
bool BackendServer::Start(std::string& messages, const std::string& again) {
    if (again.empty()) {
        char tmpl[] = "/tmp/vellumark-client-server-XXXXXX";
        if (!::mkdtemp(tmpl)) throw std::runtime_error("cannot make a data folder");
        data = tmpl;
        ::chmod(tmpl, 0755);
    }
    std::string script = std::string(VELLUMARK_SOURCE_DIR) + "/scripts/server";
    std::string port = again.empty() ? std::to_string(LoopbackFreePort()) : again;
    port_ = port;
    std::vector<std::string> args = {script, "--port", port, "--data", data};
    // argv points into the strings of args, so args must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::setenv("VELLUMARK_SAVE_TOOL", VELLUMARK_SAVE_TOOL, 1);
    ::setenv("VELLUMARK_CHECK_TOOL", VELLUMARK_CHECK_TOOL, 1);
    // Every test account signs up from this machine; the limits themselves are the server suite's.
    ::setenv("VELLUMARK_LOGIN_LIMIT", "100000", 1);
    ::setenv("VELLUMARK_SIGNUP_LIMIT", "100000", 1);
    ::setenv("VELLUMARK_RESET_LIMIT", "100000", 1);
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    // The server's own messages go to a file of its data folder, not to the test runner's pipe.
    const std::string log = data + "/server-messages.log";
    posix_spawn_file_actions_addopen(&fa, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid_, script.c_str(), &fa, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start scripts/server");
    posix_spawn_file_actions_destroy(&fa);
    running = pid_;
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) ::signal(sig, StopOnCrash);
    ::close(out[1]);
    std::string seen;
    char buf[512];
    std::smatch m;
    // The text "server: A", any lines between, then "application id: B" gives A and B. The closing
    // newline is required because a read can end in the middle of the id, which would otherwise be
    // cut short.
    const std::regex ready(R"(server: (\S+)\n(?:.*\n)*application id: (\S+)\n)");
    while (!std::regex_search(seen, m, ready)) {
        ssize_t n = ::read(out[0], buf, sizeof buf);
        // The end of the output is seen only because the parent closed its own write end above;
        // with it open, this read would wait forever after the script died.
        if (n <= 0) {
            ::close(out[0]);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = 0;
            running = 0;
            std::ifstream text(log);
            std::stringstream all;
            all << text.rdbuf();
            messages = seen + all.str();
            return false;
        }
        seen.append(buf, static_cast<size_t>(n));
    }
    url = m[1];
    appId = m[2];
    ::close(out[0]);
    return true;
}

std::string BackendServer::MailTo(const std::string& to) const {
    std::string found;
    std::filesystem::file_time_type newest{};
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(data + "/outbox", ec)) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        std::stringstream s;
        s << in.rdbuf();
        std::string text = s.str();
        if (text.find("\"to\": \"" + to + "\"") == std::string::npos) continue;
        // The first match is taken without comparing times, because a file clock's epoch may lie
        // in the future and make real times smaller than the default one.
        if (found.empty() || e.last_write_time() > newest) {
            found = text;
            newest = e.last_write_time();
        }
    }
    return found;
}

pid_t BackendServer::NodePid() const {
    // The Parse Server process is the script's child that runs server/index.js.
    std::error_code ec;
    // Linux lists children per thread, so each task of the script is looked at. An ended script
    // yields 0, which callers must check before calling kill.
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/task", ec)) {
        std::ifstream children(task.path() / "children");
        pid_t child = 0;
        while (children >> child) {
            std::ifstream cmd("/proc/" + std::to_string(child) + "/cmdline");
            std::string line((std::istreambuf_iterator<char>(cmd)), std::istreambuf_iterator<char>());
            if (line.find("server/index.js") != std::string::npos) return child;
        }
    }
    return 0;
}

// Takes the same walk one level down, from the Parse Server to its own children; empty if either
// is not found.
std::vector<pid_t> BackendServer::CheckerPids() const {
    std::vector<pid_t> found;
    const pid_t node = NodePid();
    std::error_code ec;
    if (node)
        for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(node) + "/task", ec)) {
            std::ifstream children(task.path() / "children");
            for (pid_t child = 0; children >> child;) {
                std::ifstream cmd("/proc/" + std::to_string(child) + "/cmdline");
                std::string line((std::istreambuf_iterator<char>(cmd)), std::istreambuf_iterator<char>());
                if (line.find("vellumark-check") != std::string::npos) found.push_back(child);
            }
        }
    return found;
}

void BackendServer::Freeze() {
    if (pid_t node = NodePid()) ::kill(node, SIGSTOP);
}

void BackendServer::Thaw() {
    if (pid_t node = NodePid()) ::kill(node, SIGCONT);
}

// The data folder and port_ stay as they are, for Restart.
void BackendServer::Halt() {
    if (pid_ <= 0) return;
    // Killed, not asked: whatever it was doing is cut off. The script then stops the database.
    if (pid_t node = NodePid()) ::kill(node, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = 0;
    running = 0;
}

void BackendServer::Restart() {
    if (pid_ > 0) return;
    std::string messages;
    // Up to 20 tries with a quarter second after each, about 5 seconds of pauses in all.
    for (int attempt = 1; attempt <= 20; ++attempt) {
        if (Start(messages, port_)) return;
        // The old server's port may take a moment to be free again.
        ::usleep(250 * 1000);
    }
    throw std::runtime_error("scripts/server did not start again:\n" + messages);
}

std::vector<std::string> BackendServer::ChildEnvironment() const {
    return {"VELLUMARK_TEST_BACKEND_URL=" + url, "VELLUMARK_TEST_BACKEND_APP_ID=" + appId,
            "VELLUMARK_TEST_BACKEND_DATA=" + data};
}

void BackendServer::Stop() {
    if (attached_) return;
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = 0;
    running = 0;
    // The folder goes only after the wait, when the script no longer runs. A second call, such as
    // the destructor's, finds pid_ at 0 and returns early.
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}

BackendServer::~BackendServer() { Stop(); }
