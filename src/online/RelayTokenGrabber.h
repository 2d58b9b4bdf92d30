#pragma once
#include <cstdint>
#include <string>

// Keeps the device's push token for the backend. Until the push-messaging client delivers one, the
// placeholder stands in (desktops have no push service; the local client delivers its own token).
class RelayTokenGrabber {
public:
    static constexpr const char* placeholder = "1234";
    static inline std::string relayToken = placeholder;

    ~RelayTokenGrabber();
    // When the scene object starts: listens to the push-messaging client's token and message events.
    void Start();

private:
    uint64_t tokenHook_ = 0;
    uint64_t messageHook_ = 0;
};
