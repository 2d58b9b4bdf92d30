/*
 * Copies the push client's token into the static relayToken, which outlives this object.
 */
#include "online/RelayTokenGrabber.h"

#include "platform/Log.h"
#include "platform/PushMessaging.h"

void RelayTokenGrabber::Start() {
    auto& push = vm::PushMessaging::Get();
    // Both hooks are added before push.Start(), so events raised while it starts are heard.
    tokenHook_ = push.tokenReceived.Add([](const std::string& token) {
        relayToken = token;
        vm::Log::Info("Received Registration Token: " + token);
    });
    messageHook_ = push.messageReceived.Add([](const std::string& sender, const std::string&) {
        vm::Log::Info("Received a new message from: " + sender);
    });
    push.Start();
}

RelayTokenGrabber::~RelayTokenGrabber() {
    auto& push = vm::PushMessaging::Get();
    // An id of 0 means Start never added the hook.
    if (tokenHook_) push.tokenReceived.RemoveId(tokenHook_);
    if (messageHook_) push.messageReceived.RemoveId(messageHook_);
}
