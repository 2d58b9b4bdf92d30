/*
 * Sends HTTP POST requests through one libcurl multi handle, driven by a single worker thread that
 * starts with the first valid request. Submit records the completion on the caller's side, queues
 * a job under a mutex and wakes the worker. The worker runs the transfer, turns its outcome into a
 * response and posts that to the engine, so completions run in the engine's frame and not on the
 * worker. Cancelling takes the same road: the completion is removed at once, and the id is queued
 * for the worker to abort the transfer.
 */
#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "platform/CallbackList.h"
#include "platform/Engine.h"
#include "platform/HttpHeaders.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace vm {
namespace {

// One transfer and the memory libcurl points into while it runs: request body, header list and
// error buffer. It lives on the heap because its address is handed to libcurl and must not change
// while ownership moves from the queue to running_.
struct Job {
    uint64_t id = 0;
    HttpRequest request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    std::string statusLine;
    size_t maxBytes = 0;
    long deadlineMs = 0;
    enum class Refused { No, TooLarge, NoMemory } refused = Refused::No;  // why the body callback stopped
    char errbuf[CURL_ERROR_SIZE] = {};
};

// libcurl's callbacks are C: nothing may be thrown through them. Returning a count other than
// the one given stops the transfer.
size_t onBody(char* data, size_t size, size_t n, void* user) noexcept {
    auto* job = static_cast<Job*>(user);
    // The room left is found by subtraction, which cannot wrap. With maxBytes 1000 and 900 bytes
    // held, 100 more are taken and 101 are refused.
    size_t bytes = size * n;
    // Counted after decompression, so a small compressed answer cannot become a huge body.
    if (bytes > job->maxBytes - std::min(job->maxBytes, job->body.size())) {
        job->refused = Job::Refused::TooLarge;
        return 0;
    }
    try {
        job->body.append(data, bytes);
    } catch (...) {
        job->refused = Job::Refused::NoMemory;
        return 0;
    }
    return bytes;
}

size_t onHeader(char* data, size_t size, size_t n, void* user) noexcept {
    // The data is not null-terminated, so the length comes from size * n. The status line loses
    // its line ending because it may become the error text shown for a failed request.
    std::string_view line(data, size * n);
    if (line.starts_with("HTTP/")) {  // the last status line wins (after 100 Continue)
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        try {
            static_cast<Job*>(user)->statusLine = line;
        } catch (...) {
            return 0;
        }
    }
    return size * n;
}

// The wording the online screens look for when there is no network.
std::string transportError(CURLcode rc, const char* detail) {
    // A connect timeout, a stall and the overall deadline all arrive as CURLE_OPERATION_TIMEDOUT,
    // so they share one wording.
    switch (rc) {
        case CURLE_COULDNT_RESOLVE_HOST: return "Cannot resolve destination host";
        case CURLE_COULDNT_CONNECT: return "Cannot connect to destination host";
        case CURLE_OPERATION_TIMEDOUT: return HttpClient::noAnswer;
        default: break;
    }
    std::string text = curl_easy_strerror(rc);
    if (detail && *detail) text += std::string(": ") + detail;
    return text;
}

class Client {
public:
    Client() {
        Engine::Get();  // outlives this client at exit
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        cancelHook_ = Engine::Get().tokenCancelled.Add([this](uint64_t token) { CancelToken(token); });
    }
    ~Client() {
        // The worker must be joined first: it uses multi_ and detaches its remaining transfers
        // from it before the handle is cleaned up.
        Stop();
        Engine::Get().tokenCancelled.RemoveId(cancelHook_);
        curl_multi_cleanup(multi_);
    }

