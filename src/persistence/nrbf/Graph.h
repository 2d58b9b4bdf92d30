#pragma once
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The object graph of a .NET binary-serialization stream ([MS-NRBF] records), independent of
// any game type. Reader builds it from bytes, Writer turns it back into bytes.
namespace vm::nrbf {

enum class PrimitiveType : uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// Valid primitive types for a value in a stream (Null and String are not values).
bool IsValuePrimitive(PrimitiveType t);
const char* PrimitiveTypeName(PrimitiveType t);
std::optional<PrimitiveType> PrimitiveTypeFromName(std::string_view name);
// Strings in a stream are UTF-8; readers refuse anything else.
bool IsValidUtf8(std::string_view s);
// No byte of `s` has its high bit set, checked a word at a time: most strings of a stream are short
// plain ASCII, and this spares them the full check.
inline bool IsPlainAscii(std::string_view s) {
    const char* p = s.data();
    size_t n = s.size();
    uint64_t high = 0, w;
    if (n >= 8) {
        for (size_t i = 0; i + 8 <= n; i += 8) {
            std::memcpy(&w, p + i, 8);
            high |= w;
        }
        std::memcpy(&w, p + n - 8, 8);
        high |= w;
    } else {
        for (size_t i = 0; i < n; ++i) high |= static_cast<uint8_t>(p[i]);
    }
    return !(high & 0x8080808080808080ull);
}
// `s` with every invalid sequence replaced by U+FFFD, as .NET encodes unpaired surrogates.
std::string SanitizeUtf8(std::string_view s);

// Fixed size in bytes, 0 for Char and Decimal whose size depends on the value.
size_t PrimitiveSize(PrimitiveType t);

// The declared type of a class member or of an array's elements.
struct TypeInfo {
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;  // Primitive, PrimitiveArray
    std::string className;                          // SystemClass, Class
    uint32_t library = 0;                           // Class: index into Graph::libraries

    bool operator==(const TypeInfo&) const = default;
};

// One member value or one run of array elements.
struct Value {
    enum class Kind : uint8_t { Null, Primitive, Reference };
    Kind kind = Kind::Null;
    PrimitiveType type = PrimitiveType::None;  // Primitive
    uint32_t nulls = 1;                        // Null: length of the run (array elements only)
    uint64_t bits = 0;  // Primitive: raw little-endian value (Char: code point, Decimal: index into Graph::decimals);
                        // Reference: index into Graph::objects

    static Value Null(uint32_t run = 1) {
        Value v;
        v.nulls = run;
        return v;
    }
    static Value Ref(uint32_t object) {
        Value v;
        v.kind = Kind::Reference;
        v.bits = object;
        return v;
    }
    static Value Prim(PrimitiveType t, uint64_t raw) {
        Value v;
        v.kind = Kind::Primitive;
        v.type = t;
        v.bits = raw;
        return v;
    }
    static Value Int32(int32_t i) { return Prim(PrimitiveType::Int32, static_cast<uint32_t>(i)); }
    static Value Boolean(bool b) { return Prim(PrimitiveType::Boolean, b ? 1 : 0); }
    static Value Single(float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return Prim(PrimitiveType::Single, u);
    }
    static Value Double(double d) {
        uint64_t u;
        std::memcpy(&u, &d, 8);
        return Prim(PrimitiveType::Double, u);
    }

    bool IsNull() const { return kind == Kind::Null; }
    bool IsRef() const { return kind == Kind::Reference; }
    bool Is(PrimitiveType t) const { return kind == Kind::Primitive && type == t; }
    uint32_t Object() const { return static_cast<uint32_t>(bits); }
    int32_t AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
    bool AsBoolean() const { return bits != 0; }
    float AsSingle() const {
        uint32_t u = static_cast<uint32_t>(bits);
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }
    double AsDouble() const {
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }
    bool operator==(const Value&) const = default;
};

// Member names and types shared by every instance of a class in one stream.
struct ClassInfo {
    std::string name;
    bool system = false;     // a system class (no library record)
    uint32_t library = 0;    // index into Graph::libraries when not system
    bool typed = true;       // member types were recorded; untyped members are Object
    std::vector<std::string> memberNames;
    std::vector<TypeInfo> memberTypes;
};

struct Object {
    enum class Kind : uint8_t { Class, String, Array };
    Kind kind = Kind::Class;
    bool inlined = false;  // the record sat inside a member value (value types are written so)
    int32_t id = 0;        // object id in the stream it came from (0: not yet written)
    uint32_t info = 0;     // Class: index into classes; Array: index into elementTypes
    uint32_t first = 0;    // Class/Array: first value in Graph::values; String: offset in Graph::text
    uint32_t count = 0;    // Class: member count; Array: stored values (null runs count once); String: bytes
    int32_t length = 0;    // Array: number of elements
};

class Graph {
public:
    std::vector<std::string> libraries;
    std::vector<ClassInfo> classes;
    std::vector<TypeInfo> elementTypes;
    std::vector<Object> objects;
    std::vector<Value> values;
    std::string text;                   // the characters of every string object
    std::vector<std::string> decimals;  // Decimal primitives, as written
    uint32_t root = 0;

    const Object& At(uint32_t index) const { return objects[index]; }
    std::string_view StringOf(const Object& o) const { return std::string_view(text).substr(o.first, o.count); }
    const Value* ValuesOf(const Object& o) const { return values.data() + o.first; }
    const ClassInfo& ClassOf(const Object& o) const { return classes[o.info]; }
    // Does a value referring to `target` fit the declared type? (Reader and writer check alike.)
    bool Accepts(const TypeInfo& t, const Object& target) const;
    const TypeInfo& ElementTypeOf(const Object& o) const { return elementTypes[o.info]; }

    // Building a graph by hand (the writer's input).
    uint32_t AddLibrary(std::string_view name);
    uint32_t AddClass(ClassInfo info);
    uint32_t AddElementType(const TypeInfo& t);  // reuses an equal entry
    uint32_t AddString(std::string_view s);
    // A class instance with zeroed (null) values for its members; fill them through MutableValues.
    uint32_t AddInstance(uint32_t classIndex, bool inlined = false);
    // An array of `length` elements stored as `stored` (null runs count as one value each).
    uint32_t AddArray(uint32_t elementType, int32_t length, const Value* stored, size_t count);
    Value* MutableValues(uint32_t object) { return values.data() + objects[object].first; }
    void Clear();
};

}  // namespace vm::nrbf
