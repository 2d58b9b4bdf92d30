/*
 * Turns a path into a shared read-only view of a regular file's bytes: Open maps the descriptor or
 * falls back to a full read, and the destructor undoes the mapping.
 */
#include "platform/MappedFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vm {

std::shared_ptr<const MappedFile> MappedFile::Open(const std::filesystem::path& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<const MappedFile> {
        if (error) *error = path.string() + ": " + why;
        return nullptr;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int e = errno;
        ::close(fd);
        return fail(e ? std::strerror(e) : "not a regular file");
    }
    std::shared_ptr<MappedFile> f(new MappedFile);
    f->size_ = static_cast<size_t>(st.st_size);
    // mmap refuses a zero length, so an empty file skips both routes and succeeds with an empty
    // span.
    if (f->size_ > 0) {
        void* p = ::mmap(nullptr, f->size_, PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) {
            f->data_ = static_cast<const uint8_t*>(p);
            f->mapped_ = true;
        } else {
            // Some file systems cannot map: read it whole instead.
            f->copy_.resize(f->size_);
            size_t got = 0;
            while (got < f->size_) {
                // A read may return less than asked: of 10000 bytes, 4096 in the first pass leaves
                // 5904 to fetch at offset 4096.
                const ssize_t n = ::read(fd, f->copy_.data() + got, f->size_ - got);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    // Saved before close can overwrite errno; end of file (n == 0) sets none, so 0
                    // picks the fixed message.
                    const int e = n < 0 ? errno : 0;
                    ::close(fd);
                    return fail(e ? std::strerror(e) : "shorter than its size");
                }
                got += static_cast<size_t>(n);
            }
            f->data_ = f->copy_.data();
        }
    }
    ::close(fd);
    // The mapping stays valid after its descriptor is closed.
    return f;
}

MappedFile::~MappedFile() {
    if (mapped_) ::munmap(const_cast<uint8_t*>(data_), size_);
}

}  // namespace vm
