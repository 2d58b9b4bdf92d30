#pragma once
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "persistence/RecordCodec.h"

// Reads a stream straight from its bytes into the save records, in one pass and without the
// generic record graph. Records arrive in the order the writers lay them out (breadth first: a
// member names an object by its id, and the object follows later), so each member that names an
// object leaves a place to fill; the object, when it comes, is read into that place. An object
// named twice is read once and copied to its other places once everything inside it has arrived.
//
// It takes only the streams whose every record has the shape the game's own writer and the .NET
// formatter give the records (member names in order, declared types as written for the records,
// objects named before they come). Anything else makes it give up, and the caller decodes through
// the graph instead, which reads what else may be read and names the reason of every refusal;
// so whatever this reader accepts, the graph decoder accepts too and reads the same records.
namespace RecordCodec {

class OnePass {
public:
    // True when the whole stream was read into `out`; false: not read this way (out is unspecified).
    template <Record R>
    static bool Read(std::span<const uint8_t> bytes, R& out) {
        thread_local OnePass state;
        return state.Run(bytes, &out, &RecordShape<R>::shape);
    }

private:
    struct GiveUp {};
    // Out of line and cold: the many checks that may give up then cost a branch each.
    [[noreturn, gnu::cold, gnu::noinline]] static void Stop();

    // What a place expects, and how to read and copy it.
    struct Expected {
        vm::nrbf::ClassInfo info;
        std::vector<uint8_t> body;  // the class record after its id, as the game writes it
    };
    struct Shape {
        enum class Kind : uint8_t { Record, List, Array, Enum } kind;
        const char* element;                             // arrays and lists: the element's class name
        const Expected& (*expected)();                   // records, lists and enumerations
        void (*read)(OnePass&, uint8_t record, void* dest, int32_t size);  // the object's record, its id read
        void (*copy)(void* to, const void* from);
    };

    static constexpr uint32_t kNone = UINT32_MAX;
    enum class EntryKind : uint8_t { None, Library, String, Object, Box };
    struct Entry {
        uint32_t stamp = 0;  // the read it belongs to; older entries count as empty
        EntryKind kind = EntryKind::None;
        uint32_t a = 0;     // String: offset of the characters; Object: node
        uint32_t b = 0;     // String: length; Object and Box: class metadata (kNone for arrays)
        uint32_t wait = 0;  // places waiting for this id: 1 + index of the first, 0 for none
    };
    struct Waiter {
        void* dest;
        const Shape* shape;
        uint32_t parent;  // the node whose member or element this place is
        int32_t size;     // a list's items: how many elements the list takes; -1 for the whole array
        uint32_t next;
    };
    // An object read (or being read) into its first place.
    struct Node {
        void* dest;
        const Shape* shape;
        size_t total;     // what it and everything inside it spent of the budget
        uint32_t parent;
        uint32_t open;    // places inside still to fill, plus one while its own record is read; 0: complete
        int32_t size;
        uint32_t extra;   // its other places: 1 + index into extras_, 0 for none
    };
    struct Extra {
        void* dest;
        uint32_t parent;
        uint32_t next;
    };

    // The class record the game's writer gives the class that `classOf` adds to an encoder.
    template <class F>
    static Expected ExpectedOf(F&& classOf) {
        Encoder enc;
        uint32_t c = classOf(enc);
        return Expected{enc.g.classes[c], ClassRecordBody(enc.g, c)};
    }
    template <Record R>
    struct RecordShape {
        static const Expected& Meta() {
            static const Expected e = ExpectedOf([](Encoder& enc) { return enc.ClassOf<R>(); });
            return e;
        }
        static void Read(OnePass& s, uint8_t, void* dest, int32_t) { s.ReadRecord(*static_cast<R*>(dest)); }
        static void Copy(void* to, const void* from) { *static_cast<R*>(to) = *static_cast<const R*>(from); }
        static inline const Shape shape{Shape::Kind::Record, R::kClassName, &Meta, &Read, &Copy};
    };
    template <Enum E>
    struct EnumShape {
        static const Expected& Meta() {
            static const Expected e = ExpectedOf([](Encoder& enc) { return enc.EnumClassOf<E>(); });
            return e;
        }
        static inline const Shape shape{Shape::Kind::Enum, EnumName<E>::value, &Meta, nullptr, nullptr};
    };
    template <class E>
    struct ListShape {
        static const Expected& Meta() {
            static const Expected e = ExpectedOf([](Encoder& enc) { return enc.ListClassOf<E>(); });
            return e;
        }
        static void Read(OnePass& s, uint8_t, void* dest, int32_t) { s.ReadList(*static_cast<std::vector<E>*>(dest)); }
        static void Copy(void* to, const void* from) {
            *static_cast<std::vector<E>*>(to) = *static_cast<const std::vector<E>*>(from);
        }
        static inline const Shape shape{Shape::Kind::List, ElementName<E>(), &Meta, &Read, &Copy};
    };
    template <class E>
    struct ArrayShape {
        static void Read(OnePass& s, uint8_t record, void* dest, int32_t size) {
            s.ReadArray(record, *static_cast<std::vector<E>*>(dest), size);
        }
        static void Copy(void* to, const void* from) {
            *static_cast<std::vector<E>*>(to) = *static_cast<const std::vector<E>*>(from);
        }
        static inline const Shape shape{Shape::Kind::Array, ElementName<E>(), nullptr, &Read, &Copy};
    };

