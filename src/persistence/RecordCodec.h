#pragma once
#include <algorithm>
#include <cstring>
#include <cstdint>
#include <new>
#include <optional>
#include <stdexcept>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "persistence/AIDiff.h"
#include "persistence/AsList.h"
#include "persistence/CardEffectEnum.h"
#include "persistence/PlayerPhases.h"
#include "persistence/SaveCardPositions.h"
#include "persistence/nrbf/Graph.h"

// Maps the game's save records to and from the object graph of their stream. Records describe
// their members through a static Fields(self, f) that calls f(name, member) in stream order
// (f(name, member, AsList{}) for members held as lists); this file derives the class records,
// member types and the closed set of readable class names from that.
namespace RecordCodec {

// The library record the game's classes are written under; readers ignore the name.
inline constexpr const char* kLibrary = "Vellumark, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

template <class E>
struct EnumName;
template <>
struct EnumName<vm::AIDiff> {
    static constexpr const char* value = "AIDiff";
    static constexpr int32_t max = 2;  // values run from 0 to max
};
template <>
struct EnumName<PlayerPhases> {
    static constexpr const char* value = "PlayerPhases";
    static constexpr int32_t max = 5;  // values run from 0 to max
};
template <>
struct EnumName<SaveCardPositions> {
    static constexpr const char* value = "SaveCardPositions";
    static constexpr int32_t max = 4;  // values run from 0 to max
};
template <>
struct EnumName<CardEffectEnum> {
    static constexpr const char* value = "CardEffectEnum";
    static constexpr int32_t max = 13;  // values run from 0 to max
};

template <class T>
concept Record = requires { T::kClassName; };
template <class T>
concept Enum = std::is_enum_v<T>;
// A record whose equal values are written once and referred to after (the same card in a deck).
template <class T>
concept SharedRecord = Record<T> && requires { T::kWrittenOncePerValue; };

// Hashes of strings and of flat records, for finding values already written.
inline uint64_t Mix(uint64_t h, uint64_t v) {
    h = (h ^ v) * 0xbf58476d1ce4e5b9ull;
    return h ^ (h >> 31);
}
// The hash of a string and whether it is plain ASCII, from one pass over its bytes.
struct StringKey {
    uint64_t hash;
    bool ascii;
};
inline StringKey KeyOf(std::string_view s) {
    const char* p = s.data();
    const size_t n = s.size();
    uint64_t h = n * 0x9E3779B97F4A7C15ull, w = 0, high = 0;
    if (n >= 8) {
        for (size_t i = 0; i + 8 <= n; i += 8) {
            std::memcpy(&w, p + i, 8);
            h = Mix(h, w);
            high |= w;
        }
        std::memcpy(&w, p + n - 8, 8);  // the tail, overlapping the last whole word
        high |= w;
    } else if (n >= 4) {
        uint32_t a, b;  // two words that overlap when shorter than eight
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + n - 4, 4);
        w = high = uint64_t{a} << 32 | b;
    } else {
        for (size_t i = 0; i < n; ++i) w = (w << 8) | static_cast<uint8_t>(p[i]);
        high = w;
    }
    return {Mix(h, w), !(high & 0x8080808080808080ull)};
}
inline uint64_t HashOf(std::string_view s) { return KeyOf(s).hash; }
// Equal bytes, without a library call for the short strings most records hold.
inline bool SameBytes(std::string_view a, std::string_view b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    if (n > 16) return std::memcmp(a.data(), b.data(), n) == 0;
    uint64_t x = 0, y = 0, u = 0, v = 0;
    if (n >= 8) {
        std::memcpy(&x, a.data(), 8);
        std::memcpy(&y, b.data(), 8);
        std::memcpy(&u, a.data() + n - 8, 8);
        std::memcpy(&v, b.data() + n - 8, 8);
    } else if (n >= 4) {
        uint32_t x4, y4, u4, v4;
        std::memcpy(&x4, a.data(), 4);
        std::memcpy(&y4, b.data(), 4);
        std::memcpy(&u4, a.data() + n - 4, 4);
        std::memcpy(&v4, b.data() + n - 4, 4);
        return ((x4 ^ y4) | (u4 ^ v4)) == 0;
    } else {
        for (size_t i = 0; i < n; ++i) {
            x = (x << 8) | static_cast<uint8_t>(a[i]);
            y = (y << 8) | static_cast<uint8_t>(b[i]);
        }
    }
    return ((x ^ y) | (u ^ v)) == 0;
}
template <Record R>
uint64_t HashOf(const R& r) {
    uint64_t h = 0x51ED27;
    R::Fields(r, [&](const char*, const auto& m, auto...) {
        using M = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<M, std::optional<std::string>>) h = Mix(h, m ? HashOf(*m) : 0x6E756C6Cull);
        else if constexpr (std::is_same_v<M, int> || std::is_same_v<M, bool> || Enum<M>) h = Mix(h, static_cast<uint64_t>(m));
        else static_assert(std::is_same_v<M, int>, "records written once per value hold only strings and numbers");
    });
    return h;
}

template <class T>
struct Optional : std::false_type {};
template <class T>
struct Optional<std::optional<T>> : std::true_type {
    using type = T;
};
template <class T>
struct Vector : std::false_type {};
template <class T>
struct Vector<std::vector<T>> : std::true_type {
    using type = T;
};

// An element's class name inside array and list names.
template <class T>
constexpr const char* ElementName() {
    if constexpr (std::is_same_v<T, std::string>) return "System.String";
    else if constexpr (Optional<T>::value) return ElementName<typename Optional<T>::type>();
    else if constexpr (Enum<T>) return EnumName<T>::value;
    else return T::kClassName;
}

