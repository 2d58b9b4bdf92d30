#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The signed-in account, kept in the token file "/login.token" as record "LoginMaster+LoginJson".
struct LoginJson {
    std::optional<std::string> username;  // display name
    std::optional<std::string> token;     // session token
    int icon = 0;
    std::optional<std::string> email;     // login name
    std::optional<std::string> objectID;  // the account's identifier

    static constexpr const char* kClassName = "LoginMaster+LoginJson";
    static constexpr const char* affix = ".token";
    static constexpr const char* kTokenPath = "/login.token";

    template <class Self, class F>
    static void Fields(Self& s, F&& f) {
        f("username", s.username);
        f("token", s.token);
        f("icon", s.icon);
        f("email", s.email);
        f("objectID", s.objectID);
    }
    bool operator==(const LoginJson&) const = default;

    static std::vector<uint8_t> ToBytes(const LoginJson& l);
    static std::optional<LoginJson> FromBytes(std::span<const uint8_t> b, std::string* error = nullptr);
    // The token file, replaced atomically and readable by this user only (it holds the session token).
    static bool Save(const LoginJson& l);
    // None when the file is missing; a file that cannot be decoded is deleted (signed out).
    static std::optional<LoginJson> Load();
    static void Delete();
};
