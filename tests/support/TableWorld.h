#pragma once
#include "game/Game_Single.h"
#include "game/TableContext.h"
#include "platform/Files.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

// A fresh table world for one test: the table context (rules at their initial values, a clean
// engine, input, scene and presentation speed on this thread) and an empty hand-over record.
// Fixtures hold one for the length of a test instead of resetting globals themselves.
class TableWorld {
public:
    explicit TableWorld(const TableContext::Options& options = {}) : context_(options) {
        Game_Single::Reset();
        // Tables save after every turn: a test that chose no data folder gets a fresh one of its
        // own, never the player's.
        if (!vm::Files::DataFolderChosen()) {
            static std::atomic<int> serial{0};
            ownData_ = std::filesystem::temp_directory_path() /
                       ("vellumark-table-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
            std::error_code ec;
            std::filesystem::remove_all(ownData_, ec);
            vm::Files::SetThreadDataFolder(ownData_);
        }
    }
    ~TableWorld() {
        Game_Single::Reset();
        if (!ownData_.empty()) {
            vm::Files::SetDataFolder({});
            std::error_code ec;
            std::filesystem::remove_all(ownData_, ec);
        }
    }
    TableWorld(const TableWorld&) = delete;
    TableWorld& operator=(const TableWorld&) = delete;

private:
    TableContext context_;
    std::filesystem::path ownData_;
};
