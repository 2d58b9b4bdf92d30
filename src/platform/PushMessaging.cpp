/*
 * Holds the process-wide push client, made on the first Get unless one was installed; Install
 * destroys the client it replaces.
 */
#include "platform/PushMessaging.h"

#include "platform/LocalPushMessaging.h"

namespace vm {

namespace {
std::unique_ptr<PushMessaging>& installed() {
    static std::unique_ptr<PushMessaging> client;
    return client;
}
}  // namespace

PushMessaging& PushMessaging::Get() {
    if (!installed()) installed() = std::make_unique<LocalPushMessaging>();
    return *installed();
}

void PushMessaging::Install(std::unique_ptr<PushMessaging> client) { installed() = std::move(client); }

}  // namespace vm
