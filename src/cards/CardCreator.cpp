/*
 * Turns one comma-separated definition row into the printed data of a card. The row is split into
 * text fields first; a table then picks out the single effects, and the either-or pairs, the buy
 * effect, the persistent flag and the cost are read after it. Failures leave through one helper
 * that fills the error text and returns none, so a caller gets a complete card or nothing. No
 * state is kept between rows.
 */
#include "cards/CardCreator.h"

#include <cctype>
#include <charconv>

namespace {
// The whole text must be a number once surrounding blanks are cut: " +3 " gives 3, while "", "3x"
// and a value too large for int give none.
std::optional<int> ParseInt(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    // from_chars does not accept a leading plus, so it is taken off here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops quietly at the first character it cannot use; comparing the end pointer is
    // what rejects "3x".
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}
}  // namespace

// Fields keep their position because empty ones are kept: "A,,B" gives three fields and an empty
// row gives one empty field. There is no quoting, so a comma cannot be part of a field.
std::vector<std::string> CardCreator::SplitRow(std::string_view row) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t comma = row.find(',', start);
        if (comma == std::string_view::npos) {
            fields.emplace_back(row.substr(start));
            break;
        }
        fields.emplace_back(row.substr(start, comma - start));
        start = comma + 1;
    }
    // A row read from a file may carry the line's carriage return.
    if (!fields.empty() && !fields.back().empty() && fields.back().back() == '\r') fields.back().pop_back();
    return fields;
}

std::optional<CardCreator::ParsedCard> CardCreator::Parse(std::string_view row, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<ParsedCard> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    const std::vector<std::string> f = SplitRow(row);
    // The fixed indexes used below, up to 27, rely on this check.
    if (f.size() < static_cast<size_t>(FieldCount))
        return fail("row has " + std::to_string(f.size()) + " fields, needs " + std::to_string(FieldCount));
    // Tests the raw text, so a field holding just a blank counts as set and then fails where a
    // number is needed.
    auto set = [&](int i) { return !f[static_cast<size_t>(i)].empty(); };
    auto number = [&](int i) { return ParseInt(f[static_cast<size_t>(i)]); };

    ParsedCard card;
    card.theme = CardThemeFromName(f[0]);
    card.letter = f[1];
    for (char& c : card.letter) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    // A set numeric field must be a number; 6 and 14 fall back from the coin to the prestige field.
    auto amountOf = [&](int i, int& out) -> bool {
        auto v = number(i);
        if (!v) return false;
        out = *v;
        return true;
    };
    // The coin field wins when both are numbers: coin 2 and prestige 3 give 2, which the caller
    // uses for both sides of the choice.
    auto orGain = [&](int coinField, int prestigeField, int& out) -> bool {
        if (auto v = number(coinField)) {
            out = *v;
            return true;
        }
        return amountOf(prestigeField, out);
    };

    // Field 6 merges fields 4 and 5 into one either-or, and field 14 does the same for combo
    // fields 12 and 13. With field 4 at "2" and field 6 set, the card gets one Coin-or-Prestige
    // effect of 2 and no separate Coin gain.
    const bool coinOrPrestige = set(6);
    const bool comboCoinOrPrestige = set(14);
    struct Plain {
        int field;
        CardEffectEnum effect;
        bool numeric;  // amount read from the field; otherwise fixed
        int fixedAmount;
        bool combo;
        // True when the either-or built after the table takes this field over.
        bool skip;
    };
    // The order of these entries is the order of gainCard.
    const Plain plains[] = {
        {4, CardEffectEnum::Coin, true, 0, false, coinOrPrestige},
        {5, CardEffectEnum::Prestige, true, 0, false, coinOrPrestige},
        {8, CardEffectEnum::Trash, false, 1, false, false},
        {9, CardEffectEnum::Jail, false, 0, false, false},
        {10, CardEffectEnum::Uncover, false, 0, false, false},
        {11, CardEffectEnum::Double, false, 0, false, false},
        {12, CardEffectEnum::Coin, true, 0, true, comboCoinOrPrestige},
        {13, CardEffectEnum::Prestige, true, 0, true, comboCoinOrPrestige},
        {16, CardEffectEnum::Trash, false, 1, true, false},
        {17, CardEffectEnum::Jail, false, 0, true, false},
        {18, CardEffectEnum::Uncover, false, 0, true, false},
        {19, CardEffectEnum::Double, false, 0, true, false},
        {20, CardEffectEnum::SacMoney, true, 0, false, false},
        {21, CardEffectEnum::SacVic, true, 0, false, false},
    };
    for (const Plain& p : plains) {
        if (!set(p.field) || p.skip) continue;
        int amount = p.fixedAmount;
        if (p.numeric && !amountOf(p.field, amount))
            return fail("field " + std::to_string(p.field) + " is not a number: \"" + f[static_cast<size_t>(p.field)] +
                        "\"");
        card.gainCard.emplace_back(p.effect, amount, p.combo);
    }

    if (coinOrPrestige) {
        int g = 0;
        if (!orGain(4, 5, g)) return fail("field 6 is set but neither field 4 nor field 5 is a number");
        card.rCardEffect.emplace_back(CardEffectEnum::Coin, CardEffectEnum::Prestige, g, g, false);
    }
    if (set(7)) card.rCardEffect.emplace_back(CardEffectEnum::Ink, CardEffectEnum::Remover, 1, 1, false);
    if (comboCoinOrPrestige) {
        int g = 0;
        if (!orGain(12, 13, g)) return fail("field 14 is set but neither field 12 nor field 13 is a number");
        card.rCardEffect.emplace_back(CardEffectEnum::Coin, CardEffectEnum::Prestige, g, g, true);
    }
    if (set(15)) card.rCardEffect.emplace_back(CardEffectEnum::Ink, CardEffectEnum::Remover, 1, 1, true);

    if (set(22)) {
        int amount = 0;
        if (!amountOf(22, amount)) return fail("field 22 is not a number: \"" + f[22] + "\"");
        card.buyEffects.emplace_back(CardEffectEnum::Prestige, amount, false);
    }
    // Whatever text is present sets the flag, even "0".
    card.persistant = set(23);
    // The cost has no default: a free card must spell out "0", or the row is rejected.
    auto cost = number(27);
    if (!cost) return fail("field 27 (cost) is not a number: \"" + f[27] + "\"");
    card.cost = *cost;
    return card;
}
