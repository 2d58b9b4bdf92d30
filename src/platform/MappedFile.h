#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vm {

// A read-only file's bytes, mapped into memory where the system can (the pages are read as they
// are touched and shared with the file cache), read whole otherwise. It never changes.
class MappedFile {
public:
    // Null, with the reason in `error`, when the file cannot be opened or read.
    static std::shared_ptr<const MappedFile> Open(const std::filesystem::path& path, std::string* error = nullptr);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const uint8_t> bytes() const { return {data_, size_}; }

private:
    MappedFile() = default;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    bool mapped_ = false;
    std::vector<uint8_t> copy_;  // when the file could not be mapped
};

}  // namespace vm
