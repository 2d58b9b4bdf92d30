#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/HttpClient.h"
#include "platform/Json.h"

// The conventions every call to the game's backend shares: a JSON POST to the configured server
// address plus a fixed path ("/parse/login", "/parse/functions/NAME"), with the application id on
// every call, the session token on cloud functions and the installation id on login and sign-up.
class Backend {
public:
    struct Result {
        bool ok = false;
        vm::Json json;        // the parsed answer (null when the body was not JSON)
        std::string message;  // on failure: the message to show or log
        bool noAnswer = false;  // failed without an answer from the server (unreachable, too slow): worth a retry
        const vm::HttpResponse* response = nullptr;  // valid during the completion only
    };
    using Done = std::function<void(const Result&)>;

    enum Headers : unsigned { None = 0, Session = 1, Installation = 2 };

    static std::string Url(const std::string& path);
    // Starts the call; `done` runs once on the main thread. Returns the HTTP request's id.
    static uint64_t Post(const std::string& path, const vm::Json& body, unsigned headers, Done done);
    // A cloud function: "/parse/functions/" + name, with the session token.
    static uint64_t Function(const std::string& name, const vm::Json& body, Done done);

    // The message of a failed call: the answer's "error" when it is a text, else "error" → "message",
    // else (the body is not JSON) the transport's text, with an unresolvable host said plainly.
    static std::string ErrorMessage(const vm::HttpResponse& r);
    // Cloud-function results are read by position: the value of the answer's first member.
    static const vm::Json* First(const vm::Json& j);

private:
    static std::string RawErrorMessage(const vm::HttpResponse& r);

public:

    // A text from the server made fit to show: valid UTF-8, control characters as spaces, and at
    // most `chars` characters (a longer one is cut and ends in "…"). A hostile server's huge name
    // must not cost the screen that lays it out.
    static std::string Shown(std::string_view text, size_t chars);
    static constexpr size_t nameChars = 24;      // the server's own limit on display names
    static constexpr size_t messageChars = 200;  // a message of the server's, on the info line

    static constexpr const char* unreachable =
        "Cannot reach Vellumark server. Please check your internet connection and try again.";
};

// The calls one screen object has in flight: cancelled with it, so no answer reaches a dead object.
class BackendRequests {
public:
    BackendRequests() = default;
    BackendRequests(const BackendRequests&) = delete;
    BackendRequests& operator=(const BackendRequests&) = delete;
    ~BackendRequests() { CancelAll(); }
    void Track(uint64_t id);
    bool Busy() const;  // any still waiting (tests wait on it)
    void CancelAll();

private:
    std::vector<uint64_t> ids_;
};
