#pragma once
#include <optional>
#include <string>
#include <vector>

#include "persistence/CardEffectEnum.h"

// Saved-game record "ReplayMaster+ReplayCard"; members in stream order.
struct ReplayCard {
    std::optional<std::string> id;  // catalogue identifier
    bool inked = false;
    bool wild = false;
    std::optional<std::string> wildLetter;              // null when not wild
    std::optional<std::vector<CardEffectEnum>> icons;   // Double and Uncover marks; null until scored
    int ownerId = 0;
    static constexpr const char* kClassName = "ReplayMaster+ReplayCard";
    template <class Self, class F>
    static void Fields(Self& s, F&& f) {
        f("id", s.id);
        f("inked", s.inked);
        f("wild", s.wild);
        f("wildLetter", s.wildLetter);
        f("icons", s.icons);
        f("ownerId", s.ownerId);
    }
    bool operator==(const ReplayCard&) const = default;
};
