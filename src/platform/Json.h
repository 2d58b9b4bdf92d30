#pragma once
#include <nlohmann/json.hpp>

namespace vm {
// Member order matters to the backend and to saved-game dumps, so objects keep it.
using Json = nlohmann::ordered_json;
}
