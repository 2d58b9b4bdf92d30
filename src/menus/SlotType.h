#pragma once
#include <string>

// What a seat of a new online game is: left out, open to anyone, kept for an invited friend, a
// computer seat, or the creator's own.
enum class SlotType { Empty = 0, Open = 1, Invite = 2, AI = 3, Creator = 4 };

// The seat type's name on the server.
inline std::string SlotTypeName(SlotType t) {
    switch (t) {
        case SlotType::Empty: return "none";
        case SlotType::Open: return "open";
        case SlotType::Invite: return "invite";
        case SlotType::AI: return "ai";
        case SlotType::Creator: return "creator";
    }
    return "none";
}
