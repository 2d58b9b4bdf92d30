/*
 * Flattens a record into text lines by asking its type's static Fields function to visit the
 * members and choosing a Value overload by member type. Lists and nested records go back into
 * Value or Record with a longer path, so recursion ends at scalars, strings and nulls. The lines
 * collect in one string, in the order Fields visits the members.
 */
#include "RecordListing.h"

#include <cstdio>
#include <cstring>
#include <type_traits>

#include "persistence/RecordCodec.h"

namespace {

class Lister {
public:
    std::string out;

    template <class R>
    void Record(const std::string& path, const R& r) {
        R::Fields(r, [&](const char* name, const auto& m, auto...) { Value(path + "." + name, m); });
    }

private:
    static std::string Quote(const std::string& s) {
        std::string q = "\"";
        // The bytes are taken as unsigned because a signed char would make UTF-8 bytes above 0x7F
        // negative, and they would then be escaped as control characters.
        for (unsigned char c : s) {
            if (c == '"' || c == '\\') q += '\\';
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                q += buf;
            } else {
                q += static_cast<char>(c);
            }
        }
        return q + "\"";
    }
    void Line(const std::string& path, const std::string& v) { out += path + "=" + v + "\n"; }

    void Value(const std::string& path, int v) { Line(path, std::to_string(v)); }
    void Value(const std::string& path, bool v) { Line(path, v ? "true" : "false"); }
    // The bit pattern is printed rather than a decimal, so no rounding can hide a difference: 1.0f
    // gives f3f800000.
    void Value(const std::string& path, float v) {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        char buf[16];
        std::snprintf(buf, sizeof buf, "f%08x", u);
        Line(path, buf);
    }
    void Value(const std::string& path, const std::string& s) { Line(path, Quote(s)); }
    template <class E>
        requires std::is_enum_v<E>
    void Value(const std::string& path, E e) {
        Line(path, std::to_string(static_cast<int>(e)));
    }
    template <class T>
    void Value(const std::string& path, const std::optional<T>& v) {
        // The bare word null differs from an empty string, printed as two quotes, and from an
        // empty list, which has a count line.
        if (!v) Line(path, "null");
        else Value(path, *v);
    }
    template <class T>
    void Value(const std::string& path, const std::vector<T>& v) {
        Line(path + ".count", std::to_string(v.size()));
        for (size_t i = 0; i < v.size(); ++i) Value(path + "[" + std::to_string(i) + "]", v[i]);
    }
    template <class R>
        requires RecordCodec::Record<R>
    void Value(const std::string& path, const R& r) {
        Record(path, r);
    }
};

template <class R>
std::string ListingOf(const char* root, const R& r) {
    Lister l;
    l.Record(root, r);
    return l.out;
}

}  // namespace

std::string Listing(const SaveGame& g) { return ListingOf("SaveGame", g); }
std::string Listing(const SaveLobby& s) { return ListingOf("SaveLobby", s); }
std::string Listing(const SoundSave& s) { return ListingOf("SoundMaster+SoundSave", s); }
std::string Listing(const LoginJson& l) { return ListingOf("LoginMaster+LoginJson", l); }
