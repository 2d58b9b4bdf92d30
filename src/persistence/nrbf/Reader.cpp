/*
 * Decodes a serialized object stream into a Graph in one forward pass over the bytes, then ties up
 * ids that could not be settled on the way. Run checks the header and loops: while an object is
 * open, StepFrame reads one more value into the innermost one, and otherwise the next top-level
 * record is taken. Nested objects go on an explicit stack of frames instead of recursing, so deep
 * nesting costs heap and not call stack. References and most library ids may name something
 * defined later, so they are queued and resolved after the end record. Problems are thrown as
 * Failure, which Reader::Read turns into an error text.
 */
#include "persistence/nrbf/Reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vm::nrbf {
namespace {

// The type byte that opens a record. The numeric order matters: IsObjectRecord tests ranges of
// these values, and RecordName uses them as table indexes.
enum Record : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// Thrown by Fail and caught in Reader::Read. It has no std base class, so it stays apart from the
// allocation errors handled there.
struct Failure {
    std::string message;
};

// The table is indexed by the record value, so its order must match the Record enum. Bytes of 18
// and above have no entry and give the fallback text.
const char* RecordName(uint8_t r) {
    static const char* names[] = {"SerializationHeader", "ClassWithId", "SystemClassWithMembers", "ClassWithMembers",
                                  "SystemClassWithMembersAndTypes", "ClassWithMembersAndTypes", "BinaryObjectString",
                                  "BinaryArray", "MemberPrimitiveTyped", "MemberReference", "ObjectNull", "MessageEnd",
                                  "BinaryLibrary", "ObjectNullMultiple256", "ObjectNullMultiple",
                                  "ArraySinglePrimitive", "ArraySingleObject", "ArraySingleString"};
    return r < sizeof(names) / sizeof(names[0]) ? names[r] : "unknown record";
}

std::string TypeText(const TypeInfo& t) {
    switch (t.type) {
        case BinaryType::Primitive: return PrimitiveTypeName(t.primitive);
        case BinaryType::String: return "String";
        case BinaryType::Object: return "Object";
        case BinaryType::SystemClass: return "system class " + t.className;
        case BinaryType::Class: return "class " + t.className;
        case BinaryType::ObjectArray: return "Object[]";
        case BinaryType::StringArray: return "String[]";
        case BinaryType::PrimitiveArray: return std::string(PrimitiveTypeName(t.primitive)) + "[]";
    }
    return "?";
}

class State {
public:
    // Keeps pointers into `bytes` and a reference to `g`, so both must outlive this object.
    State(std::span<const uint8_t> bytes, Graph& g) : p_(bytes.data()), begin_(bytes.data()), end_(bytes.data() + bytes.size()), g_(g) {}

    void Run() {
        g_.Clear();
        // Tested separately so that an empty input is reported as such and not as a truncated
        // stream.
        if (Remaining() == 0) Fail("empty stream");
        if (U8() != SerializedStreamHeader) Fail("the stream does not start with a serialization header");
        // The root's id comes before any object has been defined, so it can only be looked up
        // after the whole stream has been read.
        int32_t rootId = I32();
        I32();  // header id, unused by object graphs
        int32_t major = I32();
        int32_t minor = I32();
        if (major != 1 || minor != 0) Fail("unsupported stream version " + std::to_string(major) + "." + std::to_string(minor));
        // Capacities from the stream's size: no record is shorter than two bytes.
        g_.objects.reserve(Remaining() / 8 + 4);
        g_.values.reserve(Remaining() / 4 + 4);
        g_.text.reserve(Remaining() / 2);
        // Starts the id table small and zeroed, where zero means undefined, and lets Define
        // enlarge it. With 800 bytes left it gets 116 entries; a large stream starts with at most
        // 65536.
        pos_.assign(std::min<size_t>(Remaining() / 8 + 16, 1 << 16), 0);
        pending_.reserve(Remaining() / 32);
        frames_.reserve(64);

        for (;;) {
            // An open object owns the next bytes, so frames come first. This also means that an
            // end record is accepted only when no object is still waiting for values.
            if (!frames_.empty()) {
                StepFrame();
                continue;
            }
            // Taken before the type byte, so that error messages point at the start of the record.
            size_t at = Offset();
            uint8_t r = U8();
            if (r == MessageEnd) break;
            if (r == BinaryLibrary) {
                ReadLibrary();
                continue;
            }
            if (!IsObjectRecord(r)) Fail(std::string("unexpected ") + RecordName(r) + " at top level", at);
            ReadObjectRecord(r, at, false);
        }
        if (p_ != end_) Fail(std::to_string(end_ - p_) + " bytes of trailing data after the end of the stream");
        // Library indexes are filled in first, so the class and member types are complete by the
        // time references are checked against them.
        ResolveLibraries();
        ResolveReferences();
        // Lookup ignores ids that belong to libraries, so the root has to be an object.
        auto root = Lookup(rootId);
        if (!root) Fail("the root object id " + std::to_string(rootId) + " is not defined");
        g_.root = *root;
    }

private:
    // An object whose values are still being read. frames_ is a stack with the innermost object at
    // the back; the frame of a finished object is popped by the next StepFrame that reaches it.
    struct Frame {
        uint32_t object;
        uint32_t next;  // members filled, or array elements consumed
        uint32_t cap;   // arrays: value slots reserved
        const TypeInfo* types;  // classes: member types (their buffer stays put while classes grow)
        uint32_t pending = 0;   // arrays: size of pending_ when the array opened
    };
    // An array's first reservation; it grows as its values arrive, so that nested arrays cannot
    // each claim the whole rest of the stream.
    static constexpr size_t kFirstArraySlots = 8;
    // A reference seen but not yet resolved. Its slot holds a null until ResolveReferences runs.
    // `info` is a class index when `member` is real, and an index into elementTypes when `member`
    // is UINT32_MAX.
    struct Pending {
        uint32_t value;  // index into Graph::values
        int32_t id;
        // the declared type: a class member or an array element type
        uint32_t info;
        uint32_t member;  // UINT32_MAX for arrays
    };
    // A library id to be turned into an index once all library records have been read, for a class
    // itself or for one of its members' types.
    struct PendingLibrary {
        uint32_t cls;
        uint32_t member;  // UINT32_MAX: the class's own library
        int32_t id;
    };
    // Objects and libraries share one id space, and this bit tells their table entries apart. An
    // entry is 0 when undefined, the object index plus one, or this bit combined with the library
    // index: the first object is stored as 1, the first library as 0x80000000.
    static constexpr uint32_t kLibraryTag = 0x80000000u;

