// HTTP POSTs in the browser, through the page's fetch. The browser does the transfer on its own;
// the answer comes back to the page's event loop and its completion runs once on the main thread at
// the start of a frame, as on the desktop. Same deadlines, size cap and header rules as there; the
// browser adds its own rules (a cross-origin server must allow the page's origin).
#include <emscripten.h>

#include <cstdlib>
#include <map>

#include "platform/CallbackList.h"
#include "platform/Engine.h"
#include "platform/HttpClient.h"
#include "platform/HttpHeaders.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Settings.h"

// clang-format off
EM_JS(void, vm_fetch_start, (double id, const char* url, const uint8_t* body, int bodyLength, const char* headers,
                             double deadlineMs, double maxBytes), {
    const key = String(id);
    const target = UTF8ToString(url);
    const data = HEAPU8.slice(body, body + bodyLength);
    const fields = JSON.parse(UTF8ToString(headers));
    const control = new AbortController();
    const fetches = Module.vmFetches || (Module.vmFetches = new Map());
    let timedOut = false;
    const timer = setTimeout(() => { timedOut = true; control.abort(); }, deadlineMs);
    fetches.set(key, control);
    const finish = (status, bytes, error) => {
        clearTimeout(timer);
        if (!fetches.delete(key)) return;  // cancelled meanwhile
        const n = bytes ? bytes.length : 0;
        const p = _malloc(n + 1);
        if (n) HEAPU8.set(bytes, p);
        const size = lengthBytesUTF8(error) + 1;
        const e = _malloc(size);
        stringToUTF8(error, e, size);
        _vm_fetch_done(id, status, p, n, e);
    };
    fetch(target, {method: "POST", body: data, headers: fields, signal: control.signal, credentials: "omit",
                   cache: "no-store", redirect: "follow"})
        .then(async (response) => {
            const declared = Number(response.headers.get("Content-Length"));
            if (declared > maxBytes) {
                // A declared length over the cap ends the transfer before any of the body is read.
                // A missing Content-Length becomes 0 here, so the count in the loop below has to
                // decide.
                control.abort();
                return finish(response.status, null, "the response is larger than " + maxBytes + " bytes");
            }
            const reader = response.body.getReader();
            const parts = [];
            let total = 0;
            for (;;) {
                const {done, value} = await reader.read();
                if (done) break;
                // Counts the bytes as they arrive, after decompression, so a compressed or
                // undeclared length is held to the cap too. With a cap of 100, chunks of 60 and 50
                // stop the transfer at 110, before the second is kept.
                total += value.length;
                if (total > maxBytes) {
                    control.abort();
                    return finish(response.status, null, "the response is larger than " + maxBytes + " bytes");
                }
                parts.push(value);
            }
            const all = new Uint8Array(total);
            let at = 0;
            for (const part of parts) { all.set(part, at); at += part.length; }
            const error = response.status >= 400 ? ("HTTP " + response.status + " " + response.statusText).trim() : "";
            finish(response.status, all, error);
        })
        .catch(() => {
            // The browser tells a page no more than that the request failed (no address, refused,
            // not allowed across origins); the wording is the one the online screens know.
            finish(0, null, timedOut ? "" : "Cannot connect to destination host");
        });
});

// The key is removed before the abort, so when the aborted fetch is rejected, `finish` no longer
// finds it and sends no answer. An id that already finished has no entry and is ignored.
EM_JS(void, vm_fetch_abort, (double id), {
    const fetches = Module.vmFetches;
    const key = String(id);
    if (!fetches || !fetches.has(key)) return;
    const control = fetches.get(key);
    fetches.delete(key);
    control.abort();
});
// clang-format on

namespace vm {
namespace {

// Hands out request ids and keeps their completions while the page does the transfers. An answer
// is queued on the engine rather than run at once, and `pending_` decides at delivery whether its
// completion still runs.
class Client {
public:
    Client() {
        Engine::Get();  // outlives this client at exit
        // A cancelled scene token takes all requests filed under it along.
        cancelHook_ = Engine::Get().tokenCancelled.Add([this](uint64_t token) { CancelToken(token); });
    }

