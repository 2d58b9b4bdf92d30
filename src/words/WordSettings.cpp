/*
 * Keeps the family-friendly switch in a JSON file, read afresh on each call, with on as the
 * fallback.
 */
#include "words/WordSettings.h"

#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace vm {

namespace {
constexpr const char* kFamilyFriendly = "familyFriendly";
}  // namespace

bool WordSettings::FamilyFriendly() {
    auto text = Files::ReadText(kFile);
    // No text yields the default without a warning, unlike text that is present but unusable.
    if (!text) return true;
    // With exceptions off, malformed text parses to a discarded value, which fails is_object()
    // below.
    Json j = Json::parse(*text, nullptr, false);
    if (j.is_object() && j.contains(kFamilyFriendly) && j[kFamilyFriendly].is_boolean()) return j[kFamilyFriendly].get<bool>();
    Log::Warning(std::string("Word settings unreadable, family-friendly words stay on: ") + kFile);
    return true;
}

bool WordSettings::SetFamilyFriendly(bool on) {
    Json j = Json::object();
    if (auto text = Files::ReadText(kFile)) {
        Json old = Json::parse(*text, nullptr, false);
        // Anything but an object is dropped, so the save then holds this one key.
        if (old.is_object()) j = std::move(old);  // keep what later versions may add
    }
    j[kFamilyFriendly] = on;
    std::string error;
    if (Files::WriteText(kFile, j.dump(2) + "\n", &error)) return true;
    Log::Error("Cannot save the word settings: " + error);
    return false;
}

}  // namespace vm
