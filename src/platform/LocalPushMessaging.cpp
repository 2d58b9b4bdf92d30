#include "platform/LocalPushMessaging.h"

#include "platform/Engine.h"

namespace vm {

LocalPushMessaging::LocalPushMessaging() : alive_(std::make_shared<bool>(true)) {}
LocalPushMessaging::~LocalPushMessaging() { *alive_ = false; }

void LocalPushMessaging::Start() {
    // Like a real client, the token comes later rather than inside the call.
    Engine::Get().Post([this, alive = alive_] {
        if (!*alive) return;
        token_ = placeholderToken;
        tokenReceived.Invoke(token_);
    });
}

void LocalPushMessaging::Deliver(const std::string& sender, const std::string& body) {
    Engine::Get().Post([this, alive = alive_, sender, body] {
        if (*alive) messageReceived.Invoke(sender, body);
    });
}

}  // namespace vm
