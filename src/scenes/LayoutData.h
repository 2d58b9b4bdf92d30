#pragma once
#include <string>
#include <vector>

#include "platform/Json.h"
#include "platform/Vec.h"

// Reading a scene's layout values from its data file. A missing file or value falls back to the
// default the builder passes, so a damaged layout file never stops the table.
namespace layout {

// The JSON object in the asset `name` (e.g. "layout/main.json"), or an empty object with an error.
vm::Json Read(const std::string& name);
const vm::Json& Section(const vm::Json& j, const char* name);
vm::Vec3 Vec(const vm::Json& s, const char* key, vm::Vec3 def);
vm::Vec2 Size(const vm::Json& s, const char* key, vm::Vec2 def);
float Num(const vm::Json& s, const char* key, float def);
std::string Str(const vm::Json& s, const char* key, const std::string& def);
std::vector<std::string> Strings(const vm::Json& s, const char* key);
vm::Color Col(const vm::Json& s, const char* key, vm::Color def);
// A colour written as [r, g, b] or [r, g, b, a] with whole numbers 0-255.
vm::Color ColorOf(const vm::Json& v, vm::Color def);

}  // namespace layout
