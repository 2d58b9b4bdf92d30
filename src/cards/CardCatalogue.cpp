/*
 * Turns catalogue text into card templates, one per line, and finds them by ID. LoadText splits a
 * line into ID, abilities, lists and a card row, checks them all, and stores the template only if
 * everything passes. The catalogue owns the templates, while the lists and the ID index hold plain
 * pointers to them. Main loads the asset on first use and hands out the same catalogue from then
 * on.
 */
#include "cards/CardCatalogue.h"

#include <cctype>
#include <charconv>
#include <set>

#include "cards/CardCreator.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace {
// The casts matter: isspace is undefined for negative char values, which bytes above 127 can be.
std::string Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

// Parts are trimmed and empty ones dropped, so "a;;b" gives two parts and an empty column gives
// none.
std::vector<std::string> SplitOn(std::string_view s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        std::string part = Trim(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (!part.empty()) out.push_back(std::move(part));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return out;
}

// "[buy:]Effect[:amount][:combo]"
bool ParseAbility(const std::string& token, CardTemplate& t, std::string& why) {
    // For example "buy:X:2:combo" adds effect X with amount 2 and the combo flag to buyEffects,
    // while a bare "X" goes to gainEffects with amount 1 and no combo.
    std::vector<std::string> parts = SplitOn(token, ':');
    bool buy = false;
    if (!parts.empty() && parts.front() == "buy") {
        buy = true;
        parts.erase(parts.begin());
    }
    if (parts.empty()) {
        why = "empty ability";
        return false;
    }
    auto effect = CardEffectFromName(parts[0]);
    if (!effect) {
        why = "unknown effect \"" + parts[0] + "\"";
        return false;
    }
    int amount = 1;
    bool combo = false;
    for (size_t i = 1; i < parts.size(); ++i) {
        if (parts[i] == "combo") {
            combo = true;
            continue;
        }
        auto [p, ec] = std::from_chars(parts[i].data(), parts[i].data() + parts[i].size(), amount);
        // The number must fill the whole part. "3x" parses as 3 but stops at the x, so it is
        // refused.
        if (ec != std::errc() || p != parts[i].data() + parts[i].size()) {
            why = "bad amount \"" + parts[i] + "\" in \"" + token + "\"";
            return false;
        }
    }
    (buy ? t.buyEffects : t.gainEffects).emplace_back(*effect, amount, combo);
    return true;
}
}  // namespace

