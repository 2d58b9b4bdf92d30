#pragma once
#include <optional>

#include "persistence/LoginJson.h"

// The signed-in account every online call reads: the session token, the account's identifier and
// name. The account panel (`LoginMaster`, presentation) signs in and out and keeps it in the token
// file; the headless online player sets it itself.
struct OnlineAccount {
    using LoginJson = ::LoginJson;
    static inline std::optional<LoginJson> login;
    static constexpr const char* affix = LoginJson::affix;
    static constexpr int Game_ID = 1;  // the game type sent as "typeId"
};
