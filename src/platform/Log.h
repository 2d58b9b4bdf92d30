#pragma once
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CallbackList.h"

namespace vm {

enum class LogType { Info, Warning, Error, Exception };

const char* LogTypeName(LogType type);

// Developer diagnostics. Messages from any thread reach listeners on the main thread; a thread that
// runs an engine of its own (EngineThread) has listeners of its own.
class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Exception(std::string_view message, std::string_view stackTrace = {});
    static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});

    // (type, message, stack trace); invoked on the main thread.
    static CallbackList<LogType, const std::string&, const std::string&>& messageReceived();

    // Hands queued messages from other threads to the listeners (the engine calls this every frame).
    static void DeliverPending();
    // Echo to the console: warnings and errors always, information when VELLUMARK_VERBOSE is set.
    static void SetEcho(bool infoToo);
};

// Collects every message while alive; tests use it to check diagnostics.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Messages() const { return messages_; }
    bool Contains(std::string_view text) const;
    size_t Count(std::string_view text) const;
    void Clear() { messages_.clear(); }

private:
    std::vector<std::string> messages_;
    uint64_t id_;
};

}  // namespace vm
