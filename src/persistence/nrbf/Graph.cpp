/*
 * Stores an object graph in flat pools and supplies the primitive type tables and UTF-8 checks
 * that go with it. Each Add method appends to a pool, or finds an equal entry, and returns an
 * index. An object holds no data itself: first and count mark its range in text for a string, or
 * in values for an instance or array, and info points to its class or element type. A class must
 * therefore be added before its instances, and Clear ends the use of all earlier indices.
 */
#include "persistence/nrbf/Graph.h"

namespace vm::nrbf {

bool IsValuePrimitive(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::Char:
        case PrimitiveType::Decimal:
        case PrimitiveType::Double:
        case PrimitiveType::Int16:
        case PrimitiveType::Int32:
        case PrimitiveType::Int64:
        case PrimitiveType::SByte:
        case PrimitiveType::Single:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
        case PrimitiveType::UInt16:
        case PrimitiveType::UInt32:
        case PrimitiveType::UInt64:
            return true;
        default:
            return false;
    }
}

namespace {
struct NameOf {
    PrimitiveType type;
    const char* name;
};
// Read in both directions by the two look-ups below. It lists the same types as IsValuePrimitive,
// so a type added there needs a row here to have a name.
constexpr NameOf kNames[] = {
    {PrimitiveType::Boolean, "Boolean"}, {PrimitiveType::Byte, "Byte"},         {PrimitiveType::Char, "Char"},
    {PrimitiveType::Decimal, "Decimal"}, {PrimitiveType::Double, "Double"},     {PrimitiveType::Int16, "Int16"},
    {PrimitiveType::Int32, "Int32"},     {PrimitiveType::Int64, "Int64"},       {PrimitiveType::SByte, "SByte"},
    {PrimitiveType::Single, "Single"},   {PrimitiveType::TimeSpan, "TimeSpan"}, {PrimitiveType::DateTime, "DateTime"},
    {PrimitiveType::UInt16, "UInt16"},   {PrimitiveType::UInt32, "UInt32"},     {PrimitiveType::UInt64, "UInt64"},
};
}  // namespace

const char* PrimitiveTypeName(PrimitiveType t) {
    for (const auto& n : kNames)
        if (n.type == t) return n.name;
    return "?";
}

// The match is exact and case-sensitive: "Int32" is found, "int32" is not.
std::optional<PrimitiveType> PrimitiveTypeFromName(std::string_view name) {
    for (const auto& n : kNames)
        if (name == n.name) return n.type;
    return std::nullopt;
}

// Zero means no fixed size, not an invalid type: Char and Decimal are value primitives and still
// return 0.
size_t PrimitiveSize(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            return 0;
    }
}

