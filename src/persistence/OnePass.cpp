/*
 * Drives the single pass: Run checks the header, registers the root as the first awaited place,
 * then hands top-level records to Library or TopLevel until the end record. Members naming unseen
 * ids queue as waiters through RefTo; when the object arrives, TopLevel gives it a node, and
 * Release counts down its open parts until Complete copies the finished value and releases the
 * parent. These steps share the id tables, the pools and current_, so Reset must run first.
 */
#include "persistence/OnePass.h"

#include <algorithm>
#include <limits>

#include "persistence/nrbf/Reader.h"

namespace RecordCodec {

namespace {
// The element class of a list class name, whatever library it names.
std::string_view ListElementOf(std::string_view name) {
    constexpr std::string_view prefix = "System.Collections.Generic.List`1[[";
    if (!name.starts_with(prefix) || !name.ends_with("]]")) return {};
    // Keeps what lies between the double brackets: [[PlayerPhases, Vellumark]] leaves
    // "PlayerPhases, Vellumark", and the cut at the comma then leaves "PlayerPhases".
    std::string_view inner = name.substr(prefix.size(), name.size() - prefix.size() - 2);
    if (inner.find_first_of("[]") != std::string_view::npos) return {};
    inner = inner.substr(0, inner.find(','));
    while (!inner.empty() && inner.back() == ' ') inner.remove_suffix(1);
    while (!inner.empty() && inner.front() == ' ') inner.remove_prefix(1);
    return inner;
}
}  // namespace

void OnePass::Stop() { throw GiveUp{}; }

bool OnePass::Run(std::span<const uint8_t> bytes, void* root, const Shape* shape) {
    try {
        Reset(bytes);
        if (U8() != 0) Stop();
        int32_t rootId = I32();
        I32();
        if (I32() != 1 || I32() != 0) Stop();
        // The root's place: a node of its own, open while the stream is read and until the root is complete.
        nodes_.Add({nullptr, nullptr, 0, kNone, 2, -1, 0});
        current_ = 0;
        Entry& e = EntryFor(rootId);
        if (e.kind != EntryKind::None) Stop();
        // The root waits like any named object, under parent 0. Its place is already counted in
        // that node's open of 2, so nothing is incremented here.
        waiters_.Add({root, shape, 0, -1, 0});
        e.wait = 1;
        for (;;) {
            uint8_t r = U8();
            if (r == 11) break;
            if (r == 12) Library();
            else TopLevel(r);
        }
        if (p_ != end_) Stop();
        // Drops the count held for the reading itself. Node 0 reaches zero only if the root
        // completed; a named object that never came, or a cycle, keeps it open and the result is
        // false.
        Release(0);
        return nodes_[0].open == 0;
    } catch (const GiveUp&) {
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // Give back what a large stream took before the graph decoder has its go.
    if (pos_.capacity() > (1u << 16) || neg_.capacity() > (1u << 16) || nodes_.capacity() > (1u << 16) ||
        waiters_.capacity() > (1u << 16) || extras_.capacity() > (1u << 16))
        *this = OnePass();
    return false;
}

void OnePass::Reset(std::span<const uint8_t> bytes) {
    begin_ = p_ = bytes.data();
    end_ = bytes.data() + bytes.size();
    if (bytes.size() > vm::nrbf::Reader::kMaxStream) Stop();
    budget_ = Decoder::BudgetFor(bytes.size());
    // Ties the id tables to the stream's length, so a short stream with a huge id cannot force a
    // large allocation.
    limit_ = bytes.size() + 16;
    // A new stamp makes entries of earlier streams count as empty without clearing. Zero is
    // skipped because freshly grown entries carry it.
    if (++stamp_ == 0) {
        // After four billion reads the stamps start again from clean tables.
        pos_.clear();
        neg_.clear();
        stamp_ = 1;
    }
    waiters_.clear();
    nodes_.clear();
    extras_.clear();
    classes_.clear();
}

// Seven bits per byte, low group first: 0xAC 0x02 gives 44 + (2 << 7) = 300.
uint32_t OnePass::LongLength() {
    uint32_t len = 0;
    for (int i = 0;; ++i) {
        uint8_t b = U8();
        // Four bytes supply 28 bits, so the fifth may add only three; a higher bit or a further
        // continuation is refused.
        if (i == 4 && (b & 0xF8)) Stop();
        len |= uint32_t{b & 0x7Fu} << (7 * i);
        if (!(b & 0x80)) return len;
        if (i == 4) Stop();
    }
}

void OnePass::Library() {
    Entry& e = EntryFor(I32());
    StringBytes();  // the name: readers ignore it
    if (e.kind != EntryKind::None || e.wait) Stop();
    e.kind = EntryKind::Library;
}

OnePass::Entry& OnePass::GrowFor(int32_t id) {
    if (id == 0 || id == std::numeric_limits<int32_t>::min()) Stop();
    size_t k = static_cast<size_t>(id > 0 ? id : -id);
    if (k >= limit_) Stop();
    Table& table = id > 0 ? pos_ : neg_;
    if (k >= table.size()) table.resize(std::min(std::max(k + 1, table.size() * 2), limit_));
    Entry& e = table[k];
    if (e.stamp != stamp_) e = Entry{stamp_};
    return e;
}

uint32_t OnePass::ClassMetadata(uint8_t record, const Shape* shape) {
    if (record == 1) {
        const Entry& m = EntryFor(I32());
        // The kind is tested first because b holds a length for strings. Shapes compare by
        // address, as each type has one static Shape.
        if ((m.kind != EntryKind::Object && m.kind != EntryKind::Box) || m.b == kNone || classes_[m.b] != shape) Stop();
        return m.b;
    }
    if (record != 4 && record != 5) Stop();
    return VerifyClass(record == 4, shape);
}

uint32_t OnePass::VerifyClass(bool system, const Shape* shape) {
    const Expected& x = shape->expected();
    if (system != x.info.system) Stop();
    // The common case: the class record as the game writes it, the library as id 2.
    if (Remaining() >= x.body.size() && std::memcmp(p_, x.body.data(), x.body.size()) == 0 && IsLibrary(2)) {
        p_ += x.body.size();
    } else {
        std::string_view name = StringBytes();
        if (shape->kind == Shape::Kind::List ? ListElementOf(name) != shape->element : name != x.info.name) Stop();
        if (I32() != static_cast<int32_t>(x.info.memberNames.size())) Stop();
        for (const auto& n : x.info.memberNames)
            if (StringBytes() != n) Stop();
        for (const auto& t : x.info.memberTypes)
            if (U8() != static_cast<uint8_t>(t.type)) Stop();
        for (const auto& t : x.info.memberTypes) {
            switch (t.type) {
                case vm::nrbf::BinaryType::Primitive:
                case vm::nrbf::BinaryType::PrimitiveArray:
                    if (U8() != static_cast<uint8_t>(t.primitive)) Stop();
                    break;
                case vm::nrbf::BinaryType::SystemClass:
                    if (ListElementOf(StringBytes()) != ListElementOf(t.className)) Stop();
                    break;
                case vm::nrbf::BinaryType::Class:
                    if (StringBytes() != t.className || !IsLibrary(I32())) Stop();
                    break;
                default:
                    break;
            }
        }
        if (!system && !IsLibrary(I32())) Stop();
    }
    classes_.push_back(shape);
    return static_cast<uint32_t>(classes_.size() - 1);
}

// Reads an enumeration boxed in place and returns its number; callers check the range. The entry
// keeps the metadata index for later boxes: box -1 carries the class, box -2 names -1.
int32_t OnePass::EnumBox(const Shape* shape) {
    uint8_t r = ValueRecord();
    if (r != 1 && r != 5) Stop();
    int32_t id = I32();
    uint32_t meta = ClassMetadata(r, shape);
    // Looked up after ClassMetadata, whose own lookups may grow the table and move its entries.
    Entry& e = EntryFor(id);
    if (e.kind != EntryKind::None || e.wait) Stop();
    e.kind = EntryKind::Box;
    e.b = meta;
    return I32();
}

void OnePass::RefTo(int32_t id, void* dest, const Shape* shape, int32_t size) {
    Entry& e = EntryFor(id);
    if (e.kind == EntryKind::None) {
        // Links this place at the head of the id's chain; the current node stays open until the
        // object is complete.
        e.wait = waiters_.Add({dest, shape, current_, size, e.wait}) + 1;
        ++nodes_[current_].open;
        return;
    }
    if (e.kind != EntryKind::Object) Stop();
    Node& n = nodes_[e.a];
    if (n.shape != shape || n.size != size) Stop();
    if (n.open == 0) {
        // A copy is charged at its full expanded size, so sharing cannot stretch a small stream
        // past the budget: a 1,000-byte value named three times costs 3,000.
        SpendTo(current_, n.total);
        shape->copy(dest, n.dest);
        return;
    }
    // The object is still being filled, so copying now would miss later parts; Complete does it
    // instead.
    n.extra = extras_.Add({dest, current_, n.extra}) + 1;
    ++nodes_[current_].open;
}

void OnePass::Complete(uint32_t node) {
    for (uint32_t x = nodes_[node].extra; x != 0; x = extras_[x - 1].next) {
        const Extra extra = extras_[x - 1];
        SpendTo(extra.parent, nodes_[node].total);
        nodes_[node].shape->copy(extra.dest, nodes_[node].dest);
        Release(extra.parent);
    }
    uint32_t parent = nodes_[node].parent;
    if (parent != kNone) {
        // Added before the release, since the parent may complete at once and charge its own
        // copies by this total. The budget itself was already charged during reading.
        nodes_[parent].total += nodes_[node].total;
        Release(parent);
    }
}

void OnePass::TopLevel(uint8_t record) {
    if (record == 6) {
        int32_t id = I32();
        DefineString(id, StringBytes());
        return;
    }
    bool isClass = record == 1 || record == 4 || record == 5;
    if (!isClass && record != 7 && record != 17) Stop();
    int32_t id = I32();
    Entry* e = &EntryFor(id);
    if (e->kind != EntryKind::None || e->wait == 0) Stop();  // every object comes after a member names it
    const Waiter first = waiters_[e->wait - 1];
    const Shape* shape = first.shape;
    uint32_t meta = kNone;
    if (isClass) {
        if (shape->kind != Shape::Kind::Record && shape->kind != Shape::Kind::List) Stop();
        meta = ClassMetadata(record, shape);
        e = &EntryFor(id);  // the tables may have grown
    } else if (shape->kind != Shape::Kind::Array) {
        Stop();
    }
    uint32_t node = nodes_.Add({first.dest, shape, 0, first.parent, 1, first.size, 0});
    for (uint32_t w = first.next; w != 0; w = waiters_[w - 1].next) {
        const Waiter& other = waiters_[w - 1];
        if (other.shape != shape || other.size != first.size) Stop();
        nodes_[node].extra = extras_.Add({other.dest, other.parent, nodes_[node].extra}) + 1;
    }
    // Marked before its members are read, so that one naming this same object becomes an extra
    // place, not a new waiter.
    e->kind = EntryKind::Object;
    e->a = node;
    e->b = meta;
    e->wait = 0;
    current_ = node;
    shape->read(*this, record, first.dest, first.size);
    Release(node);
}

}  // namespace RecordCodec
