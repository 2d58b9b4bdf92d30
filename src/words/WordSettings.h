#pragma once

namespace vm {

// The device's word settings, kept in their own file in the data folder, apart from saved games
// and the lobby's file (whose formats other devices and older versions read).
class WordSettings {
public:
    static constexpr const char* kFile = "/WordSettings.json";
    // "Family-friendly words": people's words are held to the blocklist too. On unless the file
    // says otherwise; a missing or unreadable file means on.
    static bool FamilyFriendly();
    // Writes the file at once. False (logged) when it cannot be written; the file keeps what it had.
    static bool SetFamilyFriendly(bool on);
};

}  // namespace vm
