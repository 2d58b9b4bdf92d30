#pragma once
#include <string>
#include <vector>
#include <sys/types.h>

// A real backend for the tests of one process: scripts/server on a free port in a temporary data
// folder, started once and stopped (SIGTERM, waited for) when the tests end.
class BackendServer {
public:
    static BackendServer& Get();  // starts it on first use
    std::string url;
    std::string appId;
    std::string data;
    // The newest mail in the outbox for `to`, or empty.
    std::string MailTo(const std::string& to) const;
    void Stop();
    ~BackendServer();

    // Network faults: the Parse Server process frozen (SIGSTOP) and thawed; the whole backend
    // stopped dead (its server killed, as a crash or a pulled cable would) and started again on the
    // same address and data.
    void Freeze();
    void Thaw();
    // The server's turn checkers (started with its first upload): frozen, an upload waits inside
    // the server, neither refused nor stored.
    std::vector<pid_t> CheckerPids() const;
    void Halt();
    void Restart();
    // The environment that lets a child process of the tests use this server instead of its own.
    std::vector<std::string> ChildEnvironment() const;

private:
    BackendServer();
    // One try on a port and data folder (fresh ones when empty): false, with the server's
    // messages, if it stopped.
    bool Start(std::string& messages, const std::string& port = "");
    pid_t NodePid() const;
    pid_t pid_ = 0;
    std::string port_;
    bool attached_ = false;  // a child process using its parent's server
};
