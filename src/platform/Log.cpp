/*
 * Takes diagnostics to the listeners of the right thread. Write delivers at once on the main
 * thread or on a thread with its own engine; from elsewhere it copies the message into a locked
 * queue, which DeliverPending empties. Deliver echoes to stderr and then calls the listeners of
 * the thread it runs on.
 */
#include "platform/Log.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <thread>

#include "platform/Engine.h"
#include "platform/MainThread.h"

namespace vm {
namespace {
struct Pending {
    LogType type;
    std::string message;
    std::string stack;
};
std::mutex pendingMutex;
std::deque<Pending> pending;
bool echoInfo = std::getenv("VELLUMARK_VERBOSE") != nullptr;

void Deliver(LogType type, const std::string& message, const std::string& stack) {
    if (type != LogType::Info || echoInfo) {
        std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), message.c_str());
    }
    Log::messageReceived().Invoke(type, message, stack);
}
}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Info: return "info";
        case LogType::Warning: return "warning";
        case LogType::Error: return "error";
        case LogType::Exception: return "exception";
    }
    return "?";
}

CallbackList<LogType, const std::string&, const std::string&>& Log::messageReceived() {
    // Each thread that runs an engine has its listeners (a table's game log listens on its own thread).
    static thread_local CallbackList<LogType, const std::string&, const std::string&> list;
    return list;
}

void Log::Write(LogType type, std::string_view message, std::string_view stackTrace) {
    if (Engine::OwnThread()) {
        Deliver(type, std::string(message), std::string(stackTrace));
        return;
    }
    if (IsMainThread()) {
        // Messages queued earlier go out first, so listeners hear them before this one.
        DeliverPending();
        Deliver(type, std::string(message), std::string(stackTrace));
        return;
    }
    std::lock_guard lock(pendingMutex);
    pending.push_back({type, std::string(message), std::string(stackTrace)});
}

void Log::Info(std::string_view m) { Write(LogType::Info, m); }
void Log::Warning(std::string_view m) { Write(LogType::Warning, m); }
void Log::Error(std::string_view m) { Write(LogType::Error, m); }
void Log::Exception(std::string_view m, std::string_view s) { Write(LogType::Exception, m, s); }

// Belongs on the main thread, because Deliver uses the calling thread's listener list. The batch
// is swapped out under the lock and delivered after its release: a listener that logs comes back
// here through Write and would otherwise lock the same mutex twice.
void Log::DeliverPending() {
    std::deque<Pending> batch;
    {
        std::lock_guard lock(pendingMutex);
        batch.swap(pending);
    }
    for (auto& p : batch) Deliver(p.type, p.message, p.stack);
}

void Log::SetEcho(bool infoToo) { echoInfo = infoToo; }

LogCapture::LogCapture() {
    // The list is per thread and the listener holds `this`, so a capture must end on the thread
    // that made it, where RemoveId finds the same list.
    id_ = Log::messageReceived().Add(
        [this](LogType, const std::string& m, const std::string&) { messages_.push_back(m); });
}
LogCapture::~LogCapture() { Log::messageReceived().RemoveId(id_); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts messages, not occurrences: one that holds the text twice adds 1.
size_t LogCapture::Count(std::string_view text) const {
    size_t n = 0;
    for (const auto& m : messages_)
        if (m.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace vm
