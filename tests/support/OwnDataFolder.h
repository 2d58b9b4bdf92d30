#pragma once
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/Files.h"

// Tables save after every turn and delete the save when the game ends. A test that chose no data
// folder gets a fresh one of its own on this thread while this lives: never the player's, and
// never the folder of a table on another thread or in another test process.
class OwnDataFolder {
public:
    OwnDataFolder() {
        if (vm::Files::DataFolderChosen()) return;
        static std::atomic<int> serial{0};
        path_ = std::filesystem::temp_directory_path() /
                ("vellumark-table-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        vm::Files::SetThreadDataFolder(path_);
    }
    ~OwnDataFolder() {
        if (path_.empty()) return;
        // Only this thread's choice is undone: the process-wide folder may be another thread's.
        vm::Files::SetThreadDataFolder({});
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    OwnDataFolder(const OwnDataFolder&) = delete;
    OwnDataFolder& operator=(const OwnDataFolder&) = delete;

private:
    std::filesystem::path path_;
};
