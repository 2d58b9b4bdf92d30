#pragma once
#include <string>

namespace vm {

// Opens a web address in the system's browser.
class SystemBrowser {
public:
    // Only http, https and file addresses are opened; false (and a diagnostic) otherwise or on failure.
    static bool Open(const std::string& url);
};

}  // namespace vm
