// Peak memory of the decoder on hostile streams. Every allocation of this test program goes through
// the counting operator new below, so a test sees the most bytes live at once while a stream is
// decoded, and can make allocations fail past a limit as a small device would.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "persistence/RecordCodec.h"
#include "persistence/SaveGame.h"
#include "persistence/nrbf/Reader.h"
#include "persistence/nrbf/Writer.h"
#include "SampleGames.h"
#include "HostileStreams.h"

namespace {
std::atomic<size_t> live{0}, peak{0};
std::atomic<size_t> limit{SIZE_MAX};  // allocations past this many live bytes fail

void* Allocate(size_t n) {
    size_t now = live.fetch_add(n) + n;
    if (now > limit.load()) {
        live.fetch_sub(n);
        return nullptr;
    }
    size_t p = peak.load();
    while (now > p && !peak.compare_exchange_weak(p, now)) {
    }
    // The size sits in front of the block so that delete can count it back.
    auto* block = static_cast<size_t*>(std::malloc(n + 16));
    if (!block) {
        live.fetch_sub(n);
        return nullptr;
    }
    *block = n;
    return reinterpret_cast<char*>(block) + 16;
}
void Release(void* p) {
    if (!p) return;
    auto* block = reinterpret_cast<size_t*>(static_cast<char*>(p) - 16);
    live.fetch_sub(*block);
    std::free(block);
}
}  // namespace

void* operator new(size_t n) {
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }

namespace {

using namespace vm::nrbf;

// The most bytes live at once while `f` runs, above what was live before it; allocations past
// `cap` bytes fail meanwhile (so that a fault shows as a refusal, not as a machine out of memory).
template <class F>
size_t PeakOf(F&& f, size_t cap = size_t{512} << 20) {
    size_t before = live.load();
    peak = before;
    limit = before + cap;
    f();
    limit = SIZE_MAX;
    return peak.load() - before;
}

// What any stream may cost to decode: a small multiple of its size.
size_t Linear(size_t size) { return 64 * size + (size_t{2} << 20); }

TEST(DecoderMemory, NestedContainersStayLinearInTheInput) {
    for (size_t size : {size_t{16} << 10, size_t{67} << 10, size_t{256} << 10}) {
        for (const auto& bytes : {Hostile::NestedArrays(size), Hostile::NestedClasses(size, 1000)}) {
            Graph g;
            std::string error;
            bool ok = true;
            size_t used = PeakOf([&] { ok = Reader::Read(bytes, g, error); });
            EXPECT_FALSE(ok);
            EXPECT_EQ(error.find("out of memory"), std::string::npos) << error;
            EXPECT_LE(used, Linear(bytes.size())) << bytes.size() << " bytes: " << error;
            std::string why;
            used = PeakOf([&] { EXPECT_FALSE(SaveGame::Load(bytes, &why)); });
            EXPECT_LE(used, Linear(bytes.size())) << bytes.size() << " bytes: " << why;
        }
    }
}

TEST(DecoderMemory, ASharedStringCannotMultiplyTheRecord) {
    // 50,000 references to a 50,000-character line: 300 KB of stream, 2.5 GB if each were copied.
    auto bytes = Hostile::SharedLogLine(50000, 50000);
    ASSERT_LT(bytes.size(), 400000u);
    std::string error;
    size_t used = PeakOf([&] { EXPECT_FALSE(SaveGame::Load(bytes, &error)); });
    EXPECT_NE(error.find("expands"), std::string::npos) << error;
    EXPECT_LE(used, Linear(bytes.size()));
    // A little sharing, as .NET writes repeated card names, still reads.
    auto modest = Hostile::SharedLogLine(40, 1000);
    auto g = SaveGame::Load(modest, &error);
    ASSERT_TRUE(g) << error;
    EXPECT_EQ(g->logs->size(), 1000u);
    EXPECT_EQ(g->logs->back(), std::string(40, 'x'));
}

TEST(DecoderMemory, RunningOutOfMemoryIsARefusalWithAMessage) {
    auto bytes = SaveGame::ToBytes(LateGame());
    ASSERT_TRUE(SaveGame::Load(bytes));
    // Each cap lets the decoder get a little further before an allocation fails.
    for (size_t cap : {size_t{1} << 10, size_t{8} << 10, size_t{32} << 10, size_t{64} << 10}) {
        std::string error;
        bool ok = true;
        PeakOf([&] { ok = SaveGame::Load(bytes, &error).has_value(); }, cap);
        if (!ok) {
            EXPECT_NE(error.find("out of memory"), std::string::npos) << cap << ": " << error;
        }
    }
    EXPECT_TRUE(SaveGame::Load(bytes));  // and the decoder works again afterwards
}

}  // namespace