// "System.Collections.Generic.List`1[[X, library]]" names a list of X whatever library it gives.
bool IsListOf(std::string_view name, std::string_view element);
std::string ListName(std::string_view element, bool system);

struct Failure {
    std::string path;
    std::string message;
};
[[noreturn]] void Fail(std::string message);

// What the decoder counts against its budget for a value (Decoder::Spend): each record, each
// array element and each string's characters (as written: invalid UTF-8 becomes U+FFFD). Sharing
// shrinks a stream but not this, so a writer that shares checks it against what the stream allows.
inline size_t ExpandedString(const std::string& s) {
    return sizeof(std::string) + (vm::nrbf::IsPlainAscii(s) || vm::nrbf::IsValidUtf8(s) ? s.size() : vm::nrbf::SanitizeUtf8(s).size());
}
template <class T>
size_t Expanded(const T& v) {
    if constexpr (std::is_same_v<T, std::optional<std::string>>) return v ? ExpandedString(*v) : 0;
    else if constexpr (std::is_same_v<T, std::string>) return ExpandedString(v);
    else if constexpr (std::is_arithmetic_v<T> || Enum<T>) return 0;
    else if constexpr (Optional<T>::value) return v ? Expanded(*v) : 0;
    else if constexpr (Vector<T>::value) {
        size_t n = v.size() * sizeof(typename Vector<T>::type);
        for (const auto& e : v) n += Expanded(e);
        return n;
    } else {
        size_t n = sizeof(T);
        T::Fields(v, [&](const char*, const auto& m, auto...) { n += Expanded(m); });
        return n;
    }
}

// ---------------------------------------------------------------- encoding

class Encoder {
public:
    vm::nrbf::Graph g;
    bool share = true;  // equal strings, shared records and equal lists become one object

    Encoder() { library_ = g.AddLibrary(kLibrary); }

    // Forgets the instances of the last record but keeps the class records, to be reused.
    void Reset() {
        g.objects.clear();
        g.values.clear();
        g.text.clear();
        g.decimals.clear();
        scratch_.clear();
        strings_.clear();
        shared_.clear();
        lists_.clear();
    }

    template <Record R>
    vm::nrbf::Value Put(const R& r) {
        if constexpr (SharedRecord<R>) {
            if (!share) return PutNew(r);
            // Equal records are one object.
            uint64_t h = HashOf(r);
            for (const auto& k : shared_)
                if (k.hash == h && k.tag == &Tag<R>::id && *static_cast<const R*>(k.value) == r) return vm::nrbf::Value::Ref(k.object);
            vm::nrbf::Value v = PutNew(r);
            shared_.push_back({&Tag<R>::id, &r, h, v.Object()});
            return v;
        } else {
            return PutNew(r);
        }
    }

private:
    template <Record R>
    vm::nrbf::Value PutNew(const R& r) {
        uint32_t o = g.AddInstance(ClassOf<R>());
        uint32_t first = g.objects[o].first, i = 0;
        R::Fields(r, [&](const char*, const auto& m, auto... list) {
            vm::nrbf::Value v = Member(m, list...);
            g.values[first + i++] = v;
        });
        return vm::nrbf::Value::Ref(o);
    }

    friend class Direct;
    friend class OnePass;
    template <class T>
    struct Tag {
        static constexpr char id = 0;
    };
    struct Cached {
        const void* key;
        uint32_t index;
    };

    uint32_t* Find(std::vector<Cached>& cache, const void* key) {
        for (auto& c : cache)
            if (c.key == key) return &c.index;
        return nullptr;
    }

    vm::nrbf::TypeInfo ClassType(std::string name) {
        vm::nrbf::TypeInfo t;
        t.type = vm::nrbf::BinaryType::Class;
        t.className = std::move(name);
        t.library = library_;
        return t;
    }
    static vm::nrbf::TypeInfo Prim(vm::nrbf::PrimitiveType p) {
        vm::nrbf::TypeInfo t;
        t.type = vm::nrbf::BinaryType::Primitive;
        t.primitive = p;
        return t;
    }

    // The declared type of a member of C++ type M.
    template <class M>
    vm::nrbf::TypeInfo TypeOf(bool list) {
        using vm::nrbf::BinaryType;
        using vm::nrbf::PrimitiveType;
        if constexpr (std::is_same_v<M, int>) return Prim(PrimitiveType::Int32);
        else if constexpr (std::is_same_v<M, bool>) return Prim(PrimitiveType::Boolean);
        else if constexpr (std::is_same_v<M, float>) return Prim(PrimitiveType::Single);
        else if constexpr (std::is_same_v<M, std::optional<std::string>>) return vm::nrbf::TypeInfo{BinaryType::String, {}, {}, 0};
        else if constexpr (Enum<M>) return ClassType(EnumName<M>::value);
        else if constexpr (Record<M>) return ClassType(M::kClassName);
        else if constexpr (Optional<M>::value) return TypeOf<typename Optional<M>::type>(list);
        else {
            static_assert(Vector<M>::value, "unsupported record member type");
            using E = typename Vector<M>::type;
            if (list) {
                vm::nrbf::TypeInfo t;
                t.type = BinaryType::SystemClass;
                t.className = ListName(ElementName<E>(), std::is_same_v<E, std::string>);
                return t;
            }
            if constexpr (std::is_same_v<E, std::string>) return vm::nrbf::TypeInfo{BinaryType::StringArray, {}, {}, 0};
            else return ClassType(std::string(ElementName<E>()) + "[]");
        }
    }
    template <class E>
    vm::nrbf::TypeInfo ElementTypeOf() {
        if constexpr (std::is_same_v<E, std::string>) return vm::nrbf::TypeInfo{vm::nrbf::BinaryType::String, {}, {}, 0};
        else return ClassType(ElementName<E>());
    }

