/*
 * Serializes a graph from its root as binary records without recursing, so deep nesting costs heap
 * rather than call stack. Run drains a queue of top-level objects: WriteObject writes an object's
 * header and usually pushes a frame, then Step writes one value per call until the frames are
 * gone. WriteValue decides whether a referenced object goes in place or is queued behind a
 * reference. Objects get their id when first met, which is what makes shared objects and cycles
 * finish. A failed check throws Failure, and Write turns that into an error text and cuts the
 * output back.
 */
#include "persistence/nrbf/Writer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace vm::nrbf {
namespace {

// Thrown by the checks below and caught in Write, so it does not leave this file.
struct Failure {
    std::string message;
};

// The working state of a single run. Between calls the bytes of out_ past pos_ are slack, which
// Run trims at the end.
class State {
public:
    State(const Graph& g, std::vector<uint8_t>& out) : g_(g), out_(out), pos_(out.size()) {}

    void Run() {
        if (g_.root >= g_.objects.size()) Fail("the root is not an object of the graph");
        // In these three tables 0 means "no id yet", which is why the id counters start at 1.
        ids_.assign(g_.objects.size(), 0);
        classIds_.assign(g_.classes.size(), 0);
        libraryIds_.assign(g_.libraries.size(), 0);
        // Only a first guess at the size; Room grows the buffer when it falls short.
        out_.resize(out_.size() + g_.text.size() + g_.values.size() * 4 + 256);
        ids_[g_.root] = nextId_++;
        // Stream header: record 0, root id 1, header id -1, version 1.0. The root id is written as
        // a constant, so the root has to take the first id above.
        U8(0);
        I32(1);
        I32(-1);
        I32(1);
        I32(0);
        queue_.push_back(g_.root);
        // The queue grows while it is walked, hence an index and not an iterator. An object's
        // frames are drained before the next one starts, so top-level records never interleave.
        for (size_t head = 0; head < queue_.size(); ++head) {
            WriteObject(queue_[head]);
            while (!frames_.empty()) Step();
        }
        U8(11);
        out_.resize(pos_);
    }

private:
    struct Frame {
        uint32_t object;
        // Index of the next stored value, not of the array element: a run of nulls is one value.
        uint32_t next;
    };

    [[noreturn]] void Fail(const std::string& what) { throw Failure{what}; }

