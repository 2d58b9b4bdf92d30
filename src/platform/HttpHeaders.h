#pragma once
#include <string>

namespace vm {

// Request header rules shared by the desktop and the browser HTTP clients.
bool HasLineBreak(const std::string& s);
// Why a header cannot be sent as given (empty when it can): a line break would smuggle extra
// headers into the request, a colon or NUL mangle one.
std::string BadHeader(const std::string& name, const std::string& value);
bool IsContentType(const std::string& name);

}  // namespace vm