    template <Record R>
    uint32_t ClassOf() {
        if (uint32_t* c = Find(classes_, &Tag<R>::id)) return *c;
        vm::nrbf::ClassInfo info;
        info.name = R::kClassName;
        info.library = library_;
        static const R proto{};
        R::Fields(proto, [&](const char* name, const auto& m, auto... list) {
            info.memberNames.emplace_back(name);
            info.memberTypes.push_back(TypeOf<std::decay_t<decltype(m)>>(sizeof...(list) > 0));
        });
        uint32_t index = g.AddClass(std::move(info));
        classes_.push_back({&Tag<R>::id, index});
        return index;
    }
    template <Enum E>
    uint32_t EnumClassOf() {
        if (uint32_t* c = Find(classes_, &Tag<E>::id)) return *c;
        vm::nrbf::ClassInfo info;
        info.name = EnumName<E>::value;
        info.library = library_;
        info.memberNames = {"value__"};
        info.memberTypes = {Prim(vm::nrbf::PrimitiveType::Int32)};
        uint32_t index = g.AddClass(std::move(info));
        classes_.push_back({&Tag<E>::id, index});
        return index;
    }
    template <class E>
    uint32_t ListClassOf() {
        if (uint32_t* c = Find(classes_, &Tag<std::vector<E>>::id)) return *c;
        vm::nrbf::ClassInfo info;
        info.name = ListName(ElementName<E>(), std::is_same_v<E, std::string>);
        info.system = true;
        info.memberNames = {"_items", "_size", "_version"};
        info.memberTypes = {TypeOf<std::vector<E>>(false), Prim(vm::nrbf::PrimitiveType::Int32),
                            Prim(vm::nrbf::PrimitiveType::Int32)};
        uint32_t index = g.AddClass(std::move(info));
        classes_.push_back({&Tag<std::vector<E>>::id, index});
        return index;
    }
    template <class E>
    uint32_t ElementTypeIndex() {
        if (uint32_t* c = Find(elements_, &Tag<E>::id)) return *c;
        uint32_t index = g.AddElementType(ElementTypeOf<E>());
        elements_.push_back({&Tag<E>::id, index});
        return index;
    }

    vm::nrbf::Value Member(int v) { return vm::nrbf::Value::Int32(v); }
    vm::nrbf::Value Member(bool v) { return vm::nrbf::Value::Boolean(v); }
    vm::nrbf::Value Member(float v) { return vm::nrbf::Value::Single(v); }
    vm::nrbf::Value Member(const std::optional<std::string>& s) {
        if (!s) return vm::nrbf::Value::Null();
        return String(*s);
    }
    // Equal strings are one object.
    vm::nrbf::Value String(const std::string& s) {
        if (!share) return vm::nrbf::Value::Ref(vm::nrbf::IsValidUtf8(s) ? g.AddString(s) : g.AddString(vm::nrbf::SanitizeUtf8(s)));
        auto [it, fresh] = strings_.try_emplace(s, 0);
        if (fresh) it->second = vm::nrbf::IsValidUtf8(s) ? g.AddString(s) : g.AddString(vm::nrbf::SanitizeUtf8(s));
        return vm::nrbf::Value::Ref(it->second);
    }
    template <Enum E>
    vm::nrbf::Value Member(E e) {
        // Enum values are boxed value types: written inside their holder, as .NET does.
        uint32_t o = g.AddInstance(EnumClassOf<E>(), true);
        g.values[g.objects[o].first] = vm::nrbf::Value::Int32(static_cast<int32_t>(e));
        return vm::nrbf::Value::Ref(o);
    }
    template <Record R>
    vm::nrbf::Value Member(const R& r) {
        return Put(r);
    }
    template <class T>
    vm::nrbf::Value Member(const std::optional<T>& v) {
        if (!v) return vm::nrbf::Value::Null();
        return Member(*v);
    }
    template <class E>
    vm::nrbf::Value Member(const std::vector<E>& v) {
        return Array(v);
    }
    template <class E>
    vm::nrbf::Value Member(const std::vector<E>& v, AsList) {
        // Equal lists are one object (a best turn is the list its recorded turn holds).
        for (const auto& k : lists_)
            if (share && k.tag == &Tag<std::vector<E>>::id && *static_cast<const std::vector<E>*>(k.value) == v)
                return vm::nrbf::Value::Ref(k.object);
        vm::nrbf::Value items = Array(v);
        uint32_t o = g.AddInstance(ListClassOf<E>());
        vm::nrbf::Value* m = g.MutableValues(o);
        m[0] = items;
        m[1] = vm::nrbf::Value::Int32(static_cast<int32_t>(v.size()));
        m[2] = vm::nrbf::Value::Int32(0);
        lists_.push_back({&Tag<std::vector<E>>::id, &v, 0, o});
        return vm::nrbf::Value::Ref(o);
    }
    template <class E>
    vm::nrbf::Value Element(const E& e) {
        if constexpr (std::is_same_v<E, std::string>) return String(e);
        else return Member(e);
    }
    template <class E>
    vm::nrbf::Value Array(const std::vector<E>& v) {
        size_t base = scratch_.size();
        for (const auto& e : v) {
            vm::nrbf::Value x = Element(e);
            if (x.IsNull() && scratch_.size() > base && scratch_.back().IsNull()) scratch_.back().nulls++;
            else scratch_.push_back(x);
        }
        uint32_t o = g.AddArray(ElementTypeIndex<E>(), static_cast<int32_t>(v.size()), scratch_.data() + base,
                                scratch_.size() - base);
        scratch_.resize(base);
        return vm::nrbf::Value::Ref(o);
    }