    uint64_t Submit(HttpRequest request, HttpClient::Completion done) {
        uint64_t id = ++nextId_;
        for (const auto& [name, value] : request.headers)
            if (std::string why = BadHeader(name, value); !why.empty()) {
                HttpResponse bad;
                bad.error = why;
                Log::Error(bad.error);
                pending_.Add(id, 0, std::move(done));
                // The refusal goes through the engine's queue like a real answer, so the caller
                // has the id before the completion runs and can still cancel it.
                Engine::Get().Post([this, id, bad] { Deliver(id, bad); });
                return id;
            }
        // Unlike a bad header, a content type with a line break does not refuse the request; it is
        // sent as plain bytes instead.
        if (HasLineBreak(request.contentType)) request.contentType = "application/octet-stream";
        Json headers = Json::object();
        bool ownType = false;
        for (const auto& [name, value] : request.headers) {
            // A Content-Type among the caller's headers, in whatever case, wins over
            // `request.contentType`. Of two headers with exactly the same name, the last value
            // stays, since both write one JSON member.
            ownType = ownType || IsContentType(name);
            headers[name] = value;
        }
        if (!ownType) headers["Content-Type"] = request.contentType;
        // Filed before the fetch starts and under the token current now, which is how
        // `CancelToken` finds it later.
        pending_.Add(id, Engine::Get().currentToken, std::move(done));
        // Bytes that are not valid UTF-8 are replaced; the default handler would throw.
        const std::string fields = headers.dump(-1, ' ', false, Json::error_handler_t::replace);
        // The script copies the URL, body and header text before it returns, so these locals may
        // end with this call. The id travels as a double, exact up to 2^53, and the deadline in
        // milliseconds: 20 seconds become 20000.
        vm_fetch_start(static_cast<double>(id), request.url.c_str(), request.body.data(),
                       static_cast<int>(request.body.size()), fields.c_str(), Settings::RequestDeadlineSeconds() * 1000,
                       static_cast<double>(Settings::MaxResponseBytes()));
        return id;
    }

    void Cancel(uint64_t id) {
        // Removing the completion first means an answer already queued finds nothing to run. An
        // unknown, finished or cancelled id ends here.
        if (!pending_.Remove(id)) return;
        vm_fetch_abort(static_cast<double>(id));
    }

    void CancelToken(uint64_t token) {
        // `Of` returns a list of its own, so `Cancel` can erase from `pending_` during the loop.
        for (uint64_t id : pending_.Of(token)) Cancel(id);
    }

    bool IsPending(uint64_t id) const { return pending_.Has(id); }
    size_t PendingCount() const { return pending_.size(); }

    void Stop() {
        for (uint64_t id : pending_.All()) Cancel(id);
    }

    void Done(uint64_t id, HttpResponse response) {
        Engine::Get().Post([this, id, response = std::move(response)] { Deliver(id, response); });
    }

private:
    void Deliver(uint64_t id, const HttpResponse& response) { pending_.Deliver(id, response); }

    uint64_t cancelHook_ = 0;
    uint64_t nextId_ = 0;
    HttpCompletions pending_;
};

Client& client() {
    static Client c;
    return c;
}

}  // namespace

uint64_t HttpClient::Post(HttpRequest request, Completion done) { return client().Submit(std::move(request), std::move(done)); }

void HttpClient::Cancel(uint64_t id) { client().Cancel(id); }
bool HttpClient::IsPending(uint64_t id) { return client().IsPending(id); }
size_t HttpClient::PendingCount() { return client().PendingCount(); }
void HttpClient::Shutdown() { client().Stop(); }

}  // namespace vm

// The page hands an answer back here; `body` and `error` were allocated for us.
extern "C" EMSCRIPTEN_KEEPALIVE void vm_fetch_done(double id, int status, uint8_t* body, int length, char* error) {
    vm::HttpResponse response;
    response.responseCode = status;
    // The length is passed along because a body may contain NUL bytes.
    response.text.assign(reinterpret_cast<const char*>(body), static_cast<size_t>(length));
    response.error = error ? error : "";
    // The script reports its own deadline as status 0 with no text; a failed connection brings its
    // own wording.
    if (status == 0 && response.error.empty()) response.error = vm::HttpClient::noAnswer;
    std::free(body);
    std::free(error);
    vm::client().Done(static_cast<uint64_t>(id), std::move(response));
}