    uint64_t Submit(HttpRequest request, HttpClient::Completion done) {
        uint64_t id = ++nextId_;
        for (const auto& [name, value] : request.headers)
            if (std::string why = BadHeader(name, value); !why.empty()) {
                // A line break would smuggle extra headers into the request, a colon or NUL mangle one.
                HttpResponse bad;
                bad.error = why;
                Log::Error(bad.error);
                pending_.Add(id, 0, std::move(done));
                // Posted rather than called here, so the caller has the id before its completion
                // runs, just as with a real transfer.
                Engine::Get().Post([this, id, bad] { Deliver(id, bad); });
                return id;
            }
        if (HasLineBreak(request.contentType)) request.contentType = "application/octet-stream";
        pending_.Add(id, Engine::Get().currentToken, std::move(done));
        auto job = std::make_unique<Job>();
        job->id = id;
        job->request = std::move(request);
        // The limits are read on the calling thread and travel with the job, so a later settings
        // change does not touch a queued request. A deadline of 30 seconds becomes 30000 ms.
        job->maxBytes = Settings::MaxResponseBytes();
        job->deadlineMs = static_cast<long>(Settings::RequestDeadlineSeconds() * 1000);
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(std::move(job));
        }
        EnsureWorker();
        // Cuts the worker's poll short, which could otherwise last up to a second. A wakeup sent
        // before the poll begins still counts.
        curl_multi_wakeup(multi_);
        return id;
    }

    void Cancel(uint64_t id) {
        if (!pending_.Remove(id)) return;
        {
            std::lock_guard lock(mutex_);
            // The worker may have finished this transfer already; it then finds no such id in
            // running_ and ignores it.
            cancelled_.insert(id);
        }
        curl_multi_wakeup(multi_);
    }

    void CancelToken(uint64_t token) {
        for (uint64_t id : pending_.Of(token)) Cancel(id);
    }

    bool IsPending(uint64_t id) const { return pending_.Has(id); }
    size_t PendingCount() const { return pending_.size(); }

    void Stop() {
        if (worker_.joinable()) {
            // Set before the wakeup, so that the woken worker sees it and leaves its loop.
            stop_ = true;
            curl_multi_wakeup(multi_);
            worker_.join();
        }
        // Cleared after the join, so a later Submit can start a new worker.
        stop_ = false;
        pending_.clear();
    }

private:
    void Deliver(uint64_t id, const HttpResponse& response) { pending_.Deliver(id, response); }

    void EnsureWorker() {
        // A thread stays joinable until Stop joins it, so there is at most one worker at a time.
        if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    }

