#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/CallbackList.h"

namespace vm {

struct HttpResponse {
    long responseCode = 0;  // 0 when no answer came
    std::string text;       // the response body, also for error statuses
    std::string error;      // empty on success; the transport's text, or the status line of an error status
    bool isError() const { return !error.empty(); }
};

struct HttpRequest {
    std::string url;
    std::vector<uint8_t> body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
};

// Asynchronous HTTP POST on libcurl. Transfers run on a worker thread; the completion runs once on the
// main thread at the start of a frame. TLS peers and host names are verified against the system's CA
// store. Every request has a total deadline (the setting "request_deadline_seconds", 20 by
// default): a server that does not answer, or drips its answer, ends with `noAnswer` as the error.
// A request made while a scene is active belongs to it: leaving the scene aborts the transfer and
// drops its completion.
class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    static uint64_t Post(HttpRequest request, Completion done);
    static uint64_t Post(const std::string& url, const std::string& body, const std::string& contentType,
                         const std::vector<std::pair<std::string, std::string>>& headers, Completion done) {
        HttpRequest r;
        r.url = url;
        r.body.assign(body.begin(), body.end());
        r.contentType = contentType;
        r.headers = headers;
        return Post(std::move(r), std::move(done));
    }
    // Aborts the transfer; its completion never runs.
    static void Cancel(uint64_t id);
    static bool IsPending(uint64_t id);
    static size_t PendingCount();
    // Aborts every transfer and stops the worker (also done at exit).
    static void Shutdown();

    static constexpr const char* noAnswer = "The Vellumark server did not answer. Please try again.";
    static inline long connectTimeoutSeconds = 20;
    // A connection that moves no data for this long counts as broken.
    static inline long stallSeconds = 120;
    // The largest response body accepted is the setting "max_response_bytes" (Settings), counted
    // after decompression; a longer body stops the transfer with an error.
};

// The completions still waiting for their transfers, kept on the main thread by the desktop and
// the browser clients alike: each runs once, and never once it was cancelled. `token` is the scene
// the request belongs to.
class HttpCompletions {
public:
    void Add(uint64_t id, uint64_t token, HttpClient::Completion done) { pending_[id] = {token, std::move(done)}; }
    bool Remove(uint64_t id) { return pending_.erase(id) > 0; }
    void Deliver(uint64_t id, const HttpResponse& response) {
        auto it = pending_.find(id);
        if (it == pending_.end()) return;  // cancelled meanwhile
        auto done = std::move(it->second.done);
        pending_.erase(it);
        done(response);
    }
    std::vector<uint64_t> Of(uint64_t token) const {
        std::vector<uint64_t> ids;
        for (const auto& [id, p] : pending_)
            if (p.token == token) ids.push_back(id);
        return ids;
    }
    std::vector<uint64_t> All() const {
        std::vector<uint64_t> ids;
        for (const auto& [id, p] : pending_) ids.push_back(id);
        return ids;
    }
    bool Has(uint64_t id) const { return pending_.count(id) > 0; }
    size_t size() const { return pending_.size(); }
    void clear() { pending_.clear(); }

private:
    struct Pending {
        uint64_t token;
        Once<const HttpResponse&> done;
    };
    std::map<uint64_t, Pending> pending_;
};

}  // namespace vm
