#pragma once

namespace vm {

// On Android the shipped index files sit inside the application package, where they cannot be
// opened as files; this copies them to the data folder once per process. Elsewhere it does nothing.
class AIDictCreatorAndroid {
public:
    static void Run();
    // Copies without the platform check (what Run does on Android). False if a file failed.
    static bool CopyIndexes();

    static bool loaded;
    static bool androidPlatform;
};

}  // namespace vm
