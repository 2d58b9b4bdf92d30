/*
 * Loads screen layouts from JSON assets and reads typed values from them with a fallback for each.
 * Read returns the whole object, with the variant for the window's shape merged in; Section picks
 * a part of it, and the small readers take single values. Missing or wrongly typed entries never
 * fail: the caller's default, or an empty result, takes their place.
 */
#include "scenes/LayoutData.h"

#include <algorithm>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/ScreenShape.h"

namespace layout {
namespace {
bool Pair(const vm::Json& v) { return v.is_array() && v.size() >= 2 && v[0].is_number() && v[1].is_number(); }
}  // namespace

vm::Json Read(const std::string& name) {
    auto text = vm::Files::ReadAssetText(name);
    if (!text) {
        vm::Log::Error(name + " missing; using built-in layout");
        return vm::Json::object();
    }
    // The false argument turns exceptions off, so bad text yields a discarded value that is tested
    // next.
    vm::Json j = vm::Json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        vm::Log::Error(name + " is not a JSON object; using built-in layout");
        return vm::Json::object();
    }
    // The window's shape may have a variant beside the file ("table.upright.json"): its values
    // replace the landscape ones they name.
    const vm::ScreenShape shape = vm::CurrentShape();
    if (shape == vm::ScreenShape::Landscape) return j;
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return j;
    // For "table.json" in an upright window this gives "table.upright.json". A name without a dot
    // has no variant.
    const std::string variant = name.substr(0, dot) + "." + vm::ShapeName(shape) + name.substr(dot);
    // A missing variant is normal and is not logged. When merged, nested objects combine key by
    // key, arrays are replaced whole and a null removes its key.
    if (auto more = vm::Files::ReadAssetText(variant)) {
        vm::Json patch = vm::Json::parse(*more, nullptr, false);
        if (patch.is_discarded() || !patch.is_object())
            vm::Log::Error(variant + " is not a JSON object; using the landscape layout");
        else
            j.merge_patch(patch);
    }
    return j;
}

const vm::Json& Section(const vm::Json& j, const char* name) {
    // Static because a reference is returned. A section that is found refers into `j`, which must
    // outlive it.
    static const vm::Json empty = vm::Json::object();
    auto it = j.find(name);
    return it != j.end() && it->is_object() ? *it : empty;
}

vm::Vec3 Vec(const vm::Json& s, const char* key, vm::Vec3 def) {
    auto it = s.find(key);
    if (it == s.end() || !Pair(*it)) return def;
    // Elements after the second are ignored, and z is 0.
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), 0};
}

vm::Vec2 Size(const vm::Json& s, const char* key, vm::Vec2 def) {
    vm::Vec3 v = Vec(s, key, {def.x, def.y, 0});
    return {v.x, v.y};
}

float Num(const vm::Json& s, const char* key, float def) {
    auto it = s.find(key);
    return it != s.end() && it->is_number() ? it->get<float>() : def;
}

std::string Str(const vm::Json& s, const char* key, const std::string& def) {
    auto it = s.find(key);
    return it != s.end() && it->is_string() ? it->get<std::string>() : def;
}

std::vector<std::string> Strings(const vm::Json& s, const char* key) {
    std::vector<std::string> out;
    auto it = s.find(key);
    if (it == s.end() || !it->is_array()) return out;
    for (const auto& v : *it)
        if (v.is_string()) out.push_back(v.get<std::string>());
    return out;
}

vm::Color ColorOf(const vm::Json& v, vm::Color def) {
    if (!v.is_array() || v.size() < 3) return def;
    // One element that is not an integer rejects the whole colour, even a fifth one.
    for (const auto& c : v)
        if (!c.is_number_integer()) return def;
    // Channels are clamped, so [300, -5, 10] becomes 255, 0, 10, with alpha 255 when the fourth is
    // absent.
    auto ch = [&](size_t i, int d) { return static_cast<uint8_t>(i < v.size() ? std::clamp(v[i].get<int>(), 0, 255) : d); };
    return {ch(0, 0), ch(1, 0), ch(2, 0), ch(3, 255)};
}

vm::Color Col(const vm::Json& s, const char* key, vm::Color def) {
    auto it = s.find(key);
    return it == s.end() ? def : ColorOf(*it, def);
}

}  // namespace layout