bool IsValidUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    size_t n = s.size();
    // Plain ASCII, the usual case, in one pass the compiler can vectorize.
    uint8_t high = 0;
    // The OR of all bytes has its top bit set if any byte does. Empty text leaves it 0 and counts
    // as valid.
    for (size_t k = 0; k < n; ++k) high |= p[k];
    if (!(high & 0x80)) return true;

    size_t i = 0;
    while (i < n) {
        // Eight ASCII bytes at a time.
        if (n - i >= 8) {
            // Copying into an integer avoids an unaligned read; the mask then tests the top bit of
            // all eight bytes at once.
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            if (!(w & 0x8080808080808080ull)) {
                i += 8;
                continue;
            }
        }
        uint8_t c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        uint32_t cp;
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            // A continuation byte (0x80 to 0xBF) cannot start a character, and neither can 0xF8 or
            // above.
            return false;
        }
        // Must come before the loop below, which would otherwise read past the end of a cut-off
        // character.
        if (n - i < len) return false;
        for (size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Refuses overlong forms, surrogates and values past the Unicode range. C0 80 decodes to
        // 0, which fits in one byte, and ED A0 80 gives the surrogate 0xD800.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}


std::string SanitizeUtf8(std::string_view s) {
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        // Keep the well-formed character at i, or put one replacement character for a bad byte.
        size_t taken = 0;
        // Shorter lengths go first, and a cut-off character is never valid, so the first match is
        // exactly one character. A lone E2 82 matches at neither byte and yields two replacement
        // characters.
        for (size_t len = 1; len <= 4 && i + len <= s.size(); ++len)
            if (IsValidUtf8(s.substr(i, len))) {
                taken = len;
                break;
            }
        if (taken) {
            out.append(s.substr(i, taken));
            i += taken;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

uint32_t Graph::AddLibrary(std::string_view name) {
    for (uint32_t i = 0; i < libraries.size(); ++i)
        if (libraries[i] == name) return i;
    libraries.emplace_back(name);
    return static_cast<uint32_t>(libraries.size() - 1);
}

// Unlike libraries and element types, classes are not compared with earlier entries; adding equal
// info twice gives two indices.
uint32_t Graph::AddClass(ClassInfo info) {
    classes.push_back(std::move(info));
    return static_cast<uint32_t>(classes.size() - 1);
}

uint32_t Graph::AddElementType(const TypeInfo& t) {
    for (uint32_t i = 0; i < elementTypes.size(); ++i)
        if (elementTypes[i] == t) return i;
    elementTypes.push_back(t);
    return static_cast<uint32_t>(elementTypes.size() - 1);
}

uint32_t Graph::AddString(std::string_view s) {
    Object o;
    o.kind = Object::Kind::String;
    // An offset stays right when text grows and moves, which a pointer would not. With 5 bytes
    // stored, adding "abc" gives first 5 and count 3.
    o.first = static_cast<uint32_t>(text.size());
    o.count = static_cast<uint32_t>(s.size());
    text.append(s);
    objects.push_back(o);
    return static_cast<uint32_t>(objects.size() - 1);
}

uint32_t Graph::AddInstance(uint32_t classIndex, bool inlined) {
    Object o;
    o.kind = Object::Kind::Class;
    o.inlined = inlined;
    o.info = classIndex;
    o.first = static_cast<uint32_t>(values.size());
    o.count = static_cast<uint32_t>(classes[classIndex].memberNames.size());
    // Reserves one default value per member, to be filled in later through first. Growing the pool
    // can move it, so references into values do not survive this call.
    values.resize(values.size() + o.count);
    objects.push_back(o);
    return static_cast<uint32_t>(objects.size() - 1);
}

// length and count are kept separately and not compared here: count is how many values are copied
// from stored. stored must not point into values, since the insertion may move that pool.
uint32_t Graph::AddArray(uint32_t elementType, int32_t length, const Value* stored, size_t count) {
    Object o;
    o.kind = Object::Kind::Array;
    o.info = elementType;
    o.first = static_cast<uint32_t>(values.size());
    o.count = static_cast<uint32_t>(count);
    o.length = length;
    values.insert(values.end(), stored, stored + count);
    objects.push_back(o);
    return static_cast<uint32_t>(objects.size() - 1);
}

void Graph::Clear() {
    libraries.clear();
    classes.clear();
    elementTypes.clear();
    objects.clear();
    values.clear();
    text.clear();
    decimals.clear();
    root = 0;
}

// Tells whether an object may stand where type t is declared. The kind test comes before
// elementTypes is read, because info is an element type index only for arrays. Class types accept
// any instance or array without comparing names.
bool Graph::Accepts(const TypeInfo& t, const Object& target) const {
    switch (t.type) {
        case BinaryType::Object: return true;
        case BinaryType::String: return target.kind == Object::Kind::String;
        case BinaryType::SystemClass:
        case BinaryType::Class: return target.kind != Object::Kind::String;
        case BinaryType::StringArray:
            return target.kind == Object::Kind::Array && elementTypes[target.info].type == BinaryType::String;
        case BinaryType::ObjectArray:
            return target.kind == Object::Kind::Array && elementTypes[target.info].type == BinaryType::Object;
        case BinaryType::PrimitiveArray: {
            if (target.kind != Object::Kind::Array) return false;
            const TypeInfo& e = elementTypes[target.info];
            return e.type == BinaryType::Primitive && e.primitive == t.primitive;
        }
        // Primitives are not objects in the graph, so no target can fit.
        case BinaryType::Primitive: return false;
    }
    return false;
}

}  // namespace vm::nrbf
