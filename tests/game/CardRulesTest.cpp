/*
 * Checks how a card is read from a row of text and how it behaves once made. The first half joins
 * fields into a row, runs it through CardCreator::Parse and compares a one-line description of the
 * result, or expects a refusal with a reason. The second half takes cards from a CardPool over the
 * main catalogue and drives their wild, lock, ink and reuse operations, with the engine reset
 * around each of those tests. Reuse is judged by comparing text digests of a card and its whole
 * node tree, so a leftover value shows up as a differing string.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cards/BaseCard.h"
#include "cards/CardCatalogue.h"
#include "cards/CardCreator.h"
#include "cards/CardPool.h"
#include "cards/BasicCardImage.h"
#include "cards/CardAnimation.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "platform/PartName.h"

namespace {
// A 28-field row with the given fields set.
std::string Row(std::initializer_list<std::pair<int, const char*>> set, int fields = 28) {
    std::vector<std::string> f(static_cast<size_t>(fields));
    // The cost sits in field 27 and defaults to 3, so a case names it only to change it. With 27
    // fields the last index is 26, and the default goes into field 0 instead of past the end of
    // the vector.
    f[27 < fields ? 27 : 0] = "3";
    // Applied after the default, so that a case can blank the cost with {27, ""}.
    for (auto [i, v] : set) f[static_cast<size_t>(i)] = v;
    std::string r;
    // Unset fields stay as empty text between commas, which keeps each value at its own index.
    // Values are not quoted, so one containing a comma would shift the fields after it.
    for (size_t i = 0; i < f.size(); ++i) r += (i ? "," : "") + f[i];
    return r;
}

// Effects are printed in the order the parsed vectors hold them, so an expected string pins down
// their order as well as their amounts.
std::string Describe(const CardCreator::ParsedCard& c) {
    std::string s = std::string(CardThemeName(c.theme)) + " " + c.letter + " cost " + std::to_string(c.cost);
    for (const auto& g : c.gainCard)
        s += std::string(" ") + (g.themeComboEffect ? "combo-" : "") + CardEffectName(g.effect) + ":" +
             std::to_string(g.amount);
    for (const auto& o : c.rCardEffect)
        s += std::string(" ") + (o.themeComboEffect ? "combo-" : "") + CardEffectName(o.effect) + "/" +
             CardEffectName(o.otherEnum) + ":" + std::to_string(o.firstGain) + "/" + std::to_string(o.secondGain);
    for (const auto& b : c.buyEffects) s += std::string(" buy-") + CardEffectName(b.effect) + ":" + std::to_string(b.amount);
    if (c.persistant) s += " timeless";
    return s;
}
}  // namespace

// The name becomes part of the generated test's name, so it must be unique in the list and made of
// letters and digits.
struct RowCase {
    const char* name;
    std::string row;
    const char* expected;  // nullptr: rejected
};

class DefinitionRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(DefinitionRow, Parses) {
    const RowCase& c = GetParam();
    std::string why;
    auto parsed = CardCreator::Parse(c.row, &why);
    if (!c.expected) {
        // The streamed text is evaluated only when the expectation fails, so an empty result is
        // not dereferenced here.
        EXPECT_FALSE(parsed) << Describe(*parsed);
        EXPECT_FALSE(why.empty());
        return;
    }
    ASSERT_TRUE(parsed) << why;
    EXPECT_EQ(Describe(*parsed), c.expected);
}

// In the "or" cases a filled field 6 or 14 marks a choice between coins and prestige, and one
// readable number serves both sides: field 5 holding 3 gives 3/3. In OrEffectsInFieldOrder field
// 12 holds "x", so the 2 comes from field 13. A choice with no readable number rejects the row. An
// unknown genre name does not: "adventure" in lower case becomes Basic. PlainEffectsInFieldOrder
// lists field 21 before 20, yet the output follows field order.
INSTANTIATE_TEST_SUITE_P(
    Rows, DefinitionRow,
    ::testing::Values(
        RowCase{"CoinOrPrestigeFromCoins", Row({{0, "Romance"}, {1, "e"}, {4, "2"}, {6, "x"}}),
                "Romance E cost 3 Coin/Prestige:2/2"},
        RowCase{"CoinOrPrestigeFromPrestige", Row({{0, "Romance"}, {1, "E"}, {5, "3"}, {6, "1"}}),
                "Romance E cost 3 Coin/Prestige:3/3"},
        RowCase{"GenreNameIsExact", Row({{0, "adventure"}, {1, "A"}}), "Basic A cost 3"},
        RowCase{"PlainEffectsInFieldOrder",
                Row({{0, "Horror"}, {1, "Z"}, {21, "4"}, {20, "2"}, {4, "1"}, {5, "2"}, {8, "1"}, {9, "1"}, {10, "1"},
                     {11, "1"}, {12, "3"}, {13, "4"}, {16, "1"}, {17, "1"}, {18, "1"}, {19, "1"}}),
                "Horror Z cost 3 Coin:1 Prestige:2 Trash:1 Jail:0 Uncover:0 Double:0 combo-Coin:3 combo-Prestige:4 "
                "combo-Trash:1 combo-Jail:0 combo-Uncover:0 combo-Double:0 SacMoney:2 SacVic:4"},
        RowCase{"OrEffectsInFieldOrder", Row({{1, "m"}, {15, "1"}, {14, "1"}, {12, "x"}, {13, "2"}, {7, "1"}}),
                "Basic M cost 3 Ink/Remover:1/1 combo-Coin/Prestige:2/2 combo-Ink/Remover:1/1"},
        RowCase{"BuyPrestigeAndTimeless", Row({{0, "Mystery"}, {1, "Q"}, {22, "2"}, {23, "yes"}}),
                "Mystery Q cost 3 buy-Prestige:2 timeless"},
        RowCase{"UnreadFieldsIgnoredAndExtraFieldsAllowed",
                Row({{0, "Adventure"}, {1, "K"}, {2, "junk"}, {3, "x"}, {24, "y"}, {25, "z"}, {26, "w"}}, 30),
                "Adventure K cost 3"},
        RowCase{"TooFewFields", Row({{1, "A"}}, 27), nullptr},
        RowCase{"CoinNotANumber", Row({{1, "A"}, {4, "two"}}), nullptr},
        RowCase{"SacrificeNotANumber", Row({{1, "A"}, {21, "1.5"}}), nullptr},
        RowCase{"CostMissing", Row({{1, "A"}, {27, ""}}), nullptr},
        RowCase{"OrWithoutAnyNumber", Row({{1, "A"}, {6, "1"}, {4, "a"}, {5, "b"}}), nullptr},
        RowCase{"ComboOrWithoutAnyNumber", Row({{1, "A"}, {14, "1"}}), nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

class CardRulesTest : public ::testing::Test {
protected:
    void SetUp() override { vm::Engine::Get().Reset(); }
    void TearDown() override { vm::Engine::Get().Reset(); }
    // The id must be in the catalogue, because the lookup result is dereferenced at once.
    BaseCard* Card(const char* id) { return pool.CreateCard(*CardCatalogue::Main().Find(id)); }
    vm::Node root;
    // Takes the address of root, so root has to be declared first; members are destroyed in
    // reverse order, which lets the pool go before its parent node.
    CardPool pool{CardCatalogue::Main(), &root, {0, 0, 0}};
    vm::PartName<CardPool> poolName{&pool};
};

TEST_F(CardRulesTest, WildCardKeepsItsPrintedLetterInTheLog) {
    BaseCard* c = Card("B0");
    EXPECT_TRUE(c->disableWild);  // new cards are locked
    c->DisableWild(false);
    c->SetWildLetter("q");
    // Without an argument SetWild toggles: this call switches wild on and the later one switches
    // it off again.
    c->SetWild();
    EXPECT_TRUE(c->wild);
    EXPECT_EQ(c->WordLetter(), "Q");
    EXPECT_EQ(c->letterText->text, "Q");
    // While the card stands for Q, the marker and the log string both carry the printed A.
    EXPECT_TRUE(c->HasMarker("letter:A"));
    EXPECT_EQ(c->GetCardString(), "(A) Basic ");
    c->SetWild();
    EXPECT_EQ(c->WordLetter(), "A");
    EXPECT_FALSE(c->HasMarker("letter:A"));
}

TEST_F(CardRulesTest, InkingAWildCardTurnsItPlainAndLocksIt) {
    BaseCard* c = Card("Adventure0");
    c->DisableWild(false);
    c->SetWild(true);
    c->InkCard();
    EXPECT_TRUE(c->inked);
    EXPECT_FALSE(c->wild);
    EXPECT_TRUE(c->disableWild);
    EXPECT_FALSE(c->wildButton->interactable);
    EXPECT_TRUE(c->HasMarker("ink"));
    // Removing the ink also lifts the lock that inking set, so the card may be made wild again.
    c->InkRemover();
    EXPECT_FALSE(c->inked);
    EXPECT_FALSE(c->disableWild);
}

TEST_F(CardRulesTest, LockingWithoutChangeKeepsWild) {
    BaseCard* c = Card("Romance35");
    c->DisableWild(false);
    c->SetWild(true);
    // The two lock calls differ on a card that is already wild: this one leaves wild set,
    // DisableWild(true) clears it. This one has to be checked first, while there is still a wild
    // state to keep.
    c->DisableWildChange(true);
    EXPECT_TRUE(c->wild);
    c->DisableWild(true);
    EXPECT_FALSE(c->wild);
}

TEST_F(CardRulesTest, EffectRecordsAreCopiedPerCard) {
    BaseCard* a = Card("B0");
    BaseCard* b = Card("B0");
    // If cards shared their effect records with each other or with the template, this one write
    // would show up in both checks below.
    a->gainEffects[0].effectCountedByScorer = true;
    EXPECT_FALSE(b->gainEffects[0].effectCountedByScorer);
    EXPECT_FALSE(CardCatalogue::Main().Find("B0")->gainEffects[0].effectCountedByScorer);
    EXPECT_EQ(a->parent(), pool.supplyNode);
    pool.DestroyCard(a);
    // A destroyed card is only moved under another node, so the pointer can still be read here.
    EXPECT_EQ(a->parent(), pool.destroyedNode);
    EXPECT_FALSE(a->activeInHierarchy());
}

namespace {
// Everything a card's nodes show or answer with, in tree order.
std::string Digest(const vm::Node& n) {
    std::ostringstream s;
    auto v3 = [&](vm::Vec3 v) { s << v.x << ',' << v.y << ',' << v.z << ' '; };
    s << n.name << ' ';
    v3(n.localPosition);
    v3(n.localScale);
    s << n.rotation << ' ' << n.size.x << 'x' << n.size.y << ' ' << n.pivot.x << ',' << n.pivot.y << ' '
      << int(n.color.r) << ',' << int(n.color.g) << ',' << int(n.color.b) << ',' << int(n.color.a) << ' '
      << n.raycastTarget << n.activeSelf() << n.Interactable();
    if (auto* l = dynamic_cast<const vm::Label*>(&n)) s << " text=" << l->text << ' ' << l->fontSize;
    if (auto* i = dynamic_cast<const vm::Image*>(&n)) s << " picture=" << i->picture << ' ' << i->outline;
    // The brackets keep the nesting visible: the same nodes arranged under different parents give
    // a different text.
    s << " [";
    for (const auto& c : n.children()) s << Digest(*c) << "; ";
    s << "]";
    return s.str();
}

std::string CardDigest(const BaseCard& c) {
    std::ostringstream s;
    // The owner, cardMas and handHolder pointers are reduced to set or not set, and the markers to
    // their number.
    s << c.ID << ' ' << c.letter << ' ' << c.cost << ' ' << c.gainEffects.size() << c.orEffects.size()
      << c.buyEffects.size() << ' ' << c.wild << c.wildLetter << c.disableWild << c.inked << c.persistantActive
      << c.blockDrag << c.faceUp << c.outlined << c.iconMarkers.size() << ' ' << (c.owner != nullptr)
      << (c.cardMas != nullptr) << (c.handHolder != nullptr) << ' ' << Digest(c);
    const CardAnimation& a = *c.cardAnimation;
    // Callbacks cannot be compared with each other, so only whether one is still attached goes
    // into the digest.
    s << ' ' << a.moving << a.scaling << a.imgMoving << a.growing << bool(a.finishCall) << bool(a.finishCallWithSelf)
      << a.spd;
    return s.str();
}
}  // namespace

TEST_F(CardRulesTest, ASweptCardHandedOutAgainIsLikeANewOne) {
    BaseCard* fresh = Card("Mystery71");
    // Taken before the second card is made. The fresh card stays in use throughout, so the pool
    // has no reason to hand it out again.
    const std::string want = CardDigest(*fresh);

    // An offer card's life: shown, outlined, moved and scaled, wild switched on and off, inked.
    BaseCard* used = Card("Adventure0");
    used->ShowFace(true);
    used->localScale = {0.7f, 0.7f, 1};
    used->cardImage->SetOutline(true);
    used->outlined = true;
    used->cardAnimation->MoveTo({300, 200, 0}, [] {}, false);
    used->cardAnimation->MoveTo({5, 5, 0}, [](CardAnimation*) {}, true);
    used->cardAnimation->ScaleTo({2, 2, 1});
    used->DisableWild(false);
    used->SetWildLetter("z");
    used->SetWild(true);
    used->InkCard();
    used->cardAnimation->CancelAnimation();  // its glide to the discard point is over
    used->SetActive(false);
    pool.DestroyForReuse(used);

    BaseCard* again = Card("Mystery71");
    EXPECT_EQ(again, used);  // the nodes were reused
    EXPECT_EQ(again->parent(), pool.supplyNode);
    // The reused card began as Adventure0, so its identity, letter, cost and effects must be
    // replaced, not just its state cleared.
    EXPECT_EQ(CardDigest(*again), want);
    // Three cards were asked for but two were made, since the last request took the returned one.
    EXPECT_EQ(pool.AllMade().size(), 2u);

    // A card with more on it than its own parts is left alone.
    again->AddImage("jailed", {}, 0);
    pool.DestroyForReuse(again);
    EXPECT_NE(Card("B0"), again);
}

TEST(CardEffectTest, ValueCompare) {
    GainCardEffect a(CardEffectEnum::Coin, 2), b(CardEffectEnum::Coin, 2);
    // ValueCompare looks at what an effect is worth, not at its progress during play: the counted
    // flag here and firstChosen below make no difference, while the combo flag or a changed amount
    // does.
    b.effectCountedByScorer = true;
    EXPECT_TRUE(a.ValueCompare(b));
    EXPECT_FALSE(a.ValueCompare(GainCardEffect(CardEffectEnum::Coin, 2, true)));
    ORCardEffect o(CardEffectEnum::Coin, CardEffectEnum::Prestige, 1, 2);
    ORCardEffect p = o;
    p.firstChosen = true;
    EXPECT_TRUE(o.ValueCompare(p));
    p.secondGain = 3;
    EXPECT_FALSE(o.ValueCompare(p));
}
