/*
 * Checks the names and values of request headers before they are sent, and recognises a
 * Content-Type header in any letter case.
 */
#include "platform/HttpHeaders.h"

#include <cctype>
#include <string_view>

namespace vm {

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// Gives the first reason that applies, testing the name for emptiness before anything else.
std::string BadHeader(const std::string& name, const std::string& value) {
    if (name.empty()) return "refused request header without a name";
    if (HasLineBreak(name) || HasLineBreak(value)) return "refused request header with a line break: " + name;
    if (name.find(':') != std::string::npos) return "refused request header name with a colon: " + name;
    if (name.find('\0') != std::string::npos || value.find('\0') != std::string::npos)
        return "refused request header with a NUL byte";
    return {};
}

bool IsContentType(const std::string& name) {
    static const std::string_view want = "content-type";
    if (name.size() != want.size()) return false;
    // The cast matters: `std::tolower` is undefined for negative values, which a plain char above
    // 127 can be.
    for (size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != want[i]) return false;
    return true;
}

}  // namespace vm
