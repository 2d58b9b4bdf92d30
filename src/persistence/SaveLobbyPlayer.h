/*
 * Describes one occupied lobby slot as a stream record; SaveLobby stores an empty slot as null
 * instead.
 */
#pragma once
#include <optional>
#include <string>

#include "persistence/AIDiff.h"

// Saved-game record "LobbyPlayerMaster+LobbyPlayer"; members in stream order.
struct SaveLobbyPlayer {
    std::optional<std::string> playerName;
    int icon = 0;
    bool ai = false;
    vm::AIDiff diff = vm::AIDiff::Easy;
    static constexpr const char* kClassName = "LobbyPlayerMaster+LobbyPlayer";
    // Self may be const or not, so one member list can serve both reading and filling a record.
    template <class Self, class F>
    static void Fields(Self& s, F&& f) {
        f("playerName", s.playerName);
        f("icon", s.icon);
        f("ai", s.ai);
        f("diff", s.diff);
    }
    bool operator==(const SaveLobbyPlayer&) const = default;
};