    [[noreturn]] void Fail(const std::string& what, size_t at) { throw Failure{what + " (at byte " + std::to_string(at) + ")"}; }
    [[noreturn]] void Fail(const std::string& what) { throw Failure{what}; }

    size_t Remaining() const { return static_cast<size_t>(end_ - p_); }
    size_t Offset() const { return static_cast<size_t>(p_ - begin_); }
    // Must come before any direct read through `p_`. Comparing against the bytes left, and not
    // computing p_ + n, avoids forming a pointer past the end for a large n.
    void Need(size_t n) {
        if (Remaining() < n) Fail("truncated stream", Offset());
    }
    uint8_t U8() {
        Need(1);
        return *p_++;
    }
    // Reads n little-endian bytes, at most 8, into the low end of a zeroed word. Nothing is
    // sign-extended: an Int16 of -1 comes back as 0xFFFF, and narrowing it restores the sign.
    uint64_t Raw(size_t n) {
        Need(n);
        uint64_t v = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&v, p_, n);
        } else {
            for (size_t i = 0; i < n; ++i) v |= uint64_t{p_[i]} << (8 * i);
        }
        p_ += n;
        return v;
    }
    int32_t I32() { return static_cast<int32_t>(static_cast<uint32_t>(Raw(4))); }
    // Counts are signed in the stream. Refusing negative ones here lets callers convert the result
    // to size_t without it turning into a huge number.
    int32_t Count(const char* what) {
        size_t at = Offset();
        int32_t n = I32();
        if (n < 0) Fail(std::string("negative ") + what, at);
        return n;
    }

    // Reads a length in groups of seven bits, lowest first, where the high bit of a byte says
    // another follows; then that many bytes. AC 02 gives 0x2C + (2 << 7) = 300. The view points
    // into the input, so nothing is copied until the caller does so.
    std::string_view StringBytes() {
        size_t at = Offset();
        uint32_t len = 0;
        for (int i = 0;; ++i) {
            uint8_t b = U8();
            // The fifth byte lands at bit 28, so only its low three bits may be set. That keeps
            // the length below 2^31 and also refuses a sixth byte.
            if (i == 4 && (b & 0xF8)) Fail("string length out of range", at);
            len |= uint32_t{b & 0x7Fu} << (7 * i);
            if (!(b & 0x80)) break;
            if (i == 4) Fail("string length out of range", at);
        }
        // The bounds check has to precede the UTF-8 check, which reads all `len` bytes.
        Need(len);
        if (!IsValidUtf8(std::string_view(reinterpret_cast<const char*>(p_), len))) Fail("string is not valid UTF-8", at);
        std::string_view s(reinterpret_cast<const char*>(p_), len);
        p_ += len;
        return s;
    }
    std::string String() { return std::string(StringBytes()); }

    // Decodes one bare value, with no record byte in front, into the form Value::bits expects.
    // Boolean, Char and Decimal need their own handling; the other types are plain fixed-size
    // integers or floating-point bit patterns.
    Value Primitive(PrimitiveType t) {
        size_t at = Offset();
        switch (t) {
            case PrimitiveType::Boolean: {
                uint8_t b = U8();
                if (b > 1) Fail("Boolean value " + std::to_string(b) + " is neither 0 nor 1", at);
                return Value::Prim(t, b);
            }
            case PrimitiveType::Char: {
                uint8_t c = U8();
                // The lead byte gives the length of the UTF-8 sequence. A continuation byte or an
                // impossible lead byte gives 0 and is refused.
                size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
                if (len == 0) Fail("invalid Char", at);
                // Steps back onto the lead byte, so that the bounds check and the validation cover
                // the whole sequence.
                --p_;
                Need(len);
                if (!IsValidUtf8(std::string_view(reinterpret_cast<const char*>(p_), len))) Fail("invalid Char", at);
                // Strips the length marker from the lead byte, then appends six bits per
                // continuation byte. For C3 A9, len is 2, the mask is 0x1F and cp starts at 3; (3
                // << 6) | 0x29 is 233, or U+00E9.
                uint32_t cp = len == 1 ? c : (c & (0x7F >> len));
                for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (p_[k] & 0x3F);
                p_ += len;
                return Value::Prim(t, cp);
            }
            case PrimitiveType::Decimal: {
                // The text is kept as written, and the value carries its index in Graph::decimals.
                g_.decimals.push_back(String());
                return Value::Prim(t, g_.decimals.size() - 1);
            }
            default: {
                size_t n = PrimitiveSize(t);
                if (n == 0) Fail("invalid primitive type", at);
                return Value::Prim(t, Raw(n));
            }
        }
    }
    // Checks the byte right after the cast, so that later size lookups and switches see only types
    // a stream value can have.
    PrimitiveType PrimitiveTypeByte() {
        size_t at = Offset();
        auto t = static_cast<PrimitiveType>(U8());
        if (!IsValuePrimitive(t)) Fail("invalid primitive type " + std::to_string(static_cast<int>(t)), at);
        return t;
    }

    // True for the records that create an Object and carry an id. Nulls, references, boxed
    // primitives and libraries fall outside both ranges.
    static bool IsObjectRecord(uint8_t r) {
        return (r >= ClassWithId && r <= BinaryArray) || (r >= ArraySinglePrimitive && r <= ArraySingleString);
    }

    // Finds the object index for an id in whichever table Define would have used. Undefined ids
    // and library ids both give nullopt. Id 0 falls through to the map and is not found there,
    // because Define refuses it.
    std::optional<uint32_t> Lookup(int32_t id) const {
        uint32_t v;
        if (id > 0 && static_cast<size_t>(id) < pos_.size()) {
            // The most negative id is excluded before negating, since its negation does not fit in
            // int32_t. Define keeps that id in other_ for the same reason.
            v = pos_[id];
        } else if (id < 0 && id != std::numeric_limits<int32_t>::min() && static_cast<size_t>(-id) < neg_.size()) {
            v = neg_[-id];
        } else {
            auto it = other_.find(id);
            if (it == other_.end()) return std::nullopt;
            v = it->second;
        }
        if (v == 0 || (v & kLibraryTag)) return std::nullopt;
        // Undoes the offset of one that NewObject adds to keep 0 free for "undefined".
        return v - 1;
    }
    // Searches the same tables as Lookup but accepts only tagged entries, so an object's id does
    // not pass for a library.
    std::optional<uint32_t> LookupLibrary(int32_t id) const {
        uint32_t v = 0;
        if (id > 0 && static_cast<size_t>(id) < pos_.size()) v = pos_[id];
        else if (id < 0 && id != std::numeric_limits<int32_t>::min() && static_cast<size_t>(-id) < neg_.size()) v = neg_[-id];
        else if (auto it = other_.find(id); it != other_.end()) v = it->second;
        if (!(v & kLibraryTag)) return std::nullopt;
        return v & ~kLibraryTag;
    }
    // Ids are dense in practice; the dense tables never grow past the stream's size (plus a little).
    void Define(int32_t id, uint32_t entry, size_t at) {
        if (id == 0) Fail("object id 0 is not allowed", at);
        uint32_t* slot = nullptr;
        // Ids at or above this bound go into the hash map, so a single huge id cannot force a huge
        // table. For a 100-byte stream the limit is 116: id 40 is stored densely, id 5000 in the
        // map.
        size_t limit = static_cast<size_t>(end_ - begin_) + 16;
        if (id > 0 && static_cast<size_t>(id) < limit) {
            // Never past the limit: ids at or above it live in other_, and lookups must agree.
            if (static_cast<size_t>(id) >= pos_.size())
                pos_.resize(std::min(std::max<size_t>(static_cast<size_t>(id) + 1, pos_.size() * 2), limit), 0);
            slot = &pos_[id];
        } else if (id < 0 && id != std::numeric_limits<int32_t>::min() && static_cast<size_t>(-id) < limit) {
            size_t k = static_cast<size_t>(-id);
            if (k >= neg_.size()) neg_.resize(std::min(std::max<size_t>(k + 1, neg_.size() * 2), limit), 0);
            slot = &neg_[k];
        } else {
            slot = &other_[id];
        }
        // Because the tables are shared, this also catches an object and a library that claim the
        // same id.
        if (*slot != 0) Fail("duplicate object id " + std::to_string(id), at);
        *slot = entry;
    }

    // Reached from the top level and from ReadValue, since a library record may stand in front of
    // a nested value.
    void ReadLibrary() {
        size_t at = Offset();
        int32_t id = I32();
        std::string name = String();
        g_.libraries.push_back(std::move(name));
        Define(id, kLibraryTag | static_cast<uint32_t>(g_.libraries.size() - 1), at);
    }

    // Member names and, for typed records, member types; `library` reads the trailing library id.
    uint32_t ReadClassInfo(bool system, bool typed, size_t at, int32_t& id) {
        id = I32();
        ClassInfo info;
        info.name = String();
        info.system = system;
        info.typed = typed;
        int32_t count = Count("member count");
        // Each name takes at least its length byte, so a larger count cannot be genuine. The check
        // has to come before the reserve that depends on it.
        if (static_cast<size_t>(count) > Remaining()) Fail("member count exceeds the stream", at);
        info.memberNames.reserve(count);
        for (int32_t i = 0; i < count; ++i) info.memberNames.push_back(String());
        if (count > 1) {
            // For up to 16 names, comparing pairs takes at most 120 comparisons and allocates
            // nothing. Longer lists use a set, which avoids quadratic time.
            if (count <= 16) {
                for (int32_t i = 0; i < count; ++i)
                    for (int32_t k = i + 1; k < count; ++k)
                        if (info.memberNames[i] == info.memberNames[k])
                            Fail("class " + info.name + " names member " + info.memberNames[i] + " twice", at);
            } else {
                // The views refer to strings in info.memberNames, which must not change while the
                // set is in use.
                std::unordered_set<std::string_view> seen;
                for (const auto& n : info.memberNames)
                    if (!seen.insert(n).second) Fail("class " + info.name + " names member " + n + " twice", at);
            }
        }
        // Without recorded types, the members keep the default TypeInfo, which is Object.
        info.memberTypes.resize(count);
        // The index this class will have once it is pushed below. Pending library entries already
        // use it, so no other class may be added in between.
        uint32_t cls = static_cast<uint32_t>(g_.classes.size());
        if (typed) {
            // Covers the unchecked reads in the loop below, one type byte per member.
            Need(count);
            for (int32_t i = 0; i < count; ++i) {
                uint8_t b = *p_++;
                if (b > 7) Fail("invalid member type " + std::to_string(b) + " in class " + info.name, at);
                info.memberTypes[i].type = static_cast<BinaryType>(b);
            }
            // Needs its own loop because all the type bytes come first, followed by the extra data
            // of those types that have any.
            for (int32_t i = 0; i < count; ++i) {
                TypeInfo& t = info.memberTypes[i];
                ReadAdditionalInfo(t, cls, static_cast<uint32_t>(i));
            }
        }
        g_.classes.push_back(std::move(info));
        // The library id is the last field of the record and is absent for system classes. The
        // library may be defined later, so only the id is noted.
        if (!system) pendingLibraries_.push_back({cls, UINT32_MAX, I32()});
        return cls;
    }
    // Reads the extra data that a member's type calls for; types without any consume no bytes. A
    // member's library is left for ResolveLibraries.
    void ReadAdditionalInfo(TypeInfo& t, uint32_t cls, uint32_t member) {
        switch (t.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                t.primitive = PrimitiveTypeByte();
                break;
            case BinaryType::SystemClass:
                t.className = String();
                break;
            case BinaryType::Class:
                t.className = String();
                pendingLibraries_.push_back({cls, member, I32()});
                break;
            default:
                break;
        }
    }

    // Graph::AddElementType searches its list; a stream of many arrays of distinct element
    // classes would make that quadratic, so the reader keeps its own index.
    uint32_t ElementType(const TypeInfo& t) {
        std::string key;
        key.reserve(t.className.size() + 8);
        key += static_cast<char>(t.type);
        key += static_cast<char>(t.primitive);
        key.append(reinterpret_cast<const char*>(&t.library), sizeof t.library);
        key += t.className;
        auto [it, fresh] = elementIndex_.try_emplace(std::move(key), static_cast<uint32_t>(g_.elementTypes.size()));
        if (fresh) g_.elementTypes.push_back(t);
        return it->second;
    }

    // Adds an object and registers its id before its values are read, so a record nested inside an
    // instance can already reuse that instance's class. Define refuses id 0 and duplicates.
    uint32_t NewObject(Object::Kind kind, int32_t id, bool inlined, size_t at) {
        // Keeps index + 1 below the kLibraryTag bit, so an object entry cannot look like a
        // library.
        if (g_.objects.size() >= std::numeric_limits<uint32_t>::max() / 2) Fail("too many objects", at);
        Object& o = g_.objects.emplace_back();
        o.kind = kind;
        o.id = id;
        o.inlined = inlined;
        uint32_t index = static_cast<uint32_t>(g_.objects.size() - 1);
        Define(id, index + 1, at);
        return index;
    }
    // Appends n null slots and returns the index of the first. The vector may reallocate, so
    // callers hold on to indexes and not pointers.
    uint32_t ReserveValues(size_t n) {
        uint32_t first = static_cast<uint32_t>(g_.values.size());
        g_.values.resize(g_.values.size() + n);
        return first;
    }

    // Reads an object record whose type byte has been consumed; pushes a frame when it has values to read.
    uint32_t ReadObjectRecord(uint8_t r, size_t at, bool inlined) {
        switch (r) {
            case BinaryObjectString: {
                int32_t id = I32();
                std::string_view s = StringBytes();
                uint32_t o = NewObject(Object::Kind::String, id, inlined, at);
                g_.objects[o].first = static_cast<uint32_t>(g_.text.size());
                g_.objects[o].count = static_cast<uint32_t>(s.size());
                g_.text.append(s);
                return o;
            }
            case ClassWithId: {
                int32_t id = I32();
                int32_t metadataId = I32();
                auto meta = Lookup(metadataId);
                // The metadata id is the id of an earlier instance, and its `info` supplies the
                // class. That instance may itself have come from a ClassWithId record, since
                // Instance sets `info` for those too.
                if (!meta || g_.objects[*meta].kind != Object::Kind::Class)
                    Fail("ClassWithId names metadata id " + std::to_string(metadataId) + " that no earlier class record defined", at);
                return Instance(g_.objects[*meta].info, id, inlined, at);
            }
            case SystemClassWithMembers:
            case ClassWithMembers:
            case SystemClassWithMembersAndTypes:
            case ClassWithMembersAndTypes: {
                bool system = r == SystemClassWithMembers || r == SystemClassWithMembersAndTypes;
                bool typed = r == SystemClassWithMembersAndTypes || r == ClassWithMembersAndTypes;
                int32_t id;
                uint32_t cls = ReadClassInfo(system, typed, at, id);
                return Instance(cls, id, inlined, at);
            }
            case BinaryArray: {
                int32_t id = I32();
                uint8_t kind = U8();
                if (kind > 5) Fail("invalid array kind " + std::to_string(kind), at);
                int32_t rank = I32();
                if (rank != 1) Fail("arrays of rank " + std::to_string(rank) + " are not supported", at);
                int32_t length = Count("array length");
                // Kinds 3 to 5 carry a lower bound after the length. The short-circuit reads it
                // for those kinds alone, and only zero is accepted.
                if (kind >= 3 && I32() != 0) Fail("arrays with a lower bound are not supported", at);
                TypeInfo t;
                uint8_t b = U8();
                if (b > 7) Fail("invalid array element type " + std::to_string(b), at);
                t.type = static_cast<BinaryType>(b);
                uint32_t lib = 0;
                bool hasLib = false;
                if (t.type == BinaryType::Primitive || t.type == BinaryType::PrimitiveArray) {
                    t.primitive = PrimitiveTypeByte();
                } else if (t.type == BinaryType::SystemClass) {
                    t.className = String();
                } else if (t.type == BinaryType::Class) {
                    t.className = String();
                    size_t libAt = Offset();
                    int32_t libId = I32();
                    // Unlike a member's library, this one must already be defined: the resolved
                    // index is part of the key under which ElementType stores the type.
                    auto l = LookupLibrary(libId);
                    if (!l) Fail("array element class " + t.className + " names undefined library id " + std::to_string(libId), libAt);
                    lib = *l;
                    hasLib = true;
                }
                if (hasLib) t.library = lib;
                return Array(ElementType(t), id, length, inlined, at);
            }
            case ArraySinglePrimitive: {
                int32_t id = I32();
                int32_t length = Count("array length");
                TypeInfo t;
                t.type = BinaryType::Primitive;
                t.primitive = PrimitiveTypeByte();
                return Array(ElementType(t), id, length, inlined, at);
            }
            case ArraySingleObject:
            case ArraySingleString: {
                int32_t id = I32();
                int32_t length = Count("array length");
                TypeInfo t;
                t.type = r == ArraySingleString ? BinaryType::String : BinaryType::Object;
                return Array(ElementType(t), id, length, inlined, at);
            }
            default:
                Fail(std::string("unexpected ") + RecordName(r), at);
        }
    }

    // Registers the instance, reserves its slots and opens a frame; StepFrame fills the members
    // later.
    uint32_t Instance(uint32_t cls, int32_t id, bool inlined, size_t at) {
        size_t count = g_.classes[cls].memberNames.size();
        // Every member takes at least a byte, and so does every member still due in the classes
        // this one sits in: one budget for all of them keeps nested instances linear in the input.
        if (count + openMembers_ > Remaining())
            Fail("class " + g_.classes[cls].name + " has more members than the stream holds", at);
        // StepFrame takes one off as it starts each member. If 6 members are still due in the
        // enclosing instances and 10 bytes remain, a nested class with 5 members is refused
        // because 11 exceeds 10.
        openMembers_ += count;
        uint32_t o = NewObject(Object::Kind::Class, id, inlined, at);
        g_.objects[o].info = cls;
        g_.objects[o].first = ReserveValues(count);
        g_.objects[o].count = static_cast<uint32_t>(count);
        // An instance without members is already complete and needs no frame.
        if (count > 0) frames_.push_back({o, 0, 0, g_.classes[cls].memberTypes.data()});
        return o;
    }

    // Primitive elements are bare values and are read here in one go. Other elements are records
    // that may nest, so those arrays open a frame.
    uint32_t Array(uint32_t elementType, int32_t id, int32_t length, bool inlined, size_t at) {
        TypeInfo t = g_.elementTypes[elementType];
        uint32_t o = NewObject(Object::Kind::Array, id, inlined, at);
        g_.objects[o].info = elementType;
        g_.objects[o].length = length;
        if (t.type == BinaryType::Primitive) {
            size_t size = PrimitiveSize(t.primitive);
            // Variable-size elements take at least one byte each.
            if (static_cast<size_t>(length) > Remaining() / (size ? size : 1)) Fail("array length exceeds the stream", at);
            uint32_t first = ReserveValues(length);
            g_.objects[o].first = first;
            g_.objects[o].count = static_cast<uint32_t>(length);
            // The length check above already covers all the bytes of fixed-size elements, so they
            // are read without further checks. Booleans take the slower path because each must be
            // 0 or 1; Char and Decimal take it because their size varies.
            if (size && t.primitive != PrimitiveType::Boolean) {
                Value* v = g_.values.data() + first;
                for (int32_t i = 0; i < length; ++i) {
                    uint64_t raw = 0;
                    for (size_t k = 0; k < size; ++k) raw |= uint64_t{p_[k]} << (8 * k);
                    p_ += size;
                    v[i] = Value::Prim(t.primitive, raw);
                }
            } else {
                for (int32_t i = 0; i < length; ++i) g_.values[first + i] = Primitive(t.primitive);
            }
            return o;
        }
        size_t cap = std::min({static_cast<size_t>(length), Remaining(), kFirstArraySlots});
        g_.objects[o].first = ReserveValues(cap);
        // `count` grows as values are stored, while the frame's `cap` tracks the slots reserved.
        // Null runs can leave reserved slots unused: five nulls in one run fill one slot of five.
        g_.objects[o].count = 0;
        if (length > 0) frames_.push_back({o, 0, static_cast<uint32_t>(cap), nullptr, static_cast<uint32_t>(pending_.size())});
        return o;
    }

    // Makes room for more values of the array in frame `f`. Each stored value takes at least one
    // byte, so the array never claims more than the rest of the input; doubling keeps the copies
    // linear. An array that is not the last reservation moves to the end, its old slots cleared.
    void GrowArray(Frame& f) {
        Object& o = g_.objects[f.object];
        size_t left = static_cast<size_t>(o.length) - f.next;
        size_t most = o.count + std::min(left, Remaining());
        size_t cap = std::min(most, std::max<size_t>(size_t{f.cap} * 2, kFirstArraySlots));
        // Elements are still due here, so the cap can fail to rise only when no input is left.
        if (cap <= o.count) Fail("truncated stream", Offset());
        // Nothing was reserved after this array, so its slots can be extended in place.
        if (o.first + f.cap == g_.values.size()) {
            g_.values.resize(o.first + cap);
        } else {
            uint32_t from = o.first, to = static_cast<uint32_t>(g_.values.size());
            g_.values.resize(to + cap);
            // The iterators are taken after the resize, which may have moved the buffer. Objects
            // refer to each other by object index, so moving these slots affects only `first` and
            // the pending references.
            std::copy_n(g_.values.begin() + from, o.count, g_.values.begin() + to);
            std::fill_n(g_.values.begin() + from, o.count, Value{});
            // References still to resolve that point into the moved slots follow them.
            for (size_t k = f.pending; k < pending_.size(); ++k)
                if (pending_[k].value >= from && pending_[k].value < from + o.count) pending_[k].value += to - from;
            o.first = to;
        }
        f.cap = static_cast<uint32_t>(cap);
    }

    bool Accepts(const TypeInfo& t, const Object& target) const { return g_.Accepts(t, target); }
    // UINT32_MAX as `member` selects an array's element type. The reference points into a growing
    // table, so it must be fetched again after reading a nested record.
    const TypeInfo& Declared(uint32_t info, uint32_t member) const {
        return member == UINT32_MAX ? g_.elementTypes[info] : g_.classes[info].memberTypes[member];
    }
    std::string Where(uint32_t info, uint32_t member) const {
        if (member == UINT32_MAX) return "an array of " + TypeText(g_.elementTypes[info]);
        return "member " + g_.classes[info].memberNames[member] + " of class " + g_.classes[info].name;
    }

    // Advances the innermost object by one value, or pops its frame once it is full. Nothing is
    // handed to the parent at that point, because ReadValue stored the reference when the child
    // was opened.
    void StepFrame() {
        Frame& f = frames_.back();
        Object& o = g_.objects[f.object];
        if (o.kind == Object::Kind::Class) {
            if (f.next == o.count) {
                frames_.pop_back();
                return;
            }
            // `next` and the member budget are updated before the read. A nested instance may push
            // a frame and leave `f` stale, and its own budget check must no longer count this
            // member.
            uint32_t cls = o.info, member = f.next++;
            --openMembers_;
            uint32_t slot = o.first + member;
            const TypeInfo& t = f.types[member];
            // Primitive members are stored without a record byte, so they must not go through
            // ReadValue.
            if (t.type == BinaryType::Primitive) {
                // The common fixed-size case without the general decoder.
                if (t.primitive == PrimitiveType::Int32) {
                    g_.values[slot] = Value::Prim(PrimitiveType::Int32, static_cast<uint32_t>(I32()));
                    return;
                }
                g_.values[slot] = Primitive(t.primitive);
                return;
            }
            // A `left` of 0 is fine here, because ReadValue refuses null runs for members before
            // using it.
            ReadValue(cls, member, slot, 0);
            return;
        }
        // `next` counts elements and `count` counts stored values, so only `next` can tell when
        // the array is complete.
        if (f.next == static_cast<uint32_t>(o.length)) {
            frames_.pop_back();
            return;
        }
        if (o.count >= f.cap) GrowArray(f);
        uint32_t left = static_cast<uint32_t>(o.length) - f.next;
        uint32_t slot = o.first + o.count;
        uint32_t info = o.info;
        uint32_t arrayIndex = f.object;
        // An index survives a reallocation of frames_, which the reference `f` would not.
        size_t frame = frames_.size() - 1;
        uint32_t used = ReadValue(info, UINT32_MAX, slot, left);
        // `f` and `o` may be stale: reading may have pushed frames or grown the object table.
        frames_[frame].next += used;
        g_.objects[arrayIndex].count++;
    }

    // Reads one value record into `slot`. Arrays pass the elements still to fill (`left`), which
    // bounds null runs; returns the number of elements the record covers.
    uint32_t ReadValue(uint32_t info, uint32_t member, uint32_t slot, uint32_t left) {
        // Loops only past library records, which fill no slot; the other cases return or fail.
        for (;;) {
            size_t at = Offset();
            uint8_t r = U8();
            const TypeInfo& t = Declared(info, member);
            switch (r) {
                case BinaryLibrary:
                    ReadLibrary();
                    continue;
                case ObjectNull:
                    g_.values[slot] = Value::Null(1);
                    return 1;
                case ObjectNullMultiple256:
                case ObjectNullMultiple: {
                    if (member != UINT32_MAX) Fail("a null run is only allowed among array elements", at);
                    int32_t n = r == ObjectNullMultiple256 ? U8() : I32();
                    // A run of zero would make no progress, and one longer than `left` would carry
                    // `next` past the array's length.
                    if (n <= 0 || static_cast<uint32_t>(n) > left)
                        Fail("null run of " + std::to_string(n) + " does not fit the array", at);
                    g_.values[slot] = Value::Null(static_cast<uint32_t>(n));
                    return static_cast<uint32_t>(n);
                }
                case MemberReference: {
                    int32_t id = I32();
                    if (id == 0) Fail("reference to object id 0", at);
                    if (t.type == BinaryType::Primitive) Fail("reference where " + Where(info, member) + " needs a value", at);
                    // The target may not be defined yet, so its type is checked later in
                    // ResolveReferences. The slot index is kept up to date by GrowArray if the
                    // array moves.
                    pending_.push_back({slot, id, info, member});
                    g_.values[slot] = Value::Null(1);
                    return 1;
                }
                case MemberPrimitiveTyped: {
                    // A boxed primitive carries its own type byte and fits only where the declared
                    // type is Object.
                    if (t.type != BinaryType::Object) Fail("boxed primitive where " + Where(info, member) + " needs " + TypeText(t), at);
                    PrimitiveType pt = PrimitiveTypeByte();
                    g_.values[slot] = Primitive(pt);
                    return 1;
                }
                default: {
                    if (!IsObjectRecord(r)) Fail(std::string("unexpected ") + RecordName(r) + " in " + Where(info, member), at);
                    // Reads the nested record's header and, where it has values to come, leaves a
                    // frame for them. Its kind and class are already set, which is what the check
                    // below relies on.
                    uint32_t o = ReadObjectRecord(r, at, true);
                    // `t` may dangle once classes grew; look the declared type up again.
                    if (!Accepts(Declared(info, member), g_.objects[o]))
                        Fail(std::string(RecordName(r)) + " does not fit " + Where(info, member), at);
                    // `slot` is still right although reading may have enlarged the value table,
                    // because arrays move only in GrowArray, which is not called during this read.
                    g_.values[slot] = Value::Ref(o);
                    return 1;
                }
            }
        }
    }

    // Replaces library ids with indexes after the whole stream has been read, so a library may
    // follow the class that names it. The byte offset was not kept, so these errors do not give
    // one.
    void ResolveLibraries() {
        for (const auto& pl : pendingLibraries_) {
            auto l = LookupLibrary(pl.id);
            ClassInfo& c = g_.classes[pl.cls];
            if (!l) {
                std::string what = pl.member == UINT32_MAX ? "class " + c.name : "member " + c.memberNames[pl.member] + " of class " + c.name;
                Fail(what + " names undefined library id " + std::to_string(pl.id));
            }
            if (pl.member == UINT32_MAX) c.library = *l;
            else c.memberTypes[pl.member].library = *l;
        }
    }
    // Fills each waiting slot once all ids are known, which lets references point forward,
    // backward or at their own object. The type check matches the one ReadValue makes for nested
    // records.
    void ResolveReferences() {
        for (const auto& pr : pending_) {
            auto o = Lookup(pr.id);
            if (!o) Fail("reference to undefined object id " + std::to_string(pr.id) + " in " + Where(pr.info, pr.member));
            if (!Accepts(Declared(pr.info, pr.member), g_.objects[*o]))
                Fail("object id " + std::to_string(pr.id) + " does not fit " + Where(pr.info, pr.member));
            g_.values[pr.value] = Value::Ref(*o);
        }
    }

    const uint8_t* p_;
    const uint8_t* begin_;
    const uint8_t* end_;
    Graph& g_;
    std::vector<Frame> frames_;
    // Kept in reading order, because GrowArray starts its search at the size recorded when the
    // array opened.
    std::vector<Pending> pending_;
    std::vector<PendingLibrary> pendingLibraries_;
    // Table entries indexed by id and by negated id, encoded as described at kLibraryTag.
    std::vector<uint32_t> pos_, neg_;
    // Holds ids too far from zero for the dense tables, including the most negative int32_t.
    std::unordered_map<int32_t, uint32_t> other_;
    size_t openMembers_ = 0;  // members still due in the class instances being read
    // Maps the key built by ElementType to an index in Graph::elementTypes.
    std::unordered_map<std::string, uint32_t> elementIndex_;
};

}  // namespace

// Returns true with the graph filled, or false with `error` set. An oversized stream is refused
// before `out` is touched; later failures clear it, so a half-read graph is not left behind.
bool Reader::Read(std::span<const uint8_t> bytes, Graph& out, std::string& error) {
    if (bytes.size() > kMaxStream) {
        error = "stream too large";
        return false;
    }
    try {
        State s(bytes, out);
        s.Run();
        return true;
    } catch (const Failure& f) {
        error = f.message;
    } catch (const std::bad_alloc&) {
        out = Graph();  // give the memory back before saying why
        error = "out of memory while reading the stream";
    } catch (const std::length_error&) {
        out = Graph();
        error = "out of memory while reading the stream";
    }
    out.Clear();
    return false;
}

}  // namespace vm::nrbf
