#pragma once
#include <string>

#include "persistence/nrbf/Graph.h"
#include "platform/Json.h"

namespace vm {

// The inspector's JSON form of a record graph:
//   {"classes": {KEY: {"library": NAME | "system": true, "members": {MEMBER: TYPE, ...}}, ...},
// (KEY is the class name; a second class of the same name gets "NAME#2" and carries "name")
//    "root": VALUE}
// TYPE is "Int32" (any primitive), "String", "Object", "String[]", "Object[]", "Int32[]" (primitive
// array), {"Class": NAME, "library": NAME} or {"SystemClass": NAME}. A VALUE is null, a JSON scalar
// for a primitive member, a JSON string for a string object, {"$class": KEY, MEMBER: VALUE, ...}
// for a class instance, {"$array": TYPE, "items": [VALUE | {"$nulls": N}, ...]} for an array,
// {"$primitive": TYPE, "value": X} for a boxed primitive, or {"$ref": ID} for an object shown
// before. Objects shown more than once carry "$id" where they first appear (strings as
// {"$string": TEXT, "$id": ID}); instances written inside their holder carry "$inline": true.
class GraphJson {
public:
    static bool ToJson(const nrbf::Graph& g, Json& out, std::string& error);
    static bool FromJson(const Json& in, nrbf::Graph& out, std::string& error);
};

}  // namespace vm