    bool Run(std::span<const uint8_t> bytes, void* root, const Shape* shape);
    void Reset(std::span<const uint8_t> bytes);
    void TopLevel(uint8_t record);

    // ---- bytes
    size_t Remaining() const { return static_cast<size_t>(end_ - p_); }
    [[gnu::always_inline]] void Need(size_t n) {
        if (Remaining() < n) Stop();
    }
    [[gnu::always_inline]] uint8_t U8() {
        Need(1);
        return *p_++;
    }
    [[gnu::always_inline]] int32_t I32() {
        Need(4);
        uint32_t u;
        std::memcpy(&u, p_, 4);
        p_ += 4;
        return static_cast<int32_t>(u);
    }
    [[gnu::always_inline]] bool Bool() {
        uint8_t b = U8();
        if (b > 1) Stop();
        return b != 0;
    }
    float Single() {
        int32_t i = I32();
        float f;
        std::memcpy(&f, &i, 4);
        return f;
    }
    // A length-prefixed UTF-8 string; most lengths fit the prefix's first byte.
    [[gnu::always_inline]] std::string_view StringBytes() {
        uint32_t len;
        if (Remaining() >= 1 && *p_ < 0x80) len = *p_++;
        else len = LongLength();
        Need(len);
        std::string_view s(reinterpret_cast<const char*>(p_), len);
        if (!vm::nrbf::IsPlainAscii(s) && !vm::nrbf::IsValidUtf8(s)) Stop();
        p_ += len;
        return s;
    }
    uint32_t LongLength();
    // The record kind of a value, past any library records before it.
    [[gnu::always_inline]] uint8_t ValueRecord() {
        for (;;) {
            uint8_t r = U8();
            if (r != 12) return r;
            Library();
        }
    }
    void Library();

    // ---- ids
    [[gnu::always_inline]] Entry& EntryFor(int32_t id) {
        // Ids are small and dense in practice: the tables grow to them, never past the stream's size.
        if (id > 0 && static_cast<size_t>(id) < pos_.size()) {
            Entry& e = pos_[static_cast<size_t>(id)];
            if (e.stamp != stamp_) e = Entry{stamp_};
            return e;
        }
        if (id < 0 && id != INT32_MIN && static_cast<size_t>(-id) < neg_.size()) {
            Entry& e = neg_[static_cast<size_t>(-id)];
            if (e.stamp != stamp_) e = Entry{stamp_};
            return e;
        }
        return GrowFor(id);
    }
    [[gnu::noinline]] Entry& GrowFor(int32_t id);
    [[gnu::always_inline]] void DefineString(int32_t id, std::string_view s) {
        Entry& e = EntryFor(id);
        if (e.kind != EntryKind::None || e.wait) Stop();
        e.kind = EntryKind::String;
        e.a = static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(s.data()) - begin_);
        e.b = static_cast<uint32_t>(s.size());
    }
    std::string_view StringAt(const Entry& e) const {
        return std::string_view(reinterpret_cast<const char*>(begin_) + e.a, e.b);
    }
    std::string_view StringById(int32_t id) {
        Entry& e = EntryFor(id);
        if (e.kind != EntryKind::String) Stop();
        return StringAt(e);
    }
    // The class metadata of a class record whose id has been read; `system` for the list records.
    uint32_t ClassMetadata(uint8_t record, const Shape* shape);
    uint32_t VerifyClass(bool system, const Shape* shape);
    bool IsLibrary(int32_t id) {
        Entry& e = EntryFor(id);
        return e.kind == EntryKind::Library;
    }

