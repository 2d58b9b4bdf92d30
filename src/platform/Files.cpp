#include "platform/Files.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>

#include "platform/Log.h"

namespace fs = std::filesystem;

namespace vm {
namespace {
fs::path& configuredData() {
    static fs::path p;
    return p;
}

std::optional<std::vector<uint8_t>> readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    auto size = in.tellg();
    if (size < 0) return std::nullopt;
    in.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
    return bytes;
}

bool fail(std::string* error, const std::string& what) {
    if (error) *error = what;
    return false;
}
}  // namespace

fs::path Files::DataFolder() {
    if (const char* env = std::getenv("VELLUMARK_DATA_DIR"); env && *env) return fs::path(env);
    if (!configuredData().empty()) return configuredData();
    static fs::path pref = [] {
        char* p = SDL_GetPrefPath("Vellumark", "Vellumark");
        fs::path result = p ? fs::path(p) : fs::current_path() / "vellumark-data";
        SDL_free(p);
        return result;
    }();
    return pref;
}

void Files::SetDataFolder(const fs::path& folder) { configuredData() = folder; }

bool Files::DataFolderChosen() {
    const char* env = std::getenv("VELLUMARK_DATA_DIR");
    return (env && *env) || !configuredData().empty();
}

std::optional<fs::path> Files::Resolve(std::string_view rel) {
    fs::path r{std::string(rel)};
    r = r.relative_path().lexically_normal();
    for (const auto& part : r)
        if (part == "..") return std::nullopt;
    return DataFolder() / r;
}

bool Files::Exists(std::string_view rel) {
    auto p = Resolve(rel);
    std::error_code ec;
    return p && fs::exists(*p, ec);
}

bool Files::CreateFolder(std::string_view rel) {
    auto p = Resolve(rel);
    std::error_code ec;
    if (!p) return false;
    fs::create_directories(*p, ec);
    return fs::is_directory(*p, ec);
}

bool Files::Delete(std::string_view rel) {
    auto p = Resolve(rel);
    std::error_code ec;
    return p && fs::remove(*p, ec);
}

std::optional<std::vector<uint8_t>> Files::ReadBytes(std::string_view rel) {
    auto p = Resolve(rel);
    if (!p) return std::nullopt;
    return readWhole(*p);
}

std::optional<std::string> Files::ReadText(std::string_view rel) {
    auto b = ReadBytes(rel);
    if (!b) return std::nullopt;
    return std::string(b->begin(), b->end());
}

bool Files::WriteFileAtomic(const fs::path& path, std::span<const uint8_t> bytes, std::string* error, unsigned mode) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    static std::mt19937_64 names{std::random_device{}()};
    fs::path tmp = path;
    tmp += ".tmp" + std::to_string(names() % 1000000000);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) return fail(error, "cannot create " + tmp.string() + ": " + std::strerror(errno));
    ::fchmod(fd, static_cast<mode_t>(mode));  // the umask may have widened or narrowed it
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            std::string why = std::strerror(errno);
            ::close(fd);
            fs::remove(tmp, ec);
            return fail(error, "cannot write " + tmp.string() + ": " + why);
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        std::string why = std::strerror(errno);
        fs::remove(tmp, ec);
        return fail(error, "cannot flush " + tmp.string() + ": " + why);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        std::string why = std::strerror(errno);
        fs::remove(tmp, ec);
        return fail(error, "cannot replace " + path.string() + ": " + why);
    }
    // Make the rename itself durable.
    if (int dir = ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_CLOEXEC);
        dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool Files::WriteBytes(std::string_view rel, std::span<const uint8_t> bytes, std::string* error) {
    auto p = Resolve(rel);
    if (!p) return fail(error, "refused path outside the data folder: " + std::string(rel));
    bool ok = WriteFileAtomic(*p, bytes, error);
    if (!ok && error) Log::Error(*error);
    return ok;
}

bool Files::WritePrivateBytes(std::string_view rel, std::span<const uint8_t> bytes, std::string* error) {
    auto p = Resolve(rel);
    if (!p) return fail(error, "refused path outside the data folder: " + std::string(rel));
    bool ok = WriteFileAtomic(*p, bytes, error, 0600);
    if (!ok && error) Log::Error(*error);
    return ok;
}

bool Files::WriteText(std::string_view rel, std::string_view text, std::string* error) {
    return WriteBytes(rel, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

bool Files::AppendText(std::string_view rel, std::string_view text) {
    auto p = Resolve(rel);
    if (!p) return false;
    std::error_code ec;
    if (p->has_parent_path()) fs::create_directories(p->parent_path(), ec);
    std::ofstream out(*p, std::ios::binary | std::ios::app);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out);
}

std::vector<fs::path> Files::AssetFolders() {
    if (const char* env = std::getenv("VELLUMARK_ASSETS_DIR"); env && *env) return {fs::path(env)};
    std::vector<fs::path> folders;
#ifdef VELLUMARK_BUILT_ASSETS_DIR
    folders.emplace_back(VELLUMARK_BUILT_ASSETS_DIR);
#endif
#ifdef VELLUMARK_ASSETS_DIR
    folders.emplace_back(VELLUMARK_ASSETS_DIR);
#endif
    return folders;
}

fs::path Files::AssetPath(std::string_view name) {
    fs::path r = fs::path(std::string(name)).relative_path().lexically_normal();
    for (const auto& part : r)
        if (part == "..") return {};
    std::error_code ec;
    for (const auto& folder : AssetFolders())
        if (fs::is_regular_file(folder / r, ec)) return folder / r;
    return {};
}

std::optional<std::vector<uint8_t>> Files::ReadAsset(std::string_view name) {
    fs::path p = AssetPath(name);
    if (p.empty()) return std::nullopt;
    return readWhole(p);
}

std::optional<std::string> Files::ReadAssetText(std::string_view name) {
    auto b = ReadAsset(name);
    if (!b) return std::nullopt;
    return std::string(b->begin(), b->end());
}

}  // namespace vm
