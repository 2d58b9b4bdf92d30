// Programs built without SDL (the headless table tools) link this in place of the platform: the
// files part asks SDL for the user's preference folder, and here the answer is the XDG data folder
// (or none, which the files part turns into a folder under the working directory).
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" {

char* SDL_GetPrefPath(const char* org, const char* app) {
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.local/share";
    else
        return nullptr;
    const std::string path = base + "/" + (org ? org : "") + "/" + (app ? app : "") + "/";
    char* out = static_cast<char*>(std::malloc(path.size() + 1));
    if (out) std::memcpy(out, path.c_str(), path.size() + 1);
    return out;
}

void SDL_free(void* p) { std::free(p); }

}