    struct Written {
        const void* tag;
        const void* value;
        uint64_t hash;
        uint32_t object;
    };
    uint32_t library_ = 0;
    std::vector<Cached> classes_, elements_;
    std::vector<vm::nrbf::Value> scratch_;
    std::unordered_map<std::string, uint32_t> strings_;
    std::vector<Written> shared_, lists_;
};

// ---------------------------------------------------------------- decoding

class Decoder {
public:
    // `budget` bounds the bytes the decoded records may take, so that shared references cannot
    // multiply a small stream into a huge record (one string referenced from every element).
    Decoder(const vm::nrbf::Graph& g, size_t budget) : g_(g), budget_(budget), bindings_(g.classes.size()) {}

    // What a stream of `size` bytes may expand to: a real save decodes to about its own size
    // (a little more where .NET shares its strings), so this leaves a wide margin.
    static size_t BudgetFor(size_t size) { return size * 16 + (size_t{1} << 20); }

    template <Record R>
    void Get(uint32_t object, R& out) {
        const vm::nrbf::Object& o = Class(object, R::kClassName);
        Spend(sizeof(R));
        const std::vector<uint32_t>& slots = Bind<R>(o.info);
        const vm::nrbf::Value* values = g_.ValuesOf(o);
        size_t i = 0;
        R::Fields(out, [&](const char* name, auto& m, auto... list) {
            const vm::nrbf::Value& v = values[slots[i++]];
            try {
                Member(v, m, list...);
            } catch (Failure& f) {
                f.path = std::string(".") + name + f.path;
                throw;
            }
        });
    }

private:
    // `name` is one of the records' constant names, so a class checked once is known by pointer.
    const vm::nrbf::Object& Class(uint32_t object, const char* name) {
        const vm::nrbf::Object& o = g_.objects[object];
        if (o.kind != vm::nrbf::Object::Kind::Class) Fail("expected class " + std::string(name) + ", found " + KindText(o));
        if (named_[o.info] != name) {
            if (g_.classes[o.info].name != name) Fail("expected class " + std::string(name) + ", found class " + g_.classes[o.info].name);
            named_[o.info] = name;
        }
        return o;
    }
    std::string KindText(const vm::nrbf::Object& o) const {
        switch (o.kind) {
            case vm::nrbf::Object::Kind::Class: return "class " + g_.classes[o.info].name;
            case vm::nrbf::Object::Kind::String: return "a string";
            case vm::nrbf::Object::Kind::Array: return "an array";
        }
        return "?";
    }
    void Spend(size_t n) {
        if (n > budget_) Fail("the stream expands to more data than a saved game can hold");
        budget_ -= n;
    }

    // Maps each field of R to the stream member of the same name; the sets must be equal.
    const std::vector<uint32_t>& BindNames(uint32_t cls, const std::vector<const char*>& names);
    template <Record R>
    const std::vector<uint32_t>& Bind(uint32_t cls) {
        static const std::vector<const char*> names = [] {
            std::vector<const char*> n;
            static const R proto{};
            R::Fields(proto, [&](const char* name, const auto&, auto...) { n.push_back(name); });
            return n;
        }();
        return BindNames(cls, names);
    }

