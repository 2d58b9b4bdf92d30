/*
 * Hands an address to SDL only after checking its scheme and refusing line breaks, and logs each
 * refusal or failure.
 */
#include "platform/SystemBrowser.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/Log.h"

namespace vm {

bool SystemBrowser::Open(const std::string& url) {
    // Eight characters hold the longest prefix tested, the https one. Only this copy is
    // lower-cased; the url itself goes to SDL unchanged.
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    bool web = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 || lower.rfind("file://", 0) == 0;
    if (!web || url.find_first_of("\r\n") != std::string::npos) {
        Log::Warning("not opening \"" + url + "\": not a web address");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace vm
