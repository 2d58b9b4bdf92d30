/*
 * Turns a path and a JSON body into an HTTP POST to the configured server, and the reply into a
 * Result for the caller's callback. Function is Post with a fixed path prefix and the session
 * header. Failure texts pass through RawErrorMessage, which picks the source, and Shown, which
 * makes them fit to display. BackendRequests keeps the ids that Post returns, so that an owner can
 * cancel its calls before it goes away.
 */
#include "online/Backend.h"

#include <algorithm>

#include "online/InstallationIDGenerator.h"
#include "online/OnlineAccount.h"
#include "platform/Settings.h"

std::string Backend::Url(const std::string& path) {
    // Trailing slashes are dropped because paths bring their own: "base//" plus "/parse/login"
    // gives "base/parse/login".
    std::string base = vm::Settings::BackendAddress();
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + path;
}

std::string Backend::Shown(std::string_view text, size_t chars) {
    std::string out;
    size_t count = 0;
    for (size_t i = 0; i < text.size() && count <= chars;) {
        // One character: its UTF-8 bytes, or U+FFFD for a byte that starts none.
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length; 0 marks a continuation byte or one that cannot start a
        // character.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // Keeps the lead byte's payload bits; each later byte adds six. C3 A9 gives 3, then 3 * 64
        // + 0x29 = 0xE9.
        uint32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
        bool valid = len > 0 && i + len <= text.size();
        for (size_t k = 1; valid && k < len; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            valid = (b & 0xC0) == 0x80;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not characters either.
        static constexpr uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        // least is indexed by length: C0 80 decodes to 0 in two bytes, below 0x80, so it is
        // rejected.
        if (valid && (cp < least[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)) valid = false;
        std::string one;
        if (!valid) {
            one = "\xEF\xBF\xBD";
            // Only the bad byte is skipped, so a valid character right after it is still read.
            len = 1;
        } else if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) {
            one = " ";
        } else {
            one.assign(text.substr(i, len));
        }
        i += len;
        // Reached with a true condition only when chars is 0; the result is then empty, without a
        // cut mark.
        if (++count > chars) break;
        out += one;
        // With chars at 3, "abc" stays whole and "abcd" becomes "ab…", so the mark counts within
        // the limit.
        if (count == chars && i < text.size()) {
            // One more would be too many: the last one makes way for the mark of the cut.
            size_t back = out.size() - one.size();
            out.resize(back);
            out += "\xE2\x80\xA6";
            break;
        }
    }
    return out;
}

std::string Backend::ErrorMessage(const vm::HttpResponse& r) {
    return Shown(RawErrorMessage(r), messageChars);
}

std::string Backend::RawErrorMessage(const vm::HttpResponse& r) {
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
    // Also reached when the body is JSON without a usable "error". The loop below swaps just the
    // matching phrase and keeps any words around it.
    std::string text = r.error;
    // No server at the address says the same as no address: a player cannot tell them apart.
    for (const std::string host : {"Cannot resolve destination host", "Cannot connect to destination host"})
        if (auto at = text.find(host); at != std::string::npos) text.replace(at, host.size(), unreachable);
    return text;
}

const vm::Json* Backend::First(const vm::Json& j) {
    if (!j.is_object() || j.empty()) return nullptr;
    // Points into j, so it must not be used after j is gone; inside a completion that means
    // copying what is to be kept.
    return &j.begin().value();
}

uint64_t Backend::Post(const std::string& path, const vm::Json& body, unsigned headers, Done done) {
    vm::HttpRequest r;
    r.url = Url(path);
    // dump() escapes every string value, so quotes and control characters in a password stay text.
    std::string text = body.dump(-1, ' ', false, vm::Json::error_handler_t::replace);
    r.body.assign(text.begin(), text.end());
    r.contentType = "application/json";
    r.headers.emplace_back("X-Parse-Application-Id", vm::Settings::ApplicationId());
    // Without a login or token the call still goes out, just without this header.
    if ((headers & Session) && OnlineAccount::login && OnlineAccount::login->token)
        r.headers.emplace_back("X-Parse-Session-Token", *OnlineAccount::login->token);
    if (headers & Installation)
        r.headers.emplace_back("X-Parse-Installation-Id", InstallationIDGenerator::installationID);
    return vm::HttpClient::Post(std::move(r), [done = std::move(done)](const vm::HttpResponse& response) {
        Result res;
        res.response = &response;
        res.json = vm::Json::parse(response.text, nullptr, false);
        // A body that does not parse becomes null rather than a discarded value. This alone does
        // not make the call fail: ok depends on the response.
        if (res.json.is_discarded()) res.json = nullptr;
        res.ok = !response.isError();
        if (!res.ok) res.message = ErrorMessage(response);
        // No error status: the transport failed, before or during the answer.
        res.noAnswer = !res.ok && response.responseCode < 400;
        if (done) done(res);
    });
}

uint64_t Backend::Function(const std::string& name, const vm::Json& body, Done done) {
    return Post("/parse/functions/" + name, body, Session, std::move(done));
}

void BackendRequests::Track(uint64_t id) {
    // Finished ids are dropped at each new call, so the list does not grow with every request of a
    // long-lived screen.
    std::erase_if(ids_, [](uint64_t r) { return !vm::HttpClient::IsPending(r); });
    ids_.push_back(id);
}

bool BackendRequests::Busy() const {
    // Finished ids can linger until the next Track, so a non-empty list alone does not mean busy.
    return std::any_of(ids_.begin(), ids_.end(), [](uint64_t id) { return vm::HttpClient::IsPending(id); });
}

void BackendRequests::CancelAll() {
    for (uint64_t id : ids_) vm::HttpClient::Cancel(id);
    ids_.clear();
}