    static const char* TypeName(const vm::nrbf::Value& v);
    void Member(const vm::nrbf::Value& v, int& out) {
        if (!v.Is(vm::nrbf::PrimitiveType::Int32)) Fail(std::string("expected Int32, found ") + TypeName(v));
        out = v.AsInt32();
    }
    void Member(const vm::nrbf::Value& v, bool& out) {
        if (!v.Is(vm::nrbf::PrimitiveType::Boolean)) Fail(std::string("expected Boolean, found ") + TypeName(v));
        out = v.AsBoolean();
    }
    void Member(const vm::nrbf::Value& v, float& out) {
        if (!v.Is(vm::nrbf::PrimitiveType::Single)) Fail(std::string("expected Single, found ") + TypeName(v));
        out = v.AsSingle();
    }
    void Member(const vm::nrbf::Value& v, std::optional<std::string>& out) {
        if (v.IsNull()) {
            out.reset();
            return;
        }
        out = String(v);
    }
    std::string String(const vm::nrbf::Value& v) {
        if (!v.IsRef()) Fail(std::string("expected a string, found ") + TypeName(v));
        const vm::nrbf::Object& o = g_.objects[v.Object()];
        if (o.kind != vm::nrbf::Object::Kind::String) Fail("expected a string, found " + KindText(o));
        Spend(sizeof(std::string) + o.count);
        return std::string(g_.StringOf(o));
    }
    void Member(const vm::nrbf::Value& v, std::string& out) { out = String(v); }
    int32_t EnumValue(const vm::nrbf::Value& v, const char* name);
    template <Enum E>
    void Member(const vm::nrbf::Value& v, E& out) {
        int32_t x = EnumValue(v, EnumName<E>::value);
        // A number outside the enumeration would reach the table as a value no code handles.
        if (x < 0 || x > EnumName<E>::max)
            Fail(std::string(EnumName<E>::value) + " value " + std::to_string(x) + " is not one of 0 to " +
                 std::to_string(EnumName<E>::max));
        out = static_cast<E>(x);
    }
    template <Record R>
    void Member(const vm::nrbf::Value& v, R& out) {
        if (!v.IsRef()) Fail(std::string("expected class ") + R::kClassName + ", found " + TypeName(v));
        Get(v.Object(), out);
    }
    template <class T>
    void Member(const vm::nrbf::Value& v, std::optional<T>& out) {
        if (v.IsNull()) {
            out.reset();
            return;
        }
        out.emplace();
        Member(v, *out);
    }
    // Arrays that are never null in a game's records read a null as empty.
    template <class E>
    void Member(const vm::nrbf::Value& v, std::vector<E>& out) {
        out.clear();
        if (v.IsNull()) return;
        const vm::nrbf::Object& a = Array<E>(v);
        Elements(a, static_cast<uint32_t>(a.length), out);
    }
    template <class E>
    void Member(const vm::nrbf::Value& v, std::vector<E>& out, AsList) {
        out.clear();
        if (v.IsNull()) return;
        if (!v.IsRef()) Fail(std::string("expected a list, found ") + TypeName(v));
        const vm::nrbf::Object& o = g_.objects[v.Object()];
        if (o.kind != vm::nrbf::Object::Kind::Class ||
            (listOf_[o.info] != ElementName<E>() && !IsListOf(g_.classes[o.info].name, ElementName<E>())))
            Fail(std::string("expected a list of ") + ElementName<E>() + ", found " + KindText(o));
        listOf_[o.info] = ElementName<E>();
        static const std::vector<const char*> names = {"_items", "_size", "_version"};
        const std::vector<uint32_t>& slots = BindNames(o.info, names);
        const vm::nrbf::Value* m = g_.ValuesOf(o);
        int size = 0, version = 0;
        try {
            Member(m[slots[1]], size);
            Member(m[slots[2]], version);
        } catch (Failure& f) {
            f.path = "._size" + f.path;
            throw;
        }
        if (size < 0) Fail("list size " + std::to_string(size) + " is negative");
        const vm::nrbf::Value& items = m[slots[0]];
        if (items.IsNull()) {
            if (size != 0) Fail("list of " + std::to_string(size) + " elements has no items");
            return;
        }
        try {
            const vm::nrbf::Object& a = Array<E>(items);
            if (a.length < size) Fail("list size " + std::to_string(size) + " exceeds its " + std::to_string(a.length) + " items");
            Elements(a, static_cast<uint32_t>(size), out);
        } catch (Failure& f) {
            f.path = "._items" + f.path;
            throw;
        }
    }

    template <class E>
    const vm::nrbf::Object& Array(const vm::nrbf::Value& v) {
        if (!v.IsRef()) Fail(std::string("expected an array, found ") + TypeName(v));
        const vm::nrbf::Object& a = g_.objects[v.Object()];
        if (a.kind != vm::nrbf::Object::Kind::Array) Fail("expected an array, found " + KindText(a));
        const vm::nrbf::TypeInfo& t = g_.elementTypes[a.info];
        bool fits;
        if constexpr (std::is_same_v<E, std::string>) fits = t.type == vm::nrbf::BinaryType::String;
        else fits = t.type == vm::nrbf::BinaryType::Class && t.className == ElementName<E>();
        if (!fits) Fail(std::string("expected an array of ") + ElementName<E>());
        return a;
    }
    // The first `count` elements of array `a`.
    template <class E>
    void Elements(const vm::nrbf::Object& a, uint32_t count, std::vector<E>& out) {
        const vm::nrbf::Value* v = g_.ValuesOf(a);
        out.reserve(std::min<size_t>(count, a.count));
        uint32_t index = 0;
        for (uint32_t i = 0; i < a.count && index < count; ++i) {
            if (v[i].IsNull()) {
                uint32_t n = std::min(v[i].nulls, count - index);
                // Strings may be null anywhere: a null string in an array or list reads as an
                // empty one (an empty log line, a card ID the catalogue does not know).
                if constexpr (Optional<E>::value || std::is_same_v<E, std::string>) {
                    Spend(size_t{n} * sizeof(E));
                    out.resize(out.size() + n);
                    index += n;
                    continue;
                } else {
                    throw Failure{"[" + std::to_string(index) + "]", "null element"};
                }
            }
            Spend(sizeof(E));
            try {
                out.emplace_back();
                Member(v[i], out.back());
            } catch (Failure& f) {
                f.path = "[" + std::to_string(index) + "]" + f.path;
                throw;
            }
            ++index;
        }
    }

    const vm::nrbf::Graph& g_;
    size_t budget_;
    std::vector<std::vector<uint32_t>> bindings_;
    std::vector<uint8_t> bound_ = std::vector<uint8_t>(g_.classes.size(), 0);
    std::vector<const char*> listOf_ = std::vector<const char*>(g_.classes.size(), nullptr);  // verified list classes
    std::vector<const char*> named_ = std::vector<const char*>(g_.classes.size(), nullptr);   // verified class names
};

// Every class name the stream mentions (instances, member types, array elements) must be one of
// `records`, `enums` or a list of one of `lists`.
struct ClosedSet {
    std::vector<std::string_view> classes;  // records and enumerations
    std::vector<std::string_view> lists;    // element names of the lists
};
void CheckClosedSet(const vm::nrbf::Graph& g, const ClosedSet& set);

