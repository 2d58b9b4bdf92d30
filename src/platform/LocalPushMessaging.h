#pragma once
#include <memory>

#include "platform/PushMessaging.h"

namespace vm {

// A desktop has no push service: the token is a fixed placeholder, and messages arrive only when
// something on this machine delivers them (a developer console, a test).
class LocalPushMessaging : public PushMessaging {
public:
    static constexpr const char* placeholderToken = "local-device-no-push";
    LocalPushMessaging();
    ~LocalPushMessaging() override;

    void Start() override;
    void Deliver(const std::string& sender, const std::string& body);

private:
    std::shared_ptr<bool> alive_;
};

}  // namespace vm
