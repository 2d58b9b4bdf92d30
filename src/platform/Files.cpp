#include "platform/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <thread>

#include "platform/Log.h"

#include <mutex>

namespace fs = std::filesystem;

namespace vm {
namespace {
// The process-wide folder is read by every thread (the many-writer case), so it is guarded; a
// thread's own folder lets two table threads save apart.
std::mutex& configuredMutex() {
    static std::mutex m;
    return m;
}
fs::path& configuredData() {
    static fs::path p;
    return p;
}
fs::path& threadData() {
    thread_local fs::path p;
    return p;
}
fs::path Configured() {
    if (!threadData().empty()) return threadData();
    std::lock_guard lock(configuredMutex());
    return configuredData();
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
    if (fs::path chosen = Configured(); !chosen.empty()) return chosen;
    // The user's data folder, where the desktop keeps an application's files (the XDG data
    // folder), made on first use; without a home, a folder under the working directory.
    static fs::path pref = [] {
        fs::path base;
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
            base = xdg;
        else if (const char* home = std::getenv("HOME"); home && *home)
            base = fs::path(home) / ".local" / "share";
        if (base.empty()) return fs::current_path() / "vellumark-data";
        fs::path result = base / "Vellumark" / "Vellumark";
        std::error_code ec;
        fs::create_directories(result, ec);
        return result;
    }();
    return pref;
}

void Files::SetDataFolder(const fs::path& folder) {
    threadData().clear();  // the latest choice on this thread wins, as it always did
    std::lock_guard lock(configuredMutex());
    configuredData() = folder;
}

void Files::SetThreadDataFolder(const fs::path& folder) { threadData() = folder; }

bool Files::DataFolderChosen() {
    const char* env = std::getenv("VELLUMARK_DATA_DIR");
    return (env && *env) || !Configured().empty();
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

bool Files::CreateFolder(std::string_view rel, std::string* error) {
    auto p = Resolve(rel);
    if (!p) return fail(error, "refused path outside the data folder: " + std::string(rel));
    std::error_code ec;
    fs::create_directories(*p, ec);
    if (ec) {
        fail(error, "cannot create folder " + p->string() + ": " + ec.message());
        Log::Error("cannot create folder " + p->string() + ": " + ec.message());
        return false;
    }
    return fs::is_directory(*p, ec) || fail(error, p->string() + " is not a folder");
}

bool Files::Delete(std::string_view rel) {
    // An empty name (or ".") resolves to the data folder itself, which is not for deleting.
    fs::path r = fs::path(std::string(rel)).relative_path().lexically_normal();
    if (r.empty() || r == ".") return false;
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

namespace {
// Temporary files are hidden, named after their target and marked, so that a later write can
// recognise the ones an interrupted write left behind: ".NAME.vmtmp-HEX".
constexpr std::string_view kTempMark = ".vmtmp-";

bool isHex(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// A temporary of ours, or one of the plain "NAME.tmpDIGITS" files earlier builds left beside an
// existing NAME.
bool isLeftover(const fs::path& folder, const std::string& name) {
    if (name.size() > 1 && name[0] == '.') {
        size_t mark = name.rfind(kTempMark);
        if (mark != std::string::npos && mark > 1 && isHex(std::string_view(name).substr(mark + kTempMark.size())))
            return true;
    }
    size_t tmp = name.rfind(".tmp");
    if (tmp == std::string::npos || tmp == 0) return false;
    std::string_view digits = std::string_view(name).substr(tmp + 4);
    if (digits.empty() || digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string_view::npos) return false;
    std::error_code ec;
    return fs::is_regular_file(folder / name.substr(0, tmp), ec);
}

uint64_t tempNumber() {
    // Each thread its own generator: a shared one would race.
    thread_local std::mt19937_64 names{std::random_device{}() ^ (static_cast<uint64_t>(::getpid()) << 32) ^
                                       std::hash<std::thread::id>{}(std::this_thread::get_id())};
    return names();
}

std::string hex(uint64_t v) {
    static const char digits[] = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4) s[static_cast<size_t>(i)] = digits[v & 15];
    return s;
}
}  // namespace

size_t Files::RemoveLeftovers(const fs::path& folder) {
    std::error_code ec;
    size_t removed = 0;
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!isLeftover(folder, name) || !it->is_regular_file(ec)) continue;
        // A writer holds a lock on its temporary until it is renamed; one that can be locked
        // belongs to nobody any more.
        int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(it->path().c_str()) == 0) ++removed;
        ::close(fd);
    }
    return removed;
}

bool Files::WriteFileAtomic(const fs::path& path, std::span<const uint8_t> bytes, std::string* error,
                            std::optional<unsigned> mode) {
    if (path.empty() || !path.has_filename()) return fail(error, "cannot write a file without a name: " + path.string());
    fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return fail(error, "cannot create folder " + folder.string() + ": " + ec.message());
    RemoveLeftovers(folder);

    // A replaced file keeps its permissions unless the caller asks for others.
    unsigned wanted = 0644;
    struct stat old {};
    if (mode) wanted = *mode;
    else if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) wanted = old.st_mode & 07777;

    fs::path tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        tmp = folder / ("." + path.filename().string() + std::string(kTempMark) + hex(tempNumber()));
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) break;  // a name taken already: try another
        if (fd < 0) continue;
        // Locked before anything is written; a cleaner that got in between the open and the lock
        // has unlinked the name, so check that it is still ours.
        struct stat mine {}, named {};
        if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &mine) != 0 || ::stat(tmp.c_str(), &named) != 0 ||
            mine.st_ino != named.st_ino || mine.st_dev != named.st_dev) {
            ::close(fd);
            fd = -1;
            errno = EEXIST;
        }
    }
    if (fd < 0) return fail(error, "cannot create " + tmp.string() + ": " + std::strerror(errno));
    auto abandon = [&](const std::string& what) {
        std::string why = std::strerror(errno);
        ::close(fd);
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return fail(error, what + ": " + why);
    };
    if (::fchmod(fd, static_cast<mode_t>(wanted)) != 0) return abandon("cannot set the permissions of " + tmp.string());
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;
        if (n <= 0) return abandon("cannot write " + tmp.string());
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) return abandon("cannot flush " + tmp.string());
    if (::rename(tmp.c_str(), path.c_str()) != 0) return abandon("cannot replace " + path.string());
    // The lock goes with the descriptor, after the rename: the name is the target's by then.
    if (::close(fd) != 0) return fail(error, "cannot close " + path.string() + ": " + std::strerror(errno));
    // Make the rename itself durable.
    if (int dir = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC); dir >= 0) {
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
