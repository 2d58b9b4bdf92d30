/*
 * Turns an nrbf object graph into JSON and back. ToJsonState counts references, writes the classes
 * and then walks from the root, showing an object in full where it is first met and as a $ref
 * after that. FromJsonState reads the classes before the root, because instances look up their
 * class by key, and fills in references to labels that come later once the whole tree is read.
 * Errors found on the way are thrown as Failure, which the two public functions turn into a
 * message and a false result.
 */
#include "GraphJson.h"

#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace vm {
namespace {

using nrbf::BinaryType;
using nrbf::ClassInfo;
using nrbf::Graph;
using nrbf::Object;
using nrbf::PrimitiveType;
using nrbf::TypeInfo;
using nrbf::Value;

// Both directions call themselves once per nesting level, so a long chain of objects could use up
// the call stack. Depth 400 is still accepted and 401 fails.
constexpr int kMaxDepth = 400;

// Carries an error message out of any depth of the recursion. It does not derive from
// std::exception, so the public functions must catch it by its own type.
struct Failure {
    std::string message;
};
[[noreturn]] void Fail(const std::string& m) { throw Failure{m}; }

// Encodes one code point in one to four bytes. 0x20AC takes the three-byte branch: E0 | 2, 80 | 02
// and 80 | 2C give E2 82 AC.
std::string Utf8(uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// Appends a member whose key is known to be new. The ordered object's own insert searches its
// members one by one, which makes a class of many members (or many classes) quadratic.
void AppendNew(Json& object, std::string key, Json value) {
    auto& members = object.get_ref<Json::object_t&>();
    // The cast reaches the vector beneath the ordered map, whose emplace_back does not search. The
    // object must already be a JSON object, and a key added twice here would stay in it twice.
    static_cast<Json::object_t::Container&>(members).emplace_back(std::move(key), std::move(value));
}

// JSON has no numbers for these three cases, so they become strings, which the floating lambda in
// FromJsonState turns back.
Json FloatJson(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    return d;
}

// Good for one Run. It keeps a reference to the graph, which must outlive it, and its tables are
// indexed like the graph's objects and classes.
class ToJsonState {
public:
    explicit ToJsonState(const Graph& g) : g_(g) {}

    Json Run() {
        refs_.assign(g_.objects.size(), 0);
        shown_.assign(g_.objects.size(), false);
        for (const auto& v : g_.values)
            if (v.IsRef() && v.Object() < refs_.size()) ++refs_[v.Object()];
        // The root's own place in the output counts as a use. A root that one member also points
        // to reaches 2 and so gets the $id which that member's $ref needs.
        ++refs_[g_.root];
        Json classes = Json::object();
        // Keys given out so far, and per class name the next suffix to try.
        std::unordered_set<std::string> used;
        std::unordered_map<std::string, int> nextSuffix;
        used.reserve(g_.classes.size());
        // Class names may repeat but JSON keys must not. The first class A keeps its name, the
        // next become A#2 and A#3, and a suffix already taken by a class really called A#2 is
        // skipped. The true name then goes in the entry, so the reader can restore it.
        for (uint32_t i = 0; i < g_.classes.size(); ++i) {
            const ClassInfo& c = g_.classes[i];
            std::string key = c.name;
            if (used.contains(key)) {
                int& n = nextSuffix.try_emplace(c.name, 2).first->second;
                do key = c.name + "#" + std::to_string(n++);
                while (used.contains(key));
            }
            used.insert(key);
            // One key per class, pushed in class order, so ObjectJson can look it up by class
            // index. This is why the classes are written before the root.
            keys_.push_back(key);
            Json entry = Json::object();
            if (key != c.name) entry["name"] = c.name;  // a second class of the same name
            if (c.system) entry["system"] = true;
            else entry["library"] = g_.libraries[c.library];
            Json members = Json::object();
            for (size_t m = 0; m < c.memberNames.size(); ++m) {
                // Instances put their members next to markers such as $id and $class, so a member
                // name with a leading $ could be mistaken for one, and the reader leaves such keys
                // out when it counts members.
                if (c.memberNames[m].empty() || c.memberNames[m][0] == '$')
                    Fail("class " + c.name + " has a member name this form cannot show: \"" + c.memberNames[m] + "\"");
                AppendNew(members, c.memberNames[m], Type(c.memberTypes[m]));  // the reader refuses repeated names
            }
            entry["members"] = std::move(members);
            AppendNew(classes, key, std::move(entry));
        }
        Json out = Json::object();
        out["classes"] = std::move(classes);
        out["root"] = ObjectJson(g_.root, 0);
        return out;
    }

private:
    // Simple types become plain strings. Class types become objects, so a class name cannot be
    // confused with a built-in type name, and a non-system class can name its library too.
    // FromJsonState::Type reads both forms.
    Json Type(const TypeInfo& t) {
        switch (t.type) {
            case BinaryType::Primitive: return nrbf::PrimitiveTypeName(t.primitive);
            case BinaryType::String: return "String";
            case BinaryType::Object: return "Object";
            case BinaryType::ObjectArray: return "Object[]";
            case BinaryType::StringArray: return "String[]";
            case BinaryType::PrimitiveArray: return std::string(nrbf::PrimitiveTypeName(t.primitive)) + "[]";
            case BinaryType::SystemClass: return Json{{"SystemClass", t.className}};
            case BinaryType::Class: return Json{{"Class", t.className}, {"library", g_.libraries[t.library]}};
        }
        return nullptr;
    }
    // The value is held as raw bits, and the cast to the exact width brings the sign back: an
    // SByte with bits 0xFF is shown as -1. A Decimal holds only an index into the graph's table of
    // decimal texts.
    Json Primitive(const Value& v) {
        switch (v.type) {
            case PrimitiveType::Boolean: return v.bits != 0;
            case PrimitiveType::Byte: return static_cast<uint8_t>(v.bits);
            case PrimitiveType::SByte: return static_cast<int8_t>(v.bits);
            case PrimitiveType::Int16: return static_cast<int16_t>(v.bits);
            case PrimitiveType::UInt16: return static_cast<uint16_t>(v.bits);
            case PrimitiveType::Int32: return v.AsInt32();
            case PrimitiveType::UInt32: return static_cast<uint32_t>(v.bits);
            case PrimitiveType::Int64:
            case PrimitiveType::TimeSpan: return static_cast<int64_t>(v.bits);
            case PrimitiveType::UInt64:
            case PrimitiveType::DateTime: return v.bits;
            case PrimitiveType::Single: return FloatJson(v.AsSingle());
            case PrimitiveType::Double: return FloatJson(v.AsDouble());
            case PrimitiveType::Char: return Utf8(static_cast<uint32_t>(v.bits));
            case PrimitiveType::Decimal: return g_.decimals[v.bits];
            default: return nullptr;
        }
    }
    Json ValueJson(const Value& v, const TypeInfo& declared, int depth) {
        switch (v.kind) {
            case Value::Kind::Null: return nullptr;
            case Value::Kind::Primitive:
                if (declared.type == BinaryType::Primitive) return Primitive(v);
                // The slot's declared type does not say which primitive it holds, and a bare 5
                // could be a Byte or an Int32, so the type is written beside the value.
                return Json{{"$primitive", nrbf::PrimitiveTypeName(v.type)}, {"value", Primitive(v)}};
            case Value::Kind::Reference: return ObjectJson(v.Object(), depth + 1);
        }
        return nullptr;
    }
    Json ObjectJson(uint32_t index, int depth) {
        if (depth > kMaxDepth) Fail("the graph nests deeper than " + std::to_string(kMaxDepth) + " levels");
        const Object& o = g_.objects[index];
        if (shown_[index]) return Json{{"$ref", o.id}};
        // Marked before the members are visited, so a cycle ends: in A to B to A, the second A is
        // found marked and becomes a $ref.
        shown_[index] = true;
        // An object used once needs no $id, since nothing will refer back to it. One that is met
        // again here has a count above 1 and has therefore been given its $id.
        bool shared = refs_[index] > 1;
        if (o.kind == Object::Kind::String) {
            std::string s(g_.StringOf(o));
            // A bare JSON string has no room for an $id, so only a shared string is wrapped in an
            // object.
            if (!shared) return s;
            return Json{{"$string", s}, {"$id", o.id}};
        }
        Json out = Json::object();
        if (shared) out["$id"] = o.id;
        const Value* v = g_.ValuesOf(o);
        if (o.kind == Object::Kind::Class) {
            const ClassInfo& c = g_.classes[o.info];
            out["$class"] = keys_[o.info];
            if (o.inlined) out["$inline"] = true;
            // Member names cannot clash with $id, $class or $inline, because Run has already
            // refused names that start with $.
            for (uint32_t m = 0; m < o.count; ++m) AppendNew(out, c.memberNames[m], ValueJson(v[m], c.memberTypes[m], depth));
            return out;
        }
        const TypeInfo& t = g_.elementTypes[o.info];
        out["$array"] = Type(t);
        Json items = Json::array();
        // o.count is the number of stored values, not of elements, since one stored null can stand
        // for a run. A run of 3 is written as three nulls, and a run of 9 as one $nulls entry with
        // the count 9.
        for (uint32_t i = 0; i < o.count; ++i) {
            if (v[i].IsNull() && v[i].nulls > 8) {
                items.push_back(Json{{"$nulls", v[i].nulls}});
            } else if (v[i].IsNull()) {
                for (uint32_t k = 0; k < v[i].nulls; ++k) items.push_back(nullptr);
            } else {
                items.push_back(ValueJson(v[i], t, depth));
            }
        }
        out["items"] = std::move(items);
        return out;
    }

    const Graph& g_;
    // How many values refer to each object, plus one for the root.
    std::vector<uint32_t> refs_;
    // Objects already written in full.
    std::vector<bool> shown_;
    // The JSON key of each class, by class index.
    std::vector<std::string> keys_;
};

// Fills the caller's graph in place and is good for one Run. When it throws, the graph is left
// half built, and GraphJson::FromJson clears it.
class FromJsonState {
public:
    explicit FromJsonState(Graph& g) : g_(g) {}

    void Run(const Json& in) {
        g_.Clear();
        // The const [] of the JSON library requires the key to exist, so a contains test comes
        // before each lookup of a fixed key here and below.
        if (!in.is_object() || !in.contains("classes") || !in.contains("root")) Fail("expected an object with \"classes\" and \"root\"");
        const Json& classes = in["classes"];
        if (!classes.is_object()) Fail("\"classes\" must be an object");
        for (auto it = classes.begin(); it != classes.end(); ++it) {
            const Json& c = it.value();
            if (!c.is_object() || !c.contains("members") || !c["members"].is_object()) Fail("class " + it.key() + " needs \"members\"");
            ClassInfo info;
            std::string key = it.key();
            info.name = key;
            if (c.contains("name")) {
                if (!c["name"].is_string()) Fail("class " + key + ": \"name\" must be a string");
                info.name = c["name"].get<std::string>();
            }
            if (c.contains("system") && c["system"] == true) {
                info.system = true;
            } else {
                if (!c.contains("library") || !c["library"].is_string()) Fail("class " + key + " needs a \"library\" name");
                info.library = g_.AddLibrary(c["library"].get<std::string>());
            }
            for (auto m = c["members"].begin(); m != c["members"].end(); ++m) {
                info.memberNames.push_back(m.key());
                info.memberTypes.push_back(Type(m.value(), key));
            }
            // Indexed by the JSON key and not by the class name, because two classes may share a
            // name and instances refer to them by key.
            classIndex_[key] = g_.AddClass(std::move(info));
        }
        Value root = ParseValue(in["root"], TypeInfo{}, 0);
        // A $ref may come before the object it names, so such slots are filled only now, when the
        // labels are complete.
        for (const auto& [value, label] : pending_) {
            auto it = labels_.find(label);
            if (it == labels_.end()) Fail("\"$ref\": " + std::to_string(label) + " names no \"$id\"");
            g_.values[value] = Value::Ref(it->second);
        }
        // A $ref at the root comes back as the null placeholder, since no label exists yet, and is
        // refused here together with plain nulls and boxed primitives.
        if (!root.IsRef()) Fail("the root must be an object shown in full, not null, a value or a \"$ref\"");
        g_.root = root.Object();
    }

private:
    TypeInfo Type(const Json& j, const std::string& where) {
        TypeInfo t;
        if (j.is_string()) {
            std::string s = j.get<std::string>();
            // String[] and Object[] are tested before the general [] case because they have types
            // of their own. For Int32[] the last two characters are cut off and Int32 is looked up
            // as the element type.
            if (s == "String") t.type = BinaryType::String;
            else if (s == "Object") t.type = BinaryType::Object;
            else if (s == "String[]") t.type = BinaryType::StringArray;
            else if (s == "Object[]") t.type = BinaryType::ObjectArray;
            else if (s.size() > 2 && s.ends_with("[]")) {
                auto p = nrbf::PrimitiveTypeFromName(s.substr(0, s.size() - 2));
                if (!p) Fail("unknown type \"" + s + "\" in " + where);
                t.type = BinaryType::PrimitiveArray;
                t.primitive = *p;
            } else {
                auto p = nrbf::PrimitiveTypeFromName(s);
                if (!p) Fail("unknown type \"" + s + "\" in " + where);
                t.type = BinaryType::Primitive;
                t.primitive = *p;
            }
            return t;
        }
        if (j.is_object() && j.contains("SystemClass") && j["SystemClass"].is_string()) {
            t.type = BinaryType::SystemClass;
            t.className = j["SystemClass"].get<std::string>();
            return t;
        }
        if (j.is_object() && j.contains("Class") && j["Class"].is_string() && j.contains("library") && j["library"].is_string()) {
            t.type = BinaryType::Class;
            t.className = j["Class"].get<std::string>();
            t.library = g_.AddLibrary(j["library"].get<std::string>());
            return t;
        }
        Fail("unreadable type in " + where);
    }

    Value Primitive(const Json& j, PrimitiveType t) {
        auto need = [&](bool ok) {
            if (!ok) Fail(std::string("expected a ") + nrbf::PrimitiveTypeName(t) + " value, got " + j.dump());
        };
        auto floating = [&]() -> double {
            if (j.is_string()) {
                std::string s = j.get<std::string>();
                if (s == "NaN") return std::nan("");
                if (s == "Infinity") return INFINITY;
                if (s == "-Infinity") return -INFINITY;
            }
            need(j.is_number());
            return j.get<double>();
        };
        // The parser stores non-negative numbers as unsigned, but JSON built in memory can hold
        // them as signed, so both forms are checked. The test for i < 0 comes before the cast,
        // which would turn a negative number into a huge one. For a Byte, 300 fails against hi and
        // -1 against lo.
        auto integer = [&](int64_t lo, uint64_t hi) -> uint64_t {
            need(j.is_number_integer());
            if (j.is_number_unsigned()) {
                uint64_t u = j.get<uint64_t>();
                need(u <= hi);
                return u;
            }
            int64_t i = j.get<int64_t>();
            need(i >= lo && (i < 0 || static_cast<uint64_t>(i) <= hi));
            return static_cast<uint64_t>(i);
        };
        switch (t) {
            case PrimitiveType::Boolean: need(j.is_boolean()); return Value::Boolean(j.get<bool>());
            case PrimitiveType::Byte: return Value::Prim(t, integer(0, 255));
            // A negative number arrives with all upper bits set, so the mask cuts it to the width
            // of the type: -1 becomes 0xFF for an SByte and 0xFFFF for an Int16.
            case PrimitiveType::SByte: return Value::Prim(t, integer(-128, 127) & 0xFF);
            case PrimitiveType::Int16: return Value::Prim(t, integer(-32768, 32767) & 0xFFFF);
            case PrimitiveType::UInt16: return Value::Prim(t, integer(0, 65535));
            case PrimitiveType::Int32: return Value::Prim(t, integer(INT32_MIN, INT32_MAX) & 0xFFFFFFFFu);
            case PrimitiveType::UInt32: return Value::Prim(t, integer(0, UINT32_MAX));
            case PrimitiveType::Int64:
            case PrimitiveType::TimeSpan: return Value::Prim(t, integer(INT64_MIN, INT64_MAX));
            case PrimitiveType::UInt64:
            case PrimitiveType::DateTime: return Value::Prim(t, integer(0, UINT64_MAX));
            case PrimitiveType::Single: return Value::Single(static_cast<float>(floating()));
            case PrimitiveType::Double: return Value::Double(floating());
            case PrimitiveType::Char: {
                need(j.is_string());
                std::string s = j.get<std::string>();
                need(!s.empty());
                auto c = static_cast<uint8_t>(s[0]);
                // The lead byte gives the sequence length, and the string must be exactly that
                // long, so it holds one character. 0x7F >> len then keeps the lead byte's payload:
                // for C3 A9 it is 3, and (3 << 6) | 0x29 gives 0xE9.
                size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
                need(s.size() == len);
                uint32_t cp = len == 1 ? c : (c & (0x7F >> len));
                for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<uint8_t>(s[k]) & 0x3F);
                return Value::Prim(t, cp);
            }
            case PrimitiveType::Decimal:
                need(j.is_string());
                // The text goes into the graph's table, and the value holds its index there, as
                // ToJsonState::Primitive expects.
                g_.decimals.push_back(j.get<std::string>());
                return Value::Prim(t, g_.decimals.size() - 1);
            default: Fail("invalid primitive type");
        }
    }

    // Records the object under its $id so that a $ref can find it. An object without one is
    // accepted, but two with the same number are refused, as a $ref to it would be ambiguous.
    void Label(const Json& j, uint32_t object) {
        if (!j.contains("$id")) return;
        if (!j["$id"].is_number_integer()) Fail("\"$id\" must be an integer");
        int64_t id = j["$id"].get<int64_t>();
        if (!labels_.emplace(id, object).second) Fail("\"$id\": " + std::to_string(id) + " appears twice");
    }

    // Reads one value and adds the objects it contains to the graph. A declared primitive is
    // handled first, since bare numbers and booleans are accepted only there; elsewhere a
    // primitive needs its $primitive wrapper. The other JSON objects are told apart by their
    // marker key.
    Value ParseValue(const Json& j, const TypeInfo& declared, int depth) {
        if (depth > kMaxDepth) Fail("the JSON nests deeper than " + std::to_string(kMaxDepth) + " levels");
        if (declared.type == BinaryType::Primitive) return Primitive(j, declared.primitive);
        if (j.is_null()) return Value::Null();
        if (j.is_string()) return Value::Ref(g_.AddString(j.get<std::string>()));
        if (!j.is_object()) Fail("unexpected value " + j.dump());
        if (j.contains("$ref")) {
            if (!j["$ref"].is_number_integer()) Fail("\"$ref\" must be an integer");
            int64_t label = j["$ref"].get<int64_t>();
            auto it = labels_.find(label);
            if (it != labels_.end()) return Value::Ref(it->second);
            // The null with count 0 tells the caller that this is an open reference, not a real
            // null. The caller must take the label from pendingNext_ before it parses another
            // value, which could overwrite it.
            pendingNext_ = label;
            return Value::Null(0);  // resolved by the caller once the slot is known
        }
        if (j.contains("$string")) {
            if (!j["$string"].is_string()) Fail("\"$string\" must be a string");
            uint32_t o = g_.AddString(j["$string"].get<std::string>());
            Label(j, o);
            return Value::Ref(o);
        }
        if (j.contains("$primitive")) {
            auto p = j["$primitive"].is_string() ? nrbf::PrimitiveTypeFromName(j["$primitive"].get<std::string>()) : std::nullopt;
            if (!p || !j.contains("value")) Fail("unreadable boxed primitive " + j.dump());
            return Primitive(j["value"], *p);
        }
        if (j.contains("$class")) {
            if (!j["$class"].is_string()) Fail("\"$class\" must be a string");
            std::string key = j["$class"].get<std::string>();
            auto it = classIndex_.find(key);
            if (it == classIndex_.end()) Fail("class " + key + " is not listed in \"classes\"");
            uint32_t cls = it->second;
            uint32_t o = g_.AddInstance(cls, j.contains("$inline") && j["$inline"] == true);
            // Labelled before its members are read, so a member that points back to this instance
            // finds it at once and need not wait in pending_.
            Label(j, o);
            size_t members = g_.classes[cls].memberNames.size();
            // The loop below proves that every listed member is present. If the number of keys
            // without a leading $ is also the same, there can be no extra ones.
            size_t seen = 0;
            for (auto m = j.begin(); m != j.end(); ++m)
                if (m.key().empty() || m.key()[0] != '$') ++seen;
            for (size_t m = 0; m < members; ++m) {
                const std::string& name = g_.classes[cls].memberNames[m];
                if (!j.contains(name)) Fail("instance of " + key + " lacks member " + name);
                TypeInfo t = g_.classes[cls].memberTypes[m];
                Value v = ParseValue(j[name], t, depth + 1);
                // The slot is worked out after the parse, because a nested value may add objects
                // and move the storage behind g_.objects.
                Store(g_.objects[o].first + static_cast<uint32_t>(m), v);
            }
            if (seen != members) Fail("instance of " + key + " has members its class does not list");
            return Value::Ref(o);
        }
        if (j.contains("$array")) {
            TypeInfo t = Type(j["$array"], "an array");
            if (!j.contains("items") || !j["items"].is_array()) Fail("array needs \"items\"");
            // Items are gathered here first, since nested ones add their own values to the graph
            // and the number of stored values is known only at the end. refs holds positions
            // within this list.
            std::vector<Value> stored;
            std::vector<std::pair<size_t, int64_t>> refs;
            // Counts elements, while stored counts values: two objects with a $nulls of 10 between
            // them give a length of 12 but three stored values.
            uint64_t length = 0;
            for (const auto& item : j["items"]) {
                if (item.is_object() && item.contains("$nulls")) {
                    if (!item["$nulls"].is_number_unsigned() || item["$nulls"].get<uint64_t>() == 0 ||
                        item["$nulls"].get<uint64_t>() > INT32_MAX)
                        Fail("\"$nulls\" must be a positive count");
                    stored.push_back(Value::Null(item["$nulls"].get<uint32_t>()));
                    length += stored.back().nulls;
                } else {
                    Value v = ParseValue(item, t, depth + 1);
                    // The position is taken before the push, so it is the index of the value about
                    // to be added. An open reference goes in as one null, to be replaced later.
                    if (v.IsNull() && v.nulls == 0) refs.emplace_back(stored.size(), pendingNext_);
                    stored.push_back(v.IsNull() ? Value::Null(1) : v);
                    ++length;
                }
                // Checked after each item, so the sum stays far below the 64-bit limit and the
                // cast to int32_t below keeps its value.
                if (length > INT32_MAX) Fail("array too long");
            }
            uint32_t elementType = g_.AddElementType(t);
            uint32_t o = g_.AddArray(elementType, static_cast<int32_t>(length), stored.data(), stored.size());
            // Only now is the array's first slot known, so the list positions can be turned into
            // positions in g_.values.
            for (const auto& [i, label] : refs) pending_.emplace_back(g_.objects[o].first + i, label);
            // Labelled after its items, unlike an instance, so an item that refers to its own
            // array waits in pending_ until the end of Run.
            Label(j, o);
            return Value::Ref(o);
        }
        Fail("unreadable value " + j.dump());
    }
    // Puts a member's value in its slot. An open reference is noted in pending_ under the label
    // just left in pendingNext_, and the slot holds an ordinary null until Run fills it.
    void Store(uint32_t slot, const Value& v) {
        if (v.IsNull() && v.nulls == 0) {
            pending_.emplace_back(slot, pendingNext_);
            g_.values[slot] = Value::Null();
        } else {
            g_.values[slot] = v;
        }
    }

    Graph& g_;
    // JSON class key to index in g_.classes.
    std::map<std::string, uint32_t> classIndex_;
    // $id to object index, for the objects labelled so far.
    std::unordered_map<int64_t, uint32_t> labels_;
    // Slots in g_.values that wait for an object, each with the label it needs.
    std::vector<std::pair<uint32_t, int64_t>> pending_;
    // Meaningful only right after ParseValue has returned a null with count 0.
    int64_t pendingNext_ = 0;
};

}  // namespace

// out is assigned only after Run has finished, so a Failure leaves it as it was.
bool GraphJson::ToJson(const nrbf::Graph& g, Json& out, std::string& error) {
    try {
        out = ToJsonState(g).Run();
        return true;
    } catch (const Failure& f) {
        error = f.message;
    }
    return false;
}

// Replaces the contents of out, which Run clears before it reads anything. The second catch covers
// errors raised by the JSON library itself, such as a failed conversion.
bool GraphJson::FromJson(const Json& in, nrbf::Graph& out, std::string& error) {
    try {
        FromJsonState(out).Run(in);
        return true;
    } catch (const Failure& f) {
        error = f.message;
    } catch (const Json::exception& e) {
        error = e.what();
    }
    // Reached only after an error, so the caller gets an empty graph and not one with unfilled
    // references.
    out.Clear();
    return false;
}

}  // namespace vm