// Builds the closed set from the records reachable from R.
template <class M>
void Collect(ClosedSet& set, bool list = false) {
    auto add = [](std::vector<std::string_view>& v, std::string_view n) {
        if (std::find(v.begin(), v.end(), n) == v.end()) v.push_back(n);
    };
    if constexpr (Enum<M>) {
        add(set.classes, EnumName<M>::value);
    } else if constexpr (Record<M>) {
        if (std::find(set.classes.begin(), set.classes.end(), std::string_view(M::kClassName)) != set.classes.end()) return;
        add(set.classes, M::kClassName);
        static const M proto{};
        M::Fields(proto, [&](const char*, const auto& m, auto... l) { Collect<std::decay_t<decltype(m)>>(set, sizeof...(l) > 0); });
    } else if constexpr (Optional<M>::value) {
        if constexpr (!std::is_same_v<M, std::optional<std::string>>) Collect<typename Optional<M>::type>(set, list);
    } else if constexpr (Vector<M>::value) {
        using E = typename Vector<M>::type;
        if (list) add(set.lists, ElementName<E>());
        if constexpr (!std::is_same_v<E, std::string>) Collect<E>(set);
    }
}

// The decoding graph is kept between calls; a huge one is given back.
void Release(vm::nrbf::Graph& g);

// Decodes a stream whose root is a record R; on failure returns none and says why.
bool ReadGraph(std::span<const uint8_t> bytes, vm::nrbf::Graph& g, std::string& error);
bool WriteGraph(const vm::nrbf::Graph& g, std::vector<uint8_t>& out);

// Decodes through the generic record graph: the reference behaviour, and the path that names
// the reason of every refusal.
template <Record R>
std::optional<R> DecodeViaGraph(std::span<const uint8_t> bytes, std::string* error) {
    static const ClosedSet set = [] {
        ClosedSet s;
        Collect<R>(s);
        return s;
    }();
    thread_local vm::nrbf::Graph g;
    std::string message;
    if (!ReadGraph(bytes, g, message)) {
        g = vm::nrbf::Graph();
        if (error) *error = "unreadable stream: " + message;
        return std::nullopt;
    }
    try {
        CheckClosedSet(g, set);
        R out;
        Decoder d(g, Decoder::BudgetFor(bytes.size()));
        try {
            d.Get(g.root, out);
        } catch (Failure& f) {
            f.path = R::kClassName + f.path;
            throw;
        }
        Release(g);
        return out;
    } catch (const Failure& f) {
        if (error) *error = f.path.empty() ? f.message : f.path + ": " + f.message;
    } catch (const std::bad_alloc&) {
        g = vm::nrbf::Graph();  // give the memory back before saying why
        if (error) *error = "out of memory while decoding the stream";
    } catch (const std::length_error&) {
        g = vm::nrbf::Graph();
        if (error) *error = "out of memory while decoding the stream";
    }
    Release(g);
    return std::nullopt;
}

// The stream of a record through the object graph and the generic writer.
// Shared values are written once, unless the stream would then expand past what the decoder
// allows a stream of its size (many equal long lines): then every occurrence is written.
template <Record R>
std::vector<uint8_t> EncodeViaGraph(const R& r) {
    thread_local Encoder e;
    std::vector<uint8_t> out;
    for (bool share : {true, false}) {
        e.Reset();
        e.share = share;
        e.g.root = e.Put(r).Object();
        out.clear();
        WriteGraph(e.g, out);
        if (Expanded(r) <= Decoder::BudgetFor(out.size())) break;
    }
    return out;
}

// The class record bytes after the object id: name, members, types and library id.
std::vector<uint8_t> ClassRecordBody(const vm::nrbf::Graph& g, uint32_t cls);

// Writes a record's stream straight from the record, byte for byte what EncodeViaGraph writes
// (the tests hold the two to that), without building the graph first: saving is frequent and
// the payload of every online turn.
class Direct {
public:
    template <Record R>
    std::vector<uint8_t> Write(const R& r) {
        // Shared values are written once, unless the stream would then expand past what the
        // decoder allows a stream of its size (many equal long lines): then every occurrence is.
        WriteOnce(r, true);
        if (spend_ > Decoder::BudgetFor(pos_)) WriteOnce(r, false);
        return std::vector<uint8_t>(out_.begin(), out_.begin() + static_cast<std::ptrdiff_t>(pos_));
    }

private:
    template <Record R>
    void WriteOnce(const R& r, bool share) {
        share_ = share;
        spend_ = 0;
        // The buffer keeps its size between streams, so a later stream neither grows nor zeroes it.
        pos_ = 0;
        nextId_ = 1;
        nextInline_ = 1;
        queued_ = 0;
        lists_.clear();
        write_ = ++Writes();
        strings_.Start(write_);
        records_.Start(write_);
        U8(0);
        I32(1);
        I32(-1);
        I32(1);
        I32(0);
        int32_t root = nextId_++;
        U8(12);
        I32(nextId_++);  // the library, always id 2
        String(kLibrary);
        Queue({&r, &Thunk<R>, root});
        for (size_t head = 0; head < queued_; ++head) {
            const Pending p = queue_[head];
            p.write(*this, p.object, p.id);
        }
        U8(11);
    }

    static constexpr int32_t kLibraryId = 2;  // as the generic writer numbers it: after the root
    struct Pending {
        const void* object;
        void (*write)(Direct&, const void*, int32_t);
        int32_t id;
    };
    template <class T>
    using Tag = Encoder::Tag<T>;
    // Where this thread's current stream put a class's metadata, so that later instances point
    // back to it without a search.
    struct Meta {
        uint64_t write = 0;  // the stream it belongs to
        int32_t id = 0;
    };
    template <class T>
    static Meta& MetaOf() {
        thread_local Meta m;
        return m;
    }
    static uint64_t& Writes() {
        thread_local uint64_t n = 0;
        return n;
    }