    // Runs on the worker. Takes ownership of the job and leaves it in running_ until the transfer
    // ends or is cancelled.
    void Start(std::unique_ptr<Job> job) {
        CURL* e = curl_easy_init();
        if (!e) {
            Finish(job->id, HttpResponse{0, {}, "cannot start a transfer"});
            return;
        }
        job->easy = e;
        const HttpRequest& r = job->request;
        // A caller's own Content-Type replaces the built-in one rather than adding a second.
        bool ownType = std::any_of(r.headers.begin(), r.headers.end(), [](const auto& h) { return IsContentType(h.first); });
        if (!ownType) job->headers = curl_slist_append(job->headers, ("Content-Type: " + r.contentType).c_str());
        job->headers = curl_slist_append(job->headers, "Expect:");  // no 100-continue round trip
        for (const auto& [name, value] : r.headers)
            job->headers = curl_slist_append(job->headers, (name + ": " + value).c_str());

        curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying the body, so the request must outlive the
        // transfer.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.empty() ? "" : reinterpret_cast<const char*>(r.body.data()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, job->headers);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, job.get());
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, job.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job->errbuf);
        curl_easy_setopt(e, CURLOPT_PRIVATE, job.get());
        // Keeps libcurl from using signals for timeouts, which do not mix with threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, HttpClient::connectTimeoutSeconds);
        // Under one byte per second for stallSeconds ends the transfer, well before the overall
        // deadline if that is long.
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, HttpClient::stallSeconds);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, job->deadlineMs);
        curl_easy_setopt(e, CURLOPT_TCP_KEEPALIVE, 1L);
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        // A declared length past the cap is refused before any of the body arrives.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job->maxBytes));
        curl_multi_add_handle(multi_, e);
        // std::move is just a cast here; the pointer changes hands in the assignment, after
        // job->id has been read.
        running_[job->id] = std::move(job);
    }

    void Drop(Job& job) {
        // The handle leaves the multi handle before it is freed, and the header list goes last
        // because libcurl does not copy it. Callers erase the job from running_ themselves.
        curl_multi_remove_handle(multi_, job.easy);
        curl_easy_cleanup(job.easy);
        curl_slist_free_all(job.headers);
    }

    void Finish(uint64_t id, HttpResponse response) {
        // Called on the worker, which has no engine of its own, so this reaches the main engine;
        // Post is the call that other threads may make.
        Engine::Get().Post([this, id, response = std::move(response)] { Deliver(id, response); });
    }

    void Work() {
        while (!stop_) {
            std::vector<std::unique_ptr<Job>> fresh;
            std::set<uint64_t> cancels;
            {
                std::lock_guard lock(mutex_);
                // Both queues are taken under one lock, so a request submitted and cancelled
                // between two rounds is seen with its cancellation and is not started.
                fresh.swap(incoming_);
                cancels.swap(cancelled_);
            }
            for (auto& job : fresh) {
                if (cancels.count(job->id)) continue;
                Start(std::move(job));
            }
            for (uint64_t id : cancels)
                if (auto it = running_.find(id); it != running_.end()) {
                    Drop(*it->second);
                    running_.erase(it);
                }
            int still = 0;
            curl_multi_perform(multi_, &still);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Job* job = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &job);
                HttpResponse res;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &res.responseCode);
                res.text = std::move(job->body);
                // Copied now, because msg is no longer valid once Drop removes the handle.
                CURLcode rc = msg->data.result;
                // Refusals come first, since libcurl reports a stopped body callback as a mere
                // write error. An answer such as 404 counts as CURLE_OK, so its status is tested
                // separately; the error is then the status line, and the body text is kept.
                if (job->refused == Job::Refused::NoMemory) {
                    res.error = "out of memory for the response";
                    res.text.clear();
                } else if (job->refused == Job::Refused::TooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
                    res.error = "the response is larger than " + std::to_string(job->maxBytes) + " bytes";
                    res.text.clear();
                } else if (rc != CURLE_OK)
                    res.error = transportError(rc, job->errbuf);
                else if (res.responseCode >= 400)
                    res.error = job->statusLine.empty() ? "HTTP error " + std::to_string(res.responseCode)
                                                        : job->statusLine;
                // Copied because erasing from running_ destroys the job.
                uint64_t id = job->id;
                Drop(*job);
                running_.erase(id);
                Finish(id, std::move(res));
            }
            // Sleeps until a socket is ready, a wakeup arrives or a second has passed.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        // Transfers cut off by Stop are freed without a response, and the queues are emptied so
        // that the next worker does not pick up old work.
        for (auto& [id, job] : running_) Drop(*job);
        running_.clear();
        std::lock_guard lock(mutex_);
        incoming_.clear();
        cancelled_.clear();
    }

    // Driven by the worker; while that runs, other threads may only call curl_multi_wakeup on it.
    CURLM* multi_ = nullptr;
    uint64_t cancelHook_ = 0;
    // Incremented before use, so the first id is 1 and 0 is not handed out.
    uint64_t nextId_ = 0;
    HttpCompletions pending_;  // main thread only
    std::map<uint64_t, std::unique_ptr<Job>> running_;  // worker only
    std::mutex mutex_;
    // Shared between the threads and guarded by mutex_, as is cancelled_.
    std::vector<std::unique_ptr<Job>> incoming_;
    std::set<uint64_t> cancelled_;
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

// Built on first use, whichever of the calls below comes first.
Client& client() {
    static Client c;
    return c;
}

}  // namespace

uint64_t HttpClient::Post(HttpRequest request, Completion done) { return client().Submit(std::move(request), std::move(done)); }

void HttpClient::Cancel(uint64_t id) { client().Cancel(id); }
bool HttpClient::IsPending(uint64_t id) { return client().IsPending(id); }
size_t HttpClient::PendingCount() { return client().PendingCount(); }
// Waits for the worker to end. The client stays usable: a later Post starts another worker.
void HttpClient::Shutdown() { client().Stop(); }

}  // namespace vm
