#pragma once
#include <memory>
#include <string>

#include "platform/CallbackList.h"

namespace vm {

// The device's push-messaging client: it hands over the device token (to register with the backend)
// and tells of incoming messages. Both events run on the main thread.
class PushMessaging {
public:
    virtual ~PushMessaging() = default;

    // The process-wide client; the local one unless a platform installs another.
    static PushMessaging& Get();
    static void Install(std::unique_ptr<PushMessaging> client);

    CallbackList<const std::string&> tokenReceived;
    // (sender, message body)
    CallbackList<const std::string&, const std::string&> messageReceived;

    // Asks for the token; it arrives through tokenReceived in a later frame (again on every call, so
    // late subscribers get it too).
    virtual void Start() = 0;
    const std::string& token() const { return token_; }

protected:
    std::string token_;
};

}  // namespace vm
