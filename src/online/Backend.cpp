/*
 * Sends JSON requests to the backend and turns each HTTP response into a Result for the caller's
 * completion. Function() goes through Post(), which adds the headers chosen by bit flags. Post()
 * does not record its request: a screen object passes the returned id to its own
 * BackendRequests::Track(), so that the call is cancelled when that object is destroyed.
 */
#include "online/Backend.h"

#include <algorithm>

#include "online/InstallationIDGenerator.h"
#include "online/LoginMaster.h"
#include "platform/Settings.h"

// Trailing slashes are dropped because the paths begin with one; otherwise the address would
// contain a double slash.
std::string Backend::Url(const std::string& path) {
    std::string base = vm::Settings::BackendAddress();
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + path;
}

// Parsing is asked not to throw, so a plain text or HTML body ends up at the transport's text. So
// does valid JSON without a usable "error".
std::string Backend::ErrorMessage(const vm::HttpResponse& r) {
    vm::Json j = vm::Json::parse(r.text, nullptr, false);
    if (!j.is_discarded() && j.is_object()) {
        auto e = j.find("error");
        if (e != j.end()) {
            if (e->is_string()) return e->get<std::string>();
            if (e->is_object()) {
                auto m = e->find("message");
                if (m != e->end() && m->is_string()) return m->get<std::string>();
            }
        }
    }
    std::string text = r.error;
    const std::string host = "Cannot resolve destination host";
    // Only the matching phrase is replaced; text around it stays.
    if (auto at = text.find(host); at != std::string::npos) text.replace(at, host.size(), unreachable);
    return text;
}

// The pointer leads into j, so it is valid only while j lives unchanged. Null means j is not an
// object or has no members.
const vm::Json* Backend::First(const vm::Json& j) {
    if (!j.is_object() || j.empty()) return nullptr;
    return &j.begin().value();
}

// Invalid UTF-8 in the body is replaced instead of making dump() throw.
uint64_t Backend::Post(const std::string& path, const vm::Json& body, unsigned headers, Done done) {
    vm::HttpRequest r;
    r.url = Url(path);
    // dump() escapes every string value, so quotes and control characters in a password stay text.
    std::string text = body.dump(-1, ' ', false, vm::Json::error_handler_t::replace);
    r.body.assign(text.begin(), text.end());
    r.contentType = "application/json";
    r.headers.emplace_back("X-Parse-Application-Id", vm::Settings::ApplicationId());
    // Without a login or token the request is still sent, just without this header.
    if ((headers & Session) && LoginMaster::login && LoginMaster::login->token)
        r.headers.emplace_back("X-Parse-Session-Token", *LoginMaster::login->token);
    if (headers & Installation)
        r.headers.emplace_back("X-Parse-Installation-Id", InstallationIDGenerator::installationID);
    return vm::HttpClient::Post(std::move(r), [done = std::move(done)](const vm::HttpResponse& response) {
        Result res;
        res.response = &response;
        res.json = vm::Json::parse(response.text, nullptr, false);
        // Callers see null, not the parser's discarded marker. As ok comes from the HTTP response
        // alone, a successful result can still carry null JSON.
        if (res.json.is_discarded()) res.json = nullptr;
        res.ok = !response.isError();
        if (!res.ok) res.message = ErrorMessage(response);
        if (done) done(res);
    });
}

uint64_t Backend::Function(const std::string& name, const vm::Json& body, Done done) {
    return Post("/parse/functions/" + name, body, Session, std::move(done));
}

void BackendRequests::Track(uint64_t id) {
    // Finished ids are dropped at each new call, which keeps the list from growing over a
    // long-lived screen.
    std::erase_if(ids_, [](uint64_t r) { return !vm::HttpClient::IsPending(r); });
    ids_.push_back(id);
}

bool BackendRequests::Busy() const {
    return std::any_of(ids_.begin(), ids_.end(), [](uint64_t id) { return vm::HttpClient::IsPending(id); });
}

void BackendRequests::CancelAll() {
    for (uint64_t id : ids_) vm::HttpClient::Cancel(id);
    ids_.clear();
}
