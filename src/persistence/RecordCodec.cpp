/*
 * Shared groundwork for reading and writing saved-game records as .NET binary streams.
 * CheckClosedSet limits which classes a graph may name, and Decoder matches a stream's members to
 * the record's fields by name. Both report trouble through Fail, which throws, while ReadGraph and
 * WriteGraph return false. ClassRecordBody cuts the bytes that describe a class out of a stream
 * made by the writer itself.
 */
#include "persistence/RecordCodec.h"

#include "persistence/nrbf/Reader.h"
#include "persistence/nrbf/Writer.h"
#include "platform/Log.h"

namespace RecordCodec {

namespace {
constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The element type name of a list class name, without its library; empty when `name` is no list.
std::string_view ListElement(std::string_view name) {
    if (!name.starts_with(kListPrefix) || !name.ends_with("]]")) return {};
    // The prefix ends in "[[" and cannot overlap the closing "]]", so this length does not go
    // below zero.
    std::string_view inner = name.substr(kListPrefix.size(), name.size() - kListPrefix.size() - 2);
    // Brackets inside mean a nested generic or an array as element; neither is taken as a list.
    if (inner.find_first_of("[]") != std::string_view::npos) return {};
    // The library part starts at the first comma; without a comma the whole inner text is the
    // name.
    return Trim(inner.substr(0, inner.find(',')));
}

// Removes array marks of any depth: "ReplayCard[][]" becomes "ReplayCard".
std::string_view StripArray(std::string_view name) {
    while (name.ends_with("[]")) name.remove_suffix(2);
    return name;
}
}  // namespace

void Fail(std::string message) { throw Failure{{}, std::move(message)}; }

// ListElement answers empty for a name that is no list, so without the first test such a name
// would match an empty element.
bool IsListOf(std::string_view name, std::string_view element) {
    std::string_view e = ListElement(name);
    return !e.empty() && e == element;
}

// Builds the full name that ListElement takes apart; `system` chooses the platform's library over
// kLibrary for the element type.
std::string ListName(std::string_view element, bool system) {
    std::string name(kListPrefix);
    name += element;
    name += ", ";
    name += system ? "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089" : kLibrary;
    name += "]]";
    return name;
}

// Throws at the first name outside the set. Declared member and element types are checked as well
// as the classes themselves, so an unknown class is refused even where the value is null.
void CheckClosedSet(const vm::nrbf::Graph& g, const ClosedSet& set) {
    auto known = [&](std::string_view name) {
        name = StripArray(name);
        for (auto c : set.classes)
            if (c == name) return true;
        // Lists are matched by their element type alone; the library named beside it is not
        // compared.
        std::string_view e = ListElement(name);
        if (!e.empty())
            for (auto l : set.lists)
                if (l == e) return true;
        return false;
    };
    auto check = [&](std::string_view name) {
        if (!known(name)) Fail("the stream names class \"" + std::string(name) + "\", which is not a saved-game record");
    };
    for (const auto& c : g.classes) {
        check(c.name);
        for (const auto& t : c.memberTypes)
            if (t.type == vm::nrbf::BinaryType::Class || t.type == vm::nrbf::BinaryType::SystemClass) check(t.className);
    }
    for (const auto& t : g.elementTypes)
        if (t.type == vm::nrbf::BinaryType::Class || t.type == vm::nrbf::BinaryType::SystemClass) check(t.className);
}

// Finds the stream position of each wanted member: names {a, b} against a stream class {b, a} give
// the slots {1, 0}. The result is cached by class index alone, so a class must be bound with the
// same names each time; a second call with other names would get the first call's slots.
const std::vector<uint32_t>& Decoder::BindNames(uint32_t cls, const std::vector<const char*>& names) {
    if (bound_[cls]) return bindings_[cls];
    const vm::nrbf::ClassInfo& c = g_.classes[cls];
    std::vector<uint32_t> slots(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        bool found = false;
        // Streams in the expected order match at once; the search below handles members in another
        // order.
        if (i < c.memberNames.size() && c.memberNames[i] == names[i]) {
            slots[i] = static_cast<uint32_t>(i);
            found = true;
        } else {
            for (size_t k = 0; k < c.memberNames.size(); ++k)
                if (c.memberNames[k] == names[i]) {
                    slots[i] = static_cast<uint32_t>(k);
                    found = true;
                    break;
                }
        }
        if (!found) Fail("class " + c.name + " lacks member " + names[i]);
    }
    // Member names are unique within a class, so equal counts mean equal sets.
    if (c.memberNames.size() != names.size()) {
        // The wanted names were all found above, so a differing count means extra members, and
        // this loop finds one to name in the message.
        for (const auto& m : c.memberNames)
            if (std::find_if(names.begin(), names.end(), [&](const char* n) { return m == n; }) == names.end())
                Fail("class " + c.name + " has unknown member " + m);
    }
    // Stored only after the checks have passed, so a class that fails is not marked as bound.
    bindings_[cls] = std::move(slots);
    bound_[cls] = 1;
    return bindings_[cls];
}

const char* Decoder::TypeName(const vm::nrbf::Value& v) {
    switch (v.kind) {
        case vm::nrbf::Value::Kind::Null: return "null";
        case vm::nrbf::Value::Kind::Primitive: return vm::nrbf::PrimitiveTypeName(v.type);
        case vm::nrbf::Value::Kind::Reference: return "an object";
    }
    return "?";
}

// Accepts an enum either as a bare Int32 or as an object whose only member is "value__", where
// .NET keeps an enum's number. The number is returned without a range check, so the caller must
// decide whether it is a known value.
int32_t Decoder::EnumValue(const vm::nrbf::Value& v, const char* name) {
    if (v.Is(vm::nrbf::PrimitiveType::Int32)) return v.AsInt32();
    if (!v.IsRef()) Fail(std::string("expected ") + name + ", found " + TypeName(v));
    const vm::nrbf::Object& o = Class(v.Object(), name);
    static const std::vector<const char*> names = {"value__"};
    const std::vector<uint32_t>& slots = BindNames(o.info, names);
    const vm::nrbf::Value& x = g_.ValuesOf(o)[slots[0]];
    if (!x.Is(vm::nrbf::PrimitiveType::Int32)) Fail(std::string(name) + ".value__: expected Int32, found " + TypeName(x));
    return x.AsInt32();
}

// Has the writer encode a graph with one instance of the class, then walks the bytes to find where
// the description starts and ends. Any change to the writer's record layout must be followed here,
// since the offsets are counted by hand.
std::vector<uint8_t> ClassRecordBody(const vm::nrbf::Graph& g, uint32_t cls) {
    // The writer's own class record, cut after its object id.
    const vm::nrbf::ClassInfo& c = g.classes[cls];
    vm::nrbf::Graph one;
    // The libraries come along so that the class's link to its own library still resolves.
    one.libraries = g.libraries;
    one.classes.push_back(c);
    uint32_t o = one.AddInstance(0);
    for (uint32_t i = 0; i < c.memberTypes.size(); ++i) {
        // Placeholder values of the declared kinds, so that the writer accepts the instance.
        const auto& t = c.memberTypes[i];
        one.values[one.objects[o].first + i] =
            t.type == vm::nrbf::BinaryType::Primitive ? vm::nrbf::Value::Prim(t.primitive, 0) : vm::nrbf::Value::Null();
    }
    one.root = o;
    std::vector<uint8_t> bytes;
    std::string error;
    vm::nrbf::Writer::Write(one, bytes, error);
    // header (17 bytes), library records, then the class record: type byte and object id.
    size_t at = 17;
    while (bytes[at] == 12) {
        // A library record is a type byte and a 4-byte id, then a string with its length in front.
        at += 5;
        uint32_t len = 0;
        // The length is stored seven bits per byte, lowest first, with the top bit set while more
        // follow: 0xAC 0x02 is 44 + (2 << 7) = 300.
        for (int shift = 0;; shift += 7) {
            uint8_t b = bytes[at++];
            len |= uint32_t{b & 0x7Fu} << shift;
            if (!(b & 0x80)) break;
        }
        at += len;
    }
    at += 5;
    // `at` now stays at the class name, the start of the body, while `end` moves on.
    size_t end = at;
    // The body ends where the member values start: name, count, names, types, details, library.
    auto skipString = [&](size_t& i) {
        uint32_t len = 0;
        for (int shift = 0;; shift += 7) {
            uint8_t b = bytes[i++];
            len |= uint32_t{b & 0x7Fu} << shift;
            if (!(b & 0x80)) break;
        }
        i += len;
    };
    skipString(end);
    end += 4;
    for (size_t i = 0; i < c.memberNames.size(); ++i) skipString(end);
    // One type byte per member comes first; the details follow in a second run, and only for the
    // types handled below.
    end += c.memberTypes.size();
    for (const auto& t : c.memberTypes) {
        if (t.type == vm::nrbf::BinaryType::Primitive || t.type == vm::nrbf::BinaryType::PrimitiveArray) end += 1;
        else if (t.type == vm::nrbf::BinaryType::SystemClass) skipString(end);
        else if (t.type == vm::nrbf::BinaryType::Class) {
            skipString(end);
            end += 4;
        }
    }
    // A class outside the system library ends with its library id. Such a class named "Ab" with
    // one Int32 member "x" has a body of 3 + 4 + 2 + 1 + 1 + 4 = 15 bytes.
    if (!c.system) end += 4;
    std::vector<uint8_t> body(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(end));
    // Library ids inside the body are those of this one-class stream: 2, as in every record stream.
    return body;
}

void Release(vm::nrbf::Graph& g) {
    // Drops the buffers once one has grown past its limit, for example more than 1,048,576 values.
    // Smaller graphs keep their memory for reuse, and their contents are not cleared here.
    if (g.values.capacity() > (1u << 20) || g.text.capacity() > (4u << 20) || g.objects.capacity() > (1u << 18)) g = vm::nrbf::Graph();
}

bool ReadGraph(std::span<const uint8_t> bytes, vm::nrbf::Graph& g, std::string& error) {
    return vm::nrbf::Reader::Read(bytes, g, error);
}

// Logs the reason itself and returns only false, unlike ReadGraph, which hands the error text to
// its caller.
bool WriteGraph(const vm::nrbf::Graph& g, std::vector<uint8_t>& out) {
    std::string error;
    if (vm::nrbf::Writer::Write(g, out, error)) return true;
    // Graphs built from records always fit their declared types; this is a programming error.
    vm::Log::Error("saved-game encoding failed: " + error);
    return false;
}

}  // namespace RecordCodec