    [[gnu::always_inline]] uint8_t* Room(size_t n) {
        if (out_.size() - pos_ < n) [[unlikely]]
            Grow(n);
        uint8_t* p = out_.data() + pos_;
        pos_ += n;
        return p;
    }
    [[gnu::noinline]] void Grow(size_t n) { out_.resize(std::max(out_.size() * 2, pos_ + n + 4096)); }
    [[gnu::always_inline]] void U8(uint8_t b) { *Room(1) = b; }
    [[gnu::always_inline]] void I32(int32_t v) {
        uint32_t u = static_cast<uint32_t>(v);
        uint8_t* p = Room(4);
        p[0] = static_cast<uint8_t>(u);
        p[1] = static_cast<uint8_t>(u >> 8);
        p[2] = static_cast<uint8_t>(u >> 16);
        p[3] = static_cast<uint8_t>(u >> 24);
    }
    // A record kind and the id after it, the start of most records.
    [[gnu::always_inline]] void Head(uint8_t record, int32_t id) {
        uint32_t u = static_cast<uint32_t>(id);
        uint8_t* p = Room(5);
        p[0] = record;
        p[1] = static_cast<uint8_t>(u);
        p[2] = static_cast<uint8_t>(u >> 8);
        p[3] = static_cast<uint8_t>(u >> 16);
        p[4] = static_cast<uint8_t>(u >> 24);
    }
    void Bytes(const std::vector<uint8_t>& b) { std::memcpy(Room(b.size()), b.data(), b.size()); }
    void String(std::string_view s) {
        // Room for the longest length prefix (five bytes); what it does not use is given back.
        uint8_t* p = Room(5 + s.size());
        uint8_t* at = p;
        uint32_t n = static_cast<uint32_t>(s.size());
        for (; n >= 0x80; n >>= 7) *at++ = static_cast<uint8_t>(n | 0x80);
        *at++ = static_cast<uint8_t>(n);
        if (!s.empty()) std::memcpy(at, s.data(), s.size());
        pos_ -= static_cast<size_t>(p + 5 - at);
    }
    // A string is written where it first occurs; later occurrences refer to it.
    void InlineString(const std::string& s) {
        const StringKey key = KeyOf(s);
        const bool valid = key.ascii || vm::nrbf::IsValidUtf8(s);
        if (share_) {
            int32_t& id = strings_.Find(key.hash, [&](const void* p) { return SameBytes(*static_cast<const std::string*>(p), s); }, &s);
            if (id != 0) {
                Head(9, id);
                spend_ += valid ? sizeof(std::string) + s.size() : ExpandedString(s);
                return;
            }
            id = nextId_;
        }
        Head(6, nextId_++);
        if (valid) {
            String(s);
            spend_ += sizeof(std::string) + s.size();
        } else {
            std::string clean = vm::nrbf::SanitizeUtf8(s);
            String(clean);
            spend_ += sizeof(std::string) + clean.size();
        }
    }
    void Reference(const void* object, void (*write)(Direct&, const void*, int32_t)) {
        int32_t id = nextId_++;
        Head(9, id);
        Queue({object, write, id});
    }
    [[gnu::always_inline]] void Queue(const Pending& p) {
        if (queued_ == queue_.size()) [[unlikely]]
            queue_.resize(std::max<size_t>(256, queue_.size() * 2));
        queue_[queued_++] = p;
    }

    // Values already written in this stream, by hash: the id each got. Slots of an earlier stream
    // count as free, so that a new stream starts without clearing the table.
    class Written {
    public:
        void Start(uint64_t write) {
            write_ = write;
            used_ = 0;
        }
        // The id of a value equal to `value` (0 for none yet: the caller stores the new id there).
        template <class Equal>
        [[gnu::always_inline]] int32_t& Find(uint64_t hash, Equal&& equal, const void* value) {
            if (used_ * 2 >= slots_.size()) Rehash();
            size_t mask = slots_.size() - 1;
            for (size_t i = hash & mask;; i = (i + 1) & mask) {
                Slot& s = slots_[i];
                if (s.write != write_) {
                    s = {write_, hash, value, 0};
                    ++used_;
                    return s.id;
                }
                if (s.hash == hash && equal(s.value)) return s.id;
            }
        }

    private:
        struct Slot {
            uint64_t write;
            uint64_t hash;
            const void* value;
            int32_t id;
        };
        [[gnu::noinline]] void Rehash() {
            std::vector<Slot> old = std::move(slots_);
            slots_.assign(std::max<size_t>(1024, old.size() * 2), Slot{});
            size_t mask = slots_.size() - 1;
            for (const Slot& s : old) {
                if (s.write != write_) continue;
                size_t i = s.hash & mask;
                while (slots_[i].write == write_) i = (i + 1) & mask;
                slots_[i] = s;
            }
        }
        std::vector<Slot> slots_;
        uint64_t write_ = 0;
        size_t used_ = 0;
    };
    // The first instance of a class carries its metadata; later ones point back to it.
    void ClassHeader(Meta& m, bool system, int32_t id, const std::vector<uint8_t>& body) {
        if (m.write == write_) {
            Head(1, id);
            I32(m.id);
            return;
        }
        m.write = write_;
        m.id = id;
        U8(system ? 4 : 5);
        I32(id);
        Bytes(body);
    }