    // Bytes go through a raw cursor; the vector grows by doubling and is trimmed at the end.
    uint8_t* Room(size_t n) {
        // The second bound covers a request larger than doubling gives: with size 100, cursor 90
        // and n 500 the new size is 846. Growth can move the buffer, so a returned pointer is good
        // only until the next call.
        if (out_.size() - pos_ < n) out_.resize(std::max(out_.size() * 2, pos_ + n + 256));
        uint8_t* p = out_.data() + pos_;
        pos_ += n;
        return p;
    }
    void U8(uint8_t b) { *Room(1) = b; }
    // Writes the low n bytes, least significant first, whatever the byte order of the host.
    void Raw(uint64_t v, size_t n) {
        uint8_t* p = Room(n);
        for (size_t i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
    }
    void I32(int32_t v) { Raw(static_cast<uint32_t>(v), 4); }
    void String(std::string_view s) {
        if (s.size() > 0x7FFFFFFF) Fail("string too long");
        uint32_t n = static_cast<uint32_t>(s.size());
        // The length goes out seven bits at a time, low bits first, with the high bit meaning more
        // follows: 300 becomes AC 02. The loop runs at least once, so an empty string still gets
        // its 0 byte.
        do {
            uint8_t b = n & 0x7F;
            n >>= 7;
            U8(n ? (b | 0x80) : b);
        } while (n);
        if (!s.empty()) std::memcpy(Room(s.size()), s.data(), s.size());
    }
    // The stored type must equal the declared one; nothing is converted.
    void Primitive(const Value& v, PrimitiveType declared) {
        if (v.kind != Value::Kind::Primitive || v.type != declared)
            Fail(std::string("a ") + PrimitiveTypeName(declared) + " member holds another kind of value");
        switch (declared) {
            case PrimitiveType::Boolean:
                U8(v.bits ? 1 : 0);
                break;
            // A Char is bare UTF-8 with no length in front: U+20AC becomes E2 82 AC. Surrogates
            // are refused because UTF-8 cannot carry them.
            case PrimitiveType::Char: {
                uint32_t cp = static_cast<uint32_t>(v.bits);
                if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) Fail("invalid Char value");
                if (cp < 0x80) {
                    U8(static_cast<uint8_t>(cp));
                } else if (cp < 0x800) {
                    U8(static_cast<uint8_t>(0xC0 | (cp >> 6)));
                    U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
                } else if (cp < 0x10000) {
                    U8(static_cast<uint8_t>(0xE0 | (cp >> 12)));
                    U8(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
                    U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
                } else {
                    U8(static_cast<uint8_t>(0xF0 | (cp >> 18)));
                    U8(static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
                    U8(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
                    U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
                }
                break;
            }
            case PrimitiveType::Decimal:
                // For a Decimal, bits is an index into the graph's decimal texts, not the number
                // itself.
                if (v.bits >= g_.decimals.size()) Fail("Decimal value out of range");
                String(g_.decimals[v.bits]);
                break;
            default: {
                size_t n = PrimitiveSize(declared);
                if (n == 0) Fail("invalid primitive type");
                Raw(v.bits, n);
            }
        }
    }

    // Writes the library's record on first use and afterwards just returns its id. Since it may
    // emit a whole record, call it only between records.
    int32_t Library(uint32_t lib) {
        if (lib >= g_.libraries.size()) Fail("library index out of range");
        if (libraryIds_[lib] == 0) {
            libraryIds_[lib] = nextId_++;
            U8(12);
            I32(libraryIds_[lib]);
            String(g_.libraries[lib]);
        }
        return libraryIds_[lib];
    }
    // Writes what must follow a type byte, which for some types is nothing. The Class case reads
    // the library id directly, so LibrariesOf must have run for the type first, or the id would
    // still be 0.
    void TypeDetail(const TypeInfo& t) {
        switch (t.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                if (!IsValuePrimitive(t.primitive)) Fail("invalid primitive type");
                U8(static_cast<uint8_t>(t.primitive));
                break;
            case BinaryType::SystemClass:
                String(t.className);
                break;
            case BinaryType::Class:
                String(t.className);
                I32(libraryIds_[t.library]);
                break;
            default:
                break;
        }
    }
    // Library records come before the record that names them.
    void LibrariesOf(const TypeInfo& t) {
        if (t.type == BinaryType::Class) Library(t.library);
    }

    bool Accepts(const TypeInfo& t, const Object& target) const { return g_.Accepts(t, target); }

    // Must pass before the values are touched: later code indexes values, classes and member types
    // by these fields unchecked.
    void CheckObject(uint32_t o) {
        const Object& obj = g_.objects[o];
        size_t limit = obj.kind == Object::Kind::String ? g_.text.size() : g_.values.size();
        // Compares by subtraction so that a huge count cannot wrap round: with limit 12 and first
        // 10, counts up to 2 pass.
        if (obj.first > limit || obj.count > limit - obj.first) Fail("object values out of range");
        if (obj.kind == Object::Kind::Class && (obj.info >= g_.classes.size() || g_.classes[obj.info].memberNames.size() != obj.count ||
                                               g_.classes[obj.info].memberTypes.size() != obj.count))
            Fail("class instance does not match its class");
        if (obj.kind == Object::Kind::Array && (obj.info >= g_.elementTypes.size() || obj.length < 0))
            Fail("array without a valid element type");
    }

    // Writes the record of object `o` (its id already assigned) and starts its values.
    void WriteObject(uint32_t o) {
        CheckObject(o);
        const Object& obj = g_.objects[o];
        int32_t id = ids_[o];
        switch (obj.kind) {
            case Object::Kind::String:
                U8(6);
                I32(id);
                String(g_.StringOf(obj));
                return;
            case Object::Kind::Class: {
                const ClassInfo& c = g_.classes[obj.info];
                // The first instance of a class carries its names and types; later ones only point
                // at that instance's id.
                if (classIds_[obj.info] != 0) {
                    U8(1);
                    I32(id);
                    I32(classIds_[obj.info]);
                } else {
                    if (!c.system) Library(c.library);
                    for (const auto& t : c.memberTypes) LibrariesOf(t);
                    classIds_[obj.info] = id;
                    U8(c.system ? 4 : 5);
                    I32(id);
                    String(c.name);
                    I32(static_cast<int32_t>(c.memberNames.size()));
                    for (const auto& n : c.memberNames) String(n);
                    // Type bytes for the whole class come first and their details after, in the
                    // same member order; the two are not interleaved.
                    for (const auto& t : c.memberTypes) U8(static_cast<uint8_t>(t.type));
                    for (const auto& t : c.memberTypes) TypeDetail(t);
                    if (!c.system) I32(libraryIds_[c.library]);
                }
                // Without values there is nothing to step through, so no frame is pushed.
                if (obj.count) frames_.push_back({o, 0});
                return;
            }
            case Object::Kind::Array: {
                const TypeInfo& t = g_.elementTypes[obj.info];
                if (t.type == BinaryType::Primitive) {
                    if (obj.count != static_cast<uint32_t>(obj.length)) Fail("primitive array with null elements");
                    U8(15);
                    I32(id);
                    I32(obj.length);
                    if (!IsValuePrimitive(t.primitive)) Fail("invalid primitive type");
                    U8(static_cast<uint8_t>(t.primitive));
                    const Value* v = g_.ValuesOf(obj);
                    for (uint32_t i = 0; i < obj.count; ++i) Primitive(v[i], t.primitive);
                    return;
                }
                // String and object arrays have compact records; other element types need the
                // general one, written as a single-dimension array with its length.
                if (t.type == BinaryType::String || t.type == BinaryType::Object) {
                    U8(t.type == BinaryType::String ? 17 : 16);
                    I32(id);
                    I32(obj.length);
                } else {
                    LibrariesOf(t);
                    U8(7);
                    I32(id);
                    U8(0);
                    I32(1);
                    I32(obj.length);
                    U8(static_cast<uint8_t>(t.type));
                    TypeDetail(t);
                }
                // A null run stands for several elements: a reference, a run of 3 and a reference
                // cover a length of 5.
                uint64_t covered = 0;
                const Value* v = g_.ValuesOf(obj);
                for (uint32_t i = 0; i < obj.count; ++i) covered += v[i].IsNull() ? v[i].nulls : 1;
                if (covered != static_cast<uint64_t>(obj.length)) Fail("array elements do not add up to its length");
                if (obj.count) frames_.push_back({o, 0});
                return;
            }
        }
    }

    void Step() {
        Frame& f = frames_.back();
        const Object& obj = g_.objects[f.object];
        if (f.next == obj.count) {
            frames_.pop_back();
            return;
        }
        // Advance before writing: WriteValue may push a frame, which can move the vector and leave
        // f dangling.
        uint32_t i = f.next++;
        const Value& v = g_.values[obj.first + i];
        if (obj.kind == Object::Kind::Class) {
            const TypeInfo& t = g_.classes[obj.info].memberTypes[i];
            if (t.type == BinaryType::Primitive) {
                if (v.kind == Value::Kind::Primitive && v.type == PrimitiveType::Int32 && t.primitive == PrimitiveType::Int32) {
                    Raw(v.bits, 4);  // the common case
                    return;
                }
                Primitive(v, t.primitive);
                return;
            }
            // Each member has its own declared type and value, so a run may not span members.
            if (v.IsNull() && v.nulls != 1) Fail("a null run in a class member");
            WriteValue(v, t);
            return;
        }
        WriteValue(v, g_.elementTypes[obj.info]);
    }

    void WriteValue(const Value& v, const TypeInfo& t) {
        switch (v.kind) {
            case Value::Kind::Null:
                // One null is a record of its own, 2 to 255 use a one-byte count, and more use
                // four bytes: 300 gives 14, then 2C 01 00 00.
                if (v.nulls == 0) Fail("empty null run");
                if (v.nulls == 1) {
                    U8(10);
                } else if (v.nulls < 256) {
                    U8(13);
                    U8(static_cast<uint8_t>(v.nulls));
                } else {
                    U8(14);
                    I32(static_cast<int32_t>(v.nulls));
                }
                return;
            case Value::Kind::Primitive:
                if (t.type != BinaryType::Object) Fail("a primitive value where an object is declared");
                if (!IsValuePrimitive(v.type)) Fail("invalid primitive type");
                // The declared type says only Object, so the value carries its own type byte.
                U8(8);
                U8(static_cast<uint8_t>(v.type));
                Primitive(v, v.type);
                return;
            case Value::Kind::Reference: {
                uint32_t o = v.Object();
                if (o >= g_.objects.size()) Fail("reference out of range");
                const Object& target = g_.objects[o];
                if (!Accepts(t, target)) Fail("a value does not fit its declared type");
                // Also true for objects still queued or only partly written, so a cycle ends in a
                // reference here.
                if (ids_[o] != 0) {
                    U8(9);
                    I32(ids_[o]);
                    return;
                }
                if (target.kind == Object::Kind::String) {
                    ids_[o] = nextId_++;
                    WriteObject(o);
                    return;
                }
                if (target.kind == Object::Kind::Class && target.inlined) {
                    // Inlined instances count downwards from -1, apart from the positive ids. The
                    // frame WriteObject pushes is finished before the parent's next value, which
                    // keeps the members in place.
                    ids_[o] = -(nextInlineId_++);
                    WriteObject(o);
                    return;
                }
                // Taking the id before queueing makes later references find it, so the object is
                // queued once.
                ids_[o] = nextId_++;
                queue_.push_back(o);
                U8(9);
                I32(ids_[o]);
                return;
            }
        }
    }

    const Graph& g_;
    std::vector<uint8_t>& out_;
    size_t pos_;
    std::vector<int32_t> ids_, classIds_, libraryIds_;
    std::vector<Frame> frames_;
    std::vector<uint32_t> queue_;  // objects written at top level, first in first out
    // Shared by objects and libraries, so their ids never coincide.
    int32_t nextId_ = 1;
    int32_t nextInlineId_ = 1;
};

}  // namespace

bool Writer::Write(const Graph& g, std::vector<uint8_t>& out, std::string& error) {
    size_t start = out.size();
    try {
        State s(g, out);
        s.Run();
        return true;
    } catch (const Failure& f) {
        error = f.message;
    } catch (const std::bad_alloc&) {
        error = "out of memory while writing the stream";
    }
    // Drops a partly written stream; what the caller had in out before stays.
    out.resize(start);
    return false;
}

}  // namespace vm::nrbf
