#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "persistence/nrbf/Reader.h"
#include "persistence/nrbf/Writer.h"
#include "StreamBytes.h"

namespace {

using namespace vm::nrbf;

std::vector<uint8_t> Fixture(const char* name) {
    std::ifstream in(std::string(VM_FIXTURES_DIR) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const Object& Target(const Graph& g, const Value& v) {
    EXPECT_TRUE(v.IsRef());
    return g.objects[v.Object()];
}

// One stream with every record kind a conforming writer may use for an object graph: forward
// references, a shared string, a reference cycle, untyped and system classes, metadata reuse,
// boxed primitives, null runs and all four array records.
Stream EveryRecordKind() {
    Stream s;
    s.Header(1).Library(2, "Lib, Version=9.9.9.9");
    // Root: a Int32, name String, box Object, kids Class "Child[]", strs String[], nums Int32[],
    // sys SystemClass, self Class Root, again String.
    s.U8(5).I32(1).Str("Root").I32(9);
    for (auto n : {"a", "name", "box", "kids", "strs", "nums", "sys", "self", "again"}) s.Str(n);
    s.U8(0).U8(1).U8(2).U8(4).U8(6).U8(7).U8(3).U8(4).U8(1);
    s.U8(8).Str("Child[]").I32(2).U8(8).Str("Sys").Str("Root").I32(2);
    s.I32(2);                                   // library id
    s.I32(-5);                                  // a
    s.U8(6).I32(10).Str("shared");              // name, inline string
    s.U8(8).U8(6).b.insert(s.b.end(), {0, 0, 0, 0, 0, 0, 0xF0, 0x3F});  // box: Double 1.0
    s.U8(9).I32(20);                            // kids: forward reference
    s.U8(9).I32(21);                            // strs
    s.U8(9).I32(22);                            // nums
    s.U8(9).I32(23);                            // sys
    s.U8(9).I32(1);                             // self: cycle back to the root
    s.U8(9).I32(10);                            // again: the shared string
    // kids: BinaryArray of class Child, length 5: an untyped class, a null run, metadata reuse.
    s.U8(7).I32(20).U8(0).I32(1).I32(5).U8(4).Str("Child").I32(2);
    s.U8(3).I32(30).Str("Child").I32(1).Str("v").I32(2).U8(8).U8(8).I32(7);  // ClassWithMembers, boxed Int32
    s.U8(13).U8(2);                                                          // ObjectNullMultiple256
    s.U8(1).I32(31).I32(30).U8(8).U8(8).I32(8);                              // ClassWithId
    s.U8(10);                                                                // ObjectNull
    // strs: ArraySingleString of 4 with an ObjectNullMultiple and a shared string.
    s.U8(17).I32(21).I32(4).U8(6).I32(40).Str("x").U8(14).I32(2).U8(9).I32(10);
    // nums: ArraySinglePrimitive Int32.
    s.U8(15).I32(22).I32(2).U8(8).I32(1).I32(-1);
    // sys: SystemClassWithMembersAndTypes holding an ArraySingleObject, and an untyped system class.
    s.U8(4).I32(23).Str("Sys").I32(2).Str("items").Str("plain").U8(5).U8(2);
    s.U8(9).I32(24).U8(9).I32(25);
    s.U8(16).I32(24).I32(2).U8(8).U8(1).U8(1).U8(9).I32(23);
    s.U8(2).I32(25).Str("Untyped").I32(1).Str("w").U8(6).I32(26).Str("y");
    s.End();
    return s;
}

TEST(NrbfReader, ReadsEveryRecordKind) {
    Graph g;
    std::string error;
    Stream s = EveryRecordKind();
    ASSERT_TRUE(Reader::Read(s.b, g, error)) << error;
    const Object& root = g.objects[g.root];
    ASSERT_EQ(root.kind, Object::Kind::Class);
    EXPECT_EQ(g.ClassOf(root).name, "Root");
    EXPECT_EQ(g.libraries[g.ClassOf(root).library], "Lib, Version=9.9.9.9");
    const Value* m = g.ValuesOf(root);
    EXPECT_EQ(m[0].AsInt32(), -5);
    EXPECT_EQ(g.StringOf(Target(g, m[1])), "shared");
    EXPECT_TRUE(m[2].Is(PrimitiveType::Double));
    EXPECT_EQ(m[2].AsDouble(), 1.0);
    EXPECT_EQ(m[7].Object(), g.root);      // the cycle
    EXPECT_EQ(m[8].Object(), m[1].Object());  // the shared string

    const Object& kids = Target(g, m[3]);
    EXPECT_EQ(kids.length, 5);
    ASSERT_EQ(kids.count, 4u);  // the null run is stored once
    const Value* k = g.ValuesOf(kids);
    EXPECT_EQ(g.ValuesOf(Target(g, k[0]))[0].AsInt32(), 7);
    EXPECT_TRUE(k[1].IsNull());
    EXPECT_EQ(k[1].nulls, 2u);
    EXPECT_EQ(Target(g, k[2]).info, Target(g, k[0]).info);  // metadata reused
    EXPECT_EQ(g.ValuesOf(Target(g, k[2]))[0].AsInt32(), 8);
    EXPECT_FALSE(g.ClassOf(Target(g, k[0])).typed);

    const Object& strs = Target(g, m[4]);
    EXPECT_EQ(strs.length, 4);
    EXPECT_EQ(g.ValuesOf(strs)[2].Object(), m[1].Object());
    const Object& nums = Target(g, m[5]);
    EXPECT_EQ(g.ValuesOf(nums)[1].AsInt32(), -1);
    const Object& sys = Target(g, m[6]);
    EXPECT_TRUE(g.ClassOf(sys).system);
    const Object& items = Target(g, g.ValuesOf(sys)[0]);
    EXPECT_TRUE(g.ValuesOf(items)[0].Is(PrimitiveType::Boolean));
    EXPECT_EQ(g.ValuesOf(items)[1].Object(), m[6].Object());  // another cycle
    EXPECT_EQ(g.StringOf(Target(g, g.ValuesOf(Target(g, g.ValuesOf(sys)[1]))[0])), "y");
}

// Writing a graph and reading it back gives the same graph, cycles and sharing included.
TEST(NrbfWriter, RoundTripsEveryRecordKindAndTheReferenceFixture) {
    for (auto bytes : {EveryRecordKind().b, Fixture("full.bin"), Fixture("renamed.bin")}) {
        Graph a, b;
        std::string error;
        ASSERT_TRUE(Reader::Read(bytes, a, error)) << error;
        std::vector<uint8_t> out;
        ASSERT_TRUE(Writer::Write(a, out, error)) << error;
        ASSERT_TRUE(Reader::Read(out, b, error)) << error;
        std::vector<uint8_t> again;
        ASSERT_TRUE(Writer::Write(b, again, error)) << error;
        EXPECT_EQ(out, again);  // the written form is stable
        ASSERT_EQ(a.objects.size(), b.objects.size());
        EXPECT_EQ(a.text.size(), b.text.size());
    }
}

TEST(NrbfReader, RefusesEveryTruncationAndTrailingData) {
    for (auto bytes : {EveryRecordKind().b, Fixture("full.bin")}) {
        Graph g;
        std::string error;
        for (size_t n = 0; n < bytes.size(); ++n)
            EXPECT_FALSE(Reader::Read(std::span(bytes.data(), n), g, error)) << "prefix " << n;
        bytes.push_back(0);
        EXPECT_FALSE(Reader::Read(bytes, g, error));
        EXPECT_NE(error.find("trailing"), std::string::npos) << error;
    }
}

// A small valid stream with one root class "C" of the given members, and the given tail.
Stream OneClass(std::initializer_list<std::pair<const char*, uint8_t>> members, std::vector<uint8_t> extra,
                std::vector<uint8_t> values) {
    Stream s;
    s.Header(1).Library(2, "L");
    s.U8(5).I32(1).Str("C").I32(static_cast<int32_t>(members.size()));
    for (auto& m : members) s.Str(m.first);
    for (auto& m : members) s.U8(m.second);
    s.b.insert(s.b.end(), extra.begin(), extra.end());
    s.I32(2);
    s.b.insert(s.b.end(), values.begin(), values.end());
    return s;
}

TEST(NrbfReader, RefusesMalformedStreamsWithAReason) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    auto i32 = [](int32_t v) {
        std::vector<uint8_t> b;
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return b;
    };
    auto cat = [](std::initializer_list<std::vector<uint8_t>> parts) {
        std::vector<uint8_t> out;
        for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    std::vector<Case> cases = {
        {"empty", {}, "empty"},
        {"no header", Stream().U8(11).b, "header"},
        {"bad version", Stream().U8(0).I32(1).I32(-1).I32(2).I32(0).U8(11).b, "version"},
        {"undefined root", Stream().Header(5).End().b, "root"},
        {"method call", Stream().Header().U8(21).End().b, "unexpected"},
        {"undefined reference", OneClass({{"s", 1}}, {}, cat({{9}, i32(7), {11}})).b, "undefined object id 7"},
        {"reference to id 0", OneClass({{"s", 1}}, {}, cat({{9}, i32(0), {11}})).b, "id 0"},
        {"duplicate id", OneClass({{"s", 1}}, {}, cat({{6}, i32(1), {1, 'x'}, {11}})).b, "duplicate object id 1"},
        {"string member holds a class",
         OneClass({{"s", 1}}, {}, cat({{9}, i32(3), {1}, i32(3), i32(1), {10}, {11}})).b, "does not fit"},
        {"string array member holds a string",
         OneClass({{"s", 6}}, {}, cat({{9}, i32(3), {6}, i32(3), {1, 'x'}, {11}})).b, "does not fit"},
        {"boxed primitive in a string member", OneClass({{"s", 1}}, {}, cat({{8, 8}, i32(1), {11}})).b, "boxed primitive"},
        {"null run in a member", OneClass({{"s", 1}}, {}, cat({{13, 2}, {11}})).b, "null run"},
        {"Boolean 2", OneClass({{"b", 0}}, {1}, {2, 11}).b, "Boolean"},
        {"invalid primitive type", OneClass({{"b", 0}}, {17}, {0, 11}).b, "primitive type"},
        {"invalid UTF-8", OneClass({{"s", 1}}, {}, cat({{6}, i32(3), {2, 0xC3, 0x28}, {11}})).b, "UTF-8"},
        {"undefined library", Stream().Header().U8(5).I32(1).Str("C").I32(0).I32(9).End().b, "library"},
        {"metadata never defined", Stream().Header().U8(1).I32(1).I32(4).End().b, "metadata"},
        {"null run longer than the array", Stream().Header().U8(17).I32(1).I32(2).U8(13).U8(3).End().b, "null run"},
        {"negative array length", Stream().Header().U8(17).I32(1).I32(-1).End().b, "negative"},
        {"huge primitive array", Stream().Header().U8(15).I32(1).I32(0x7FFFFFFF).U8(8).End().b, "exceeds"},
        {"huge object array", Stream().Header().U8(16).I32(1).I32(0x7FFFFFFF).U8(10).End().b, "MessageEnd in an array"},
        {"huge member count", Stream().Header().U8(5).I32(1).Str("C").I32(0x7FFFFFFF).End().b, "exceeds"},
        {"rank 2 array", Stream().Header().U8(7).I32(1).U8(2).I32(2).I32(1).I32(1).U8(1).End().b, "rank"},
        {"duplicate member", OneClass({{"a", 0}, {"a", 0}}, {8, 8}, cat({i32(1), i32(2), {11}})).b, "twice"},
        {"string length beyond the stream", Stream().Header().U8(6).I32(1).U8(0x7F).End().b, "truncated"},
        {"overlong string length", Stream().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x7F).End().b, "length"},
    };
    for (const auto& c : cases) {
        Graph g;
        std::string error;
        EXPECT_FALSE(Reader::Read(c.bytes, g, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

// A chain of nested records far deeper than any stack could recurse.
TEST(NrbfReader, DeepNestingNeitherRecursesNorFails) {
    const int depth = 300000;
    Stream s;
    s.Header(1).Library(2, "L");
    s.U8(5).I32(1).Str("N").I32(1).Str("next").U8(4).Str("N").I32(2).I32(2);
    for (int i = 2; i <= depth; ++i) s.U8(1).I32(i + 10).I32(1);
    s.U8(10);
    s.End();
    Graph g;
    std::string error;
    ASSERT_TRUE(Reader::Read(s.b, g, error)) << error;
    EXPECT_EQ(g.objects.size(), static_cast<size_t>(depth));
    std::vector<uint8_t> out;
    ASSERT_TRUE(Writer::Write(g, out, error)) << error;
    Graph again;
    ASSERT_TRUE(Reader::Read(out, again, error)) << error;
    EXPECT_EQ(again.objects.size(), static_cast<size_t>(depth));
}

TEST(NrbfWriter, RefusesValuesThatDoNotFitTheirTypes) {
    Graph g;
    ClassInfo c;
    c.name = "C";
    c.library = g.AddLibrary("L");
    c.memberNames = {"n", "s"};
    c.memberTypes = {TypeInfo{BinaryType::Primitive, PrimitiveType::Int32, {}, 0}, TypeInfo{BinaryType::String, {}, {}, 0}};
    uint32_t cls = g.AddClass(c);
    uint32_t root = g.AddInstance(cls);
    g.root = root;
    std::vector<uint8_t> out;
    std::string error;
    g.MutableValues(root)[0] = Value::Int32(1);
    g.MutableValues(root)[1] = Value::Ref(root);  // a class where a string is declared
    EXPECT_FALSE(Writer::Write(g, out, error));
    g.MutableValues(root)[1] = Value::Ref(g.AddString("ok"));
    g.MutableValues(root)[0] = Value::Boolean(true);  // a Boolean in an Int32 member
    EXPECT_FALSE(Writer::Write(g, out, error));
    EXPECT_TRUE(out.empty());
    g.MutableValues(root)[0] = Value::Int32(1);
    EXPECT_TRUE(Writer::Write(g, out, error)) << error;
}

}  // namespace

// Object ids need not be dense: an id past the dense table's reach is still found, however the
// table grew before it was defined.
TEST(NrbfReader, SparseObjectIdsAreFound) {
    Stream s;
    s.Header(1);
    s.U8(17).I32(1).I32(4);                 // ArraySingleString of 4
    s.U8(6).I32(60).Str("a");
    s.U8(6).I32(61).Str("b");               // grows the dense table past the stream's size
    s.U8(6).I32(110).Str("c");              // beyond the dense reach
    s.U8(9).I32(110);                       // and referenced again
    s.End();
    Graph g;
    std::string error;
    ASSERT_TRUE(Reader::Read(s.b, g, error)) << error;
    const Value* v = g.ValuesOf(g.objects[g.root]);
    EXPECT_EQ(g.StringOf(Target(g, v[2])), "c");
    EXPECT_EQ(v[3].Object(), v[2].Object());
}
