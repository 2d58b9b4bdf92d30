#pragma once
#include <cstddef>
#include <string>

namespace vm {

// Settings from "settings.json" in the data folder, each overridable by an environment variable
// VELLUMARK_<KEY> (upper case). Unknown keys give the default.
class Settings {
public:
    static std::string Get(const std::string& key, const std::string& fallback = {});
    static void Set(const std::string& key, const std::string& value);  // this process only (tests)
    static void Reload();

    // Keys used by the game, with their defaults (the local backend).
    static std::string BackendAddress() { return Get("backend_address", "http://127.0.0.1:1337"); }
    static std::string ApplicationId() { return Get("application_id", "vellumark"); }
    static std::string DefinitionPage() { return Get("definition_page", "https://en.wiktionary.org/wiki/"); }
    // The largest HTTP response body accepted: far above any answer of the backend (a saved game
    // is kilobytes), low enough that a hostile server cannot fill the memory.
    static size_t MaxResponseBytes();
    // The longest an HTTP request may take in all, connecting and answering, in seconds; a server
    // that answers a byte now and then is given up on after it.
    static double RequestDeadlineSeconds();
};

}  // namespace vm
