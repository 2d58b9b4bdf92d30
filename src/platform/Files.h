#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

// The persistent data folder and the read-only assets. Relative names such as
// "/Save/OneSaveToRuleThemAll.vmSave" are taken inside the data folder; names that would
// leave it ("..", absolute roots) are refused.
class Files {
public:
    // VELLUMARK_DATA_DIR, else this thread's folder (SetThreadDataFolder), else the process's
    // (SetDataFolder), else the user's data folder.
    static std::filesystem::path DataFolder();
    // Also drops this thread's own folder.
    static void SetDataFolder(const std::filesystem::path& folder);
    // For this thread only, e.g. a table running on a thread of its own; empty clears it.
    static void SetThreadDataFolder(const std::filesystem::path& folder);
    // Whether the environment or a SetDataFolder call named a folder (else the user's is used).
    static bool DataFolderChosen();

    static std::optional<std::filesystem::path> Resolve(std::string_view rel);
    static bool Exists(std::string_view rel);
    // False with the system's reason in `error` (and the log) when the folder cannot be made.
    static bool CreateFolder(std::string_view rel, std::string* error = nullptr);
    // Never the data folder itself (an empty name).
    static bool Delete(std::string_view rel);
    static std::optional<std::vector<uint8_t>> ReadBytes(std::string_view rel);
    static std::optional<std::string> ReadText(std::string_view rel);
    // Atomic: written to a temporary file beside the target, flushed to disk, then renamed over it.
    // The old file stays intact when anything fails. Missing folders are created.
    static bool WriteBytes(std::string_view rel, std::span<const uint8_t> bytes, std::string* error = nullptr);
    // The same, readable by the owner only from the first byte on (secrets such as session tokens).
    static bool WritePrivateBytes(std::string_view rel, std::span<const uint8_t> bytes, std::string* error = nullptr);
    static bool WriteText(std::string_view rel, std::string_view text, std::string* error = nullptr);
    static bool AppendText(std::string_view rel, std::string_view text);

    // Assets: the built assets folder first (generated files), then the source assets folder.
    // VELLUMARK_ASSETS_DIR in the environment replaces both.
    static std::vector<std::filesystem::path> AssetFolders();
    static std::filesystem::path AssetPath(std::string_view name);
    static std::optional<std::vector<uint8_t>> ReadAsset(std::string_view name);
    static std::optional<std::string> ReadAssetText(std::string_view name);

    // Whole-file atomic write to any path (used by the above and by the tools): a locked temporary
    // beside the target, written, flushed to disk, renamed over it. A replaced file keeps its
    // permissions unless `mode` is given (new files get 0644). Temporaries that interrupted
    // writes left in the folder are removed first.
    static bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                                std::string* error = nullptr, std::optional<unsigned> mode = std::nullopt);
    // Removes the temporaries of interrupted writes from `folder` (none that a live write still
    // holds); returns how many went.
    static size_t RemoveLeftovers(const std::filesystem::path& folder);
};

}  // namespace vm
