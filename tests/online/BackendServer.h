#pragma once
#include <string>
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

private:
    BackendServer();
    // One try on a fresh port and data folder: false, with the server's messages, if it stopped.
    bool Start(std::string& messages);
    pid_t pid_ = 0;
};
