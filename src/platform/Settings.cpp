/*
 * Looks up string settings by key and turns two of them into checked numbers. Get tries the
 * in-process overrides first, then an environment variable, then the map loaded from
 * settings.json, then the caller's fallback. The file is read on the first lookup that gets that
 * far, and its map is kept until Reload drops it together with the overrides.
 */
#include "platform/Settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>

#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace vm {
namespace {
std::optional<std::map<std::string, std::string>> loaded;
std::map<std::string, std::string> overrides;

const std::map<std::string, std::string>& values() {
    if (loaded) return *loaded;
    // Filled before reading, so a missing or malformed file leaves an empty map and is not tried
    // again on each lookup.
    loaded.emplace();
    if (auto text = Files::ReadText("settings.json")) {
        try {
            Json j = Json::parse(*text);
            for (auto it = j.begin(); it != j.end(); ++it)
                if (it.value().is_string()) (*loaded)[it.key()] = it.value().get<std::string>();
        } catch (const std::exception& e) {
            Log::Warning(std::string("settings.json is not valid JSON, using defaults: ") + e.what());
        }
    }
    return *loaded;
}
}  // namespace

std::string Settings::Get(const std::string& key, const std::string& fallback) {
    if (auto it = overrides.find(key); it != overrides.end()) return it->second;
    std::string env = "VELLUMARK_" + key;
    std::transform(env.begin(), env.end(), env.begin(), [](unsigned char c) { return std::toupper(c); });
    // A variable set to an empty string counts as unset, whereas an empty override is returned as
    // it is.
    if (const char* v = std::getenv(env.c_str()); v && *v) return v;
    const auto& vals = values();
    if (auto it = vals.find(key); it != vals.end()) return it->second;
    return fallback;
}

void Settings::Set(const std::string& key, const std::string& value) { overrides[key] = value; }
void Settings::Reload() {
    loaded.reset();
    overrides.clear();
}

size_t Settings::MaxResponseBytes() {
    constexpr size_t fallback = size_t{16} << 20;
    std::string v = Get("max_response_bytes");
    // At most 15 digits, so stoull cannot overflow; signs, spaces and suffixes such as "16M" give
    // the fallback.
    if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos || v.size() > 15) return fallback;
    size_t n = std::stoull(v);
    return n > 0 ? n : fallback;
}

double Settings::RequestDeadlineSeconds() {
    constexpr double fallback = 20;
    std::string v = Get("request_deadline_seconds");
    if (v.empty()) return fallback;
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    // "20s" stops at the "s" and falls back; !(d > 0) also catches NaN, and the upper bound
    // infinity.
    if (end == v.c_str() || *end != '\0' || !(d > 0) || d > 86400) return fallback;
    return d;
}

}  // namespace vm