// A bad line is reported and skipped while the others still load, so false means at least one line
// was refused, not that the catalogue is empty.
bool CardCatalogue::LoadText(std::string_view text, std::vector<std::string>* errors) {
    bool ok = true;
    auto report = [&](int lineNo, const std::string& why) {
        std::string msg = "Card catalogue line " + std::to_string(lineNo) + ": " + why;
        vm::Log::Error(msg);
        if (errors) errors->push_back(msg);
        ok = false;
    };
    std::set<std::string> ids;
    for (const CardTemplate* t : allCards) ids.insert(t->ID);
    for (const CardTemplate* t : basicDeckCards) ids.insert(t->ID);
    for (const CardTemplate* t : startingCards) ids.insert(t->ID);

    int lineNo = 0;
    size_t start = 0;
    // The bound includes text.size() so that find and substr may start at the very end. The last
    // line, with or without a newline, moves start past the size and ends the loop.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        start = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        // Counted before blank and comment lines are skipped, so messages give the line's real
        // place in the text.
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (Trim(line).empty() || Trim(line).front() == '#') continue;

        std::vector<std::string> cols = CardCreator::SplitRow(line);
        if (cols.size() < 3 + static_cast<size_t>(CardCreator::FieldCount)) {
            report(lineNo, "needs ID, lists, abilities and a 28-field row");
            continue;
        }
        std::string id = Trim(cols[0]);
        if (id.empty()) {
            report(lineNo, "empty ID");
            continue;
        }
        if (ids.count(id)) {
            report(lineNo, "duplicate ID " + id);
            continue;
        }
        // The card row begins at the fourth column and is joined again with commas, because the
        // row parser takes a single string.
        std::string row;
        for (size_t i = 3; i < cols.size(); ++i) {
            if (i > 3) row += ',';
            row += cols[i];
        }
        std::string why;
        auto parsed = CardCreator::Parse(row, &why);
        if (!parsed) {
            report(lineNo, id + ": " + why);
            continue;
        }
        if (parsed->letter.size() != 1 || parsed->letter[0] < 'A' || parsed->letter[0] > 'Z') {
            report(lineNo, id + ": letter must be one of A-Z, not \"" + parsed->letter + "\"");
            continue;
        }
        // Built aside until every check has passed, so a refused line leaves nothing behind and
        // its ID stays free for a later line.
        auto t = std::make_unique<CardTemplate>();
        t->ID = id;
        t->letter = parsed->letter;
        t->theme = parsed->theme;
        t->cost = parsed->cost;
        t->persistentCard = parsed->persistant;
        t->orEffects = std::move(parsed->rCardEffect);
        t->gainEffects = std::move(parsed->gainCard);
        t->buyEffects = std::move(parsed->buyEffects);
        bool abilitiesOk = true;
        // Abilities are appended after the effects the row itself gave. The first bad one ends the
        // loop, whereas unknown list names are all reported.
        for (const std::string& token : SplitOn(cols[2], ';')) {
            if (!ParseAbility(token, *t, why)) {
                report(lineNo, id + ": " + why);
                abilitiesOk = false;
                break;
            }
        }
        if (!abilitiesOk) continue;
        std::vector<std::string> lists = SplitOn(cols[1], '|');
        if (lists.empty()) {
            report(lineNo, id + ": belongs to no list");
            continue;
        }
        bool listsOk = true;
        for (const std::string& l : lists)
            if (l != "supply" && l != "starting" && l != "basic" && l != "seat") {
                report(lineNo, id + ": unknown list \"" + l + "\"");
                listsOk = false;
            }
        if (!listsOk) continue;
        // Taken before ownership moves into templates_. The template itself stays where it is when
        // that vector grows, so the pointer remains valid.
        const CardTemplate* raw = t.get();
        templates_.push_back(std::move(t));
        ids.insert(id);
        // One template may sit in several lists: "supply|seat" puts the same pointer in both.
        for (const std::string& l : lists) {
            if (l == "supply") allCards.push_back(raw);
            if (l == "starting") startingCards.push_back(raw);
            if (l == "basic") basicDeckCards.push_back(raw);
            if (l == "seat") seatBasicCards.push_back(raw);
        }
    }
    IndexLists();
    return ok;
}

// Rebuilt from the lists after each load. Seat cards are found by ID only if they also belong to
// one of the three lists here.
void CardCatalogue::IndexLists() {
    byId_.clear();
    // The keys are the templates' own IDs, which stay put as long as the catalogue does.
    for (const auto* list : {&allCards, &startingCards, &basicDeckCards})
        for (const CardTemplate* t : *list) byId_.emplace(t->ID, t);  // the first list holding it wins
}

bool CardCatalogue::LoadAsset() {
    auto text = vm::Files::ReadAssetText("cards/catalogue.csv");
    if (!text) {
        vm::Log::Error("Card catalogue missing: cards/catalogue.csv");
        return false;
    }
    return LoadText(*text);
}

const CardCatalogue& CardCatalogue::Main() {
    // Initialised once, even with several threads calling. The load result is not kept, so a
    // missing asset leaves an empty catalogue in which each lookup gives null.
    static const CardCatalogue catalogue = [] {
        CardCatalogue c;
        c.LoadAsset();
        return c;
    }();
    return catalogue;
}

const CardTemplate* CardCatalogue::Find(std::string_view id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

// For IDs expected to exist: a miss is logged and still returns null, so callers must check. Find
// does the same lookup silently.
const CardTemplate* CardCatalogue::GetCardPre(std::string_view id) const {
    const CardTemplate* t = Find(id);
    if (!t) vm::Log::Error("Cant find Card " + std::string(id));
    return t;
}