    // ---- the budget and the places
    [[gnu::always_inline]] void Spend(size_t n) { SpendTo(current_, n); }
    [[gnu::always_inline]] void SpendTo(uint32_t node, size_t n) {
        if (n > budget_) Stop();
        budget_ -= n;
        nodes_[node].total += n;
    }
    // A member or element names object `id`, to be read into `dest`.
    void RefTo(int32_t id, void* dest, const Shape* shape, int32_t size = -1);
    [[gnu::always_inline]] void Release(uint32_t node) {
        if (--nodes_[node].open == 0) Complete(node);
    }
    void Complete(uint32_t node);

    // ---- records
    template <Record R>
    void ReadRecord(R& out) {
        Spend(sizeof(R));
        R::Fields(out, [&](const char*, auto& m, auto... list) { Member(m, list...); });
    }
    void Member(int& out) { out = I32(); }
    void Member(bool& out) { out = Bool(); }
    void Member(float& out) { out = Single(); }
    void Member(std::optional<std::string>& out) {
        switch (ValueRecord()) {
            case 10: out.reset(); return;
            case 6: {
                int32_t id = I32();
                std::string_view s = StringBytes();
                DefineString(id, s);
                Spend(sizeof(std::string) + s.size());
                out.emplace(s);
                return;
            }
            case 9: {
                std::string_view s = StringById(I32());
                Spend(sizeof(std::string) + s.size());
                out.emplace(s);
                return;
            }
            default: Stop();
        }
    }
    int32_t EnumBox(const Shape* shape);
    template <Enum E>
    void Member(E& out) {
        int32_t x = EnumBox(&EnumShape<E>::shape);
        if (x < 0 || x > EnumName<E>::max) Stop();
        out = static_cast<E>(x);
    }
    template <Record R>
    void Member(R& out) {
        if (ValueRecord() != 9) Stop();
        RefTo(I32(), &out, &RecordShape<R>::shape);
    }
    template <class T>
    void Member(std::optional<T>& out) {
        uint8_t r = ValueRecord();
        if (r == 10) {
            out.reset();
            return;
        }
        if (r != 9) Stop();
        out.emplace();
        RefTo(I32(), &*out, Target<T>());
    }
    template <class E>
    void Member(std::vector<E>& out) {
        uint8_t r = ValueRecord();
        if (r == 10) return;  // a null array reads as empty
        if (r != 9) Stop();
        RefTo(I32(), &out, &ArrayShape<E>::shape);
    }
    template <class E>
    void Member(std::vector<E>& out, AsList) {
        uint8_t r = ValueRecord();
        if (r == 10) return;  // a null list reads as empty
        if (r != 9) Stop();
        RefTo(I32(), &out, &ListShape<E>::shape);
    }
    template <class T>
    static const Shape* Target() {
        if constexpr (Record<T>) return &RecordShape<T>::shape;
        else {
            static_assert(Vector<T>::value, "an optional member is a record or an array");
            return &ArrayShape<typename Vector<T>::type>::shape;
        }
    }

    template <class E>
    void ReadList(std::vector<E>& out) {
        uint8_t r = ValueRecord();
        int32_t items = 0;
        if (r == 9) items = I32();
        else if (r != 10) Stop();
        int32_t size = I32();
        I32();  // _version
        if (size < 0 || (r == 10 && size != 0)) Stop();
        if (r == 9) RefTo(items, &out, &ArrayShape<E>::shape, size);
    }