    template <Record R>
    static const std::vector<uint8_t>& Body() {
        static const std::vector<uint8_t> body = [] {
            Encoder e;
            uint32_t c = e.ClassOf<R>();
            return ClassRecordBody(e.g, c);
        }();
        return body;
    }
    template <Enum E>
    static const std::vector<uint8_t>& EnumBody() {
        static const std::vector<uint8_t> body = [] {
            Encoder e;
            uint32_t c = e.EnumClassOf<E>();
            return ClassRecordBody(e.g, c);
        }();
        return body;
    }
    template <class E>
    static const std::vector<uint8_t>& ListBody() {
        static const std::vector<uint8_t> body = [] {
            Encoder e;
            uint32_t c = e.ListClassOf<E>();
            return ClassRecordBody(e.g, c);
        }();
        return body;
    }

    template <Record R>
    static void Thunk(Direct& d, const void* p, int32_t id) {
        const R& r = *static_cast<const R*>(p);
        d.spend_ += sizeof(R);
        d.ClassHeader(MetaOf<R>(), false, id, Body<R>());
        R::Fields(r, [&](const char*, const auto& m, auto... list) { d.Member(m, list...); });
    }
    template <class E>
    static void ArrayThunk(Direct& d, const void* p, int32_t id) {
        const auto& v = *static_cast<const std::vector<E>*>(p);
        d.spend_ += v.size() * sizeof(E);
        if constexpr (std::is_same_v<E, std::string>) {
            d.Head(17, id);
            d.I32(static_cast<int32_t>(v.size()));
            for (const auto& s : v) d.InlineString(s);
        } else {
            d.Head(7, id);
            d.U8(0);
            d.I32(1);
            d.I32(static_cast<int32_t>(v.size()));
            d.U8(4);
            d.String(ElementName<E>());
            d.I32(kLibraryId);
            for (size_t i = 0; i < v.size();) {
                if constexpr (Optional<E>::value) {
                    if (!v[i]) {
                        size_t run = 1;
                        while (i + run < v.size() && !v[i + run]) ++run;
                        d.Nulls(static_cast<uint32_t>(run));
                        i += run;
                        continue;
                    }
                }
                d.Member(v[i]);
                ++i;
            }
        }
    }
    template <class E>
    static void ListThunk(Direct& d, const void* p, int32_t id) {
        const auto& v = *static_cast<const std::vector<E>*>(p);
        d.ClassHeader(MetaOf<std::vector<E>>(), true, id, ListBody<E>());
        d.Reference(&v, &ArrayThunk<E>);
        d.I32(static_cast<int32_t>(v.size()));
        d.I32(0);
    }
    void Nulls(uint32_t n) {
        if (n == 1) {
            U8(10);
        } else if (n < 256) {
            U8(13);
            U8(static_cast<uint8_t>(n));
        } else {
            U8(14);
            I32(static_cast<int32_t>(n));
        }
    }

    void Member(int v) { I32(v); }
    void Member(bool v) { U8(v ? 1 : 0); }
    void Member(float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        I32(static_cast<int32_t>(u));
    }
    void Member(const std::optional<std::string>& s) {
        if (!s) U8(10);
        else InlineString(*s);
    }
    template <Enum E>
    void Member(E e) {
        int32_t id = -(nextInline_++);
        ClassHeader(MetaOf<E>(), false, id, EnumBody<E>());
        I32(static_cast<int32_t>(e));
    }
    template <Record R>
    void Member(const R& r) {
        if constexpr (SharedRecord<R>) {
            if (share_) {
                // Equal records are written once; the tag keeps records of different types apart.
                const uint64_t hash = Mix(HashOf(r), reinterpret_cast<uintptr_t>(&Tag<R>::id));
                int32_t& id = records_.Find(hash, [&](const void* p) { return *static_cast<const R*>(p) == r; }, &r);
                if (id != 0) {
                    Head(9, id);
                    spend_ += Expanded(r);
                    return;
                }
                id = nextId_;
            }
        }
        Reference(&r, &Thunk<R>);
    }
    template <class T>
    void Member(const std::optional<T>& v) {
        if (!v) U8(10);
        else Member(*v);
    }
    template <class E>
    void Member(const std::vector<E>& v) {
        Reference(&v, &ArrayThunk<E>);
    }
    template <class E>
    void Member(const std::vector<E>& v, AsList) {
        // Equal lists are written once (a best turn is the list its recorded turn holds).
        if (share_) {
            for (const auto& k : lists_) {
                if (k.tag == &Tag<std::vector<E>>::id && *static_cast<const std::vector<E>*>(k.value) == v) {
                    Head(9, k.id);
                    spend_ += Expanded(v);
                    return;
                }
            }
            lists_.push_back({&Tag<std::vector<E>>::id, &v, nextId_});
        }
        Reference(&v, &ListThunk<E>);
    }

    std::vector<uint8_t> out_;
    size_t pos_ = 0;
    int32_t nextId_ = 1, nextInline_ = 1;
    std::vector<Pending> queue_;
    size_t queued_ = 0;
    uint64_t write_ = 0;
    Written strings_, records_;
    struct List {
        const void* tag;
        const void* value;
        int32_t id;
    };
    std::vector<List> lists_;
    bool share_ = true;
    size_t spend_ = 0;  // what the decoder will count for the stream so far
};

template <Record R>
std::vector<uint8_t> Encode(const R& r) {
    thread_local Direct d;
    return d.Write(r);
}

}  // namespace RecordCodec
