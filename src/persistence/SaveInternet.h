#pragma once
#include <optional>
#include <string>

// Saved-game record "SaveInternet"; members in stream order.
struct SaveInternet {
    bool useInternet = false;
    std::optional<std::string> gameID;  // the backend's objectId of the game
    static constexpr const char* kClassName = "SaveInternet";
    template <class Self, class F>
    static void Fields(Self& s, F&& f) {
        f("useInternet", s.useInternet);
        f("gameID", s.gameID);
    }
    bool operator==(const SaveInternet&) const = default;
};