    // Elements of `size` (a list's) or of the whole array; null elements as the graph decoder reads them.
    template <class E>
    void ReadArray(uint8_t record, std::vector<E>& out, int32_t size) {
        constexpr bool text = std::is_same_v<E, std::string>;
        int32_t length;
        if constexpr (text) {
            if (record != 17) Stop();
            length = I32();
        } else {
            if (record != 7 || U8() != 0 || I32() != 1) Stop();
            length = I32();
            if (U8() != 4 || StringBytes() != ElementName<E>() || !IsLibrary(I32())) Stop();
        }
        if (length < 0 || size > length) Stop();
        const uint32_t count = static_cast<uint32_t>(size >= 0 ? size : length);
        Spend(size_t{count} * sizeof(E));
        // Strings are made in place in order (no element waits for a later record); the other
        // elements are places that later records fill.
        if constexpr (text) out.reserve(count);
        else out.resize(count);
        for (uint32_t i = 0; i < static_cast<uint32_t>(length);) {
            uint8_t r = ValueRecord();
            if (r == 10 || r == 13 || r == 14) {
                uint32_t n = 1;
                if (r != 10) {
                    int32_t k = r == 13 ? U8() : I32();
                    if (k <= 0 || static_cast<uint32_t>(k) > static_cast<uint32_t>(length) - i) Stop();
                    n = static_cast<uint32_t>(k);
                }
                // Strings may be null anywhere and read as empty; other elements must not be.
                if constexpr (text) {
                    if (i < count) out.resize(std::min(i + n, count));
                } else if constexpr (!Optional<E>::value) {
                    if (i < count) Stop();
                }
                i += n;
                continue;
            }
            if constexpr (text) {
                std::string_view s;
                if (r == 6) {
                    int32_t id = I32();
                    s = StringBytes();
                    DefineString(id, s);
                } else if (r == 9) {
                    if (i >= count) Stop();
                    s = StringById(I32());
                } else {
                    Stop();
                }
                if (i < count) {
                    Spend(sizeof(std::string) + s.size());
                    out.emplace_back(s);
                }
            } else if constexpr (Enum<E>) {
                --p_;
                int32_t x = EnumBox(&EnumShape<E>::shape);
                if (x < 0 || x > EnumName<E>::max) Stop();
                if (i < count) out[i] = static_cast<E>(x);
            } else {
                if (r != 9 || i >= count) Stop();
                if constexpr (Optional<E>::value) {
                    out[i].emplace();
                    RefTo(I32(), &*out[i], &RecordShape<typename Optional<E>::type>::shape);
                } else {
                    RefTo(I32(), &out[i], &RecordShape<E>::shape);
                }
            }
            ++i;
        }
    }

    const uint8_t* p_ = nullptr;
    const uint8_t* begin_ = nullptr;
    const uint8_t* end_ = nullptr;
    size_t budget_ = 0;
    size_t limit_ = 0;  // ids at or past it in either direction are left to the graph decoder
    uint32_t stamp_ = 0;
    uint32_t current_ = kNone;  // the node whose record is being read
    // An id table, its length kept beside it so that a lookup divides by no entry size.
    struct Table {
        std::vector<Entry> v;
        size_t n = 0;
        size_t size() const { return n; }
        size_t capacity() const { return v.capacity(); }
        Entry& operator[](size_t i) { return v[i]; }
        void clear() { v.clear(), n = 0; }
        void resize(size_t k) { v.resize(k), n = k; }
    };
    Table pos_, neg_;
    // Vectors that keep their storage from one read to the next; adding is inline, growing is not.
    template <class T>
    struct Pool {
        std::vector<T> v;
        uint32_t n = 0, cap = 0;
        T& operator[](uint32_t i) { return v[i]; }
        uint32_t size() const { return n; }
        size_t capacity() const { return v.size(); }
        void clear() { n = 0; }
        [[gnu::always_inline]] uint32_t Add(const T& t) {
            if (n == cap) Grow();
            v[n] = t;
            return n++;
        }
        [[gnu::noinline]] void Grow() {
            v.resize(std::max<size_t>(64, v.size() * 2));
            cap = static_cast<uint32_t>(v.size());
        }
    };
    Pool<Waiter> waiters_;
    Pool<Node> nodes_;
    Pool<Extra> extras_;
    std::vector<const Shape*> classes_;  // the shape each class record of the stream was checked for
};

template <Record R>
std::optional<R> Decode(std::span<const uint8_t> bytes, std::string* error) {
    {
        std::optional<R> out(std::in_place);
        if (OnePass::Read(bytes, *out)) return out;
    }
    return DecodeViaGraph<R>(bytes, error);
}

}  // namespace RecordCodec
