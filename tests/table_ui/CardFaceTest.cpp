// Card faces: the effect lines a card's data makes, the icon table's lookups, and a face built
// with the game's own pictures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cards/BaseCard.h"
#include "cards/CardFaceText.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "cards/BasicCardImage.h"
#include "table_ui/EffectUIText.h"
#include "table_ui/IconHelp.h"
#include "table_ui/IconMaster.h"
#include "table_ui/IconUI.h"

namespace {
using E = CardEffectEnum;
using K = FaceElement::Kind;

// Owns a bare card for one test and forwards to it, so tests write c->gainEffects and
// SetCardsText(*c). Face elements point into this card's effect vectors, so the card has to
// outlive the face being checked.
struct Card {
    std::unique_ptr<BaseCard> card = std::make_unique<BaseCard>();
    Card(const std::string& letter, CardThemes theme, int cost = 3) {
        card->letter = letter;
        card->theme = theme;
        card->cost = cost;
    }
    BaseCard* operator->() { return card.get(); }
    BaseCard& operator*() { return *card; }
};

// Kind, effect, line and place of every element, for compact comparisons.
struct Row {
    K kind;
    E effect;
    int line, index;
    std::string text;
    bool operator==(const Row&) const = default;
};
// Flattens a face into comparable rows in element order. For texts and genre symbols the effect is
// replaced by Coin, so E::Coin in an expected "&", "Or" or symbol row is only a filler. Amounts,
// positions and back pointers are left out and need checks of their own.
std::vector<Row> Rows(const CardFaceText& f) {
    std::vector<Row> out;
    for (const FaceElement& e : f.elements)
        out.push_back({e.kind, e.kind == K::Text || e.kind == K::GenreSymbol ? E::Coin : e.effect, e.line, e.index, e.text});
    return out;
}
}  // namespace

TEST(CardFaceText, FourPlainEffectsMakeACompactFaceJoiningTheFirstTwoWithAnd) {
    Card c("A", CardThemes::Adventure);
    c->gainEffects = {{E::Coin, 2}, {E::Prestige, 1}, {E::Trash, 1}, {E::Double, 0}};
    CardFaceText f = SetCardsText(*c);
    EXPECT_TRUE(f.compact);
    EXPECT_EQ(f.lines, 3);
    EXPECT_EQ(Rows(f), (std::vector<Row>{{K::Icon, E::Coin, 1, 1, ""},
                                         {K::Text, E::Coin, 1, 2, "&"},
                                         {K::Icon, E::Prestige, 1, 3, ""},
                                         {K::Icon, E::Trash, 2, 1, ""},
                                         {K::Icon, E::Double, 3, 1, ""}}));
    EXPECT_EQ(f.elements[0].amount, 2);
    // The element points at the card's own entry, not at a copy, so changing gainEffects after the
    // layout can leave this pointer dangling.
    EXPECT_EQ(f.elements[0].gain, &c->gainEffects[0]);
    EXPECT_EQ(f.elements[1].gain, nullptr);  // "&" belongs to no effect
}

TEST(CardFaceText, ThreeEffectsTakeALineEach) {
    Card c("B", CardThemes::Basic);
    c->gainEffects = {{E::Coin, 1}, {E::Prestige, 2}};
    // An either-or counts as one effect here: two gains and this one make three, so the face stays
    // out of the compact form.
    c->orEffects = {{E::Ink, E::Remover, 1, 1}};
    CardFaceText f = SetCardsText(*c);
    EXPECT_FALSE(f.compact);
    EXPECT_EQ(Rows(f), (std::vector<Row>{{K::Icon, E::Coin, 1, 1, ""},
                                         {K::Icon, E::Prestige, 2, 1, ""},
                                         {K::Icon, E::Ink, 3, 1, ""},
                                         {K::Text, E::Coin, 3, 2, "Or"},
                                         {K::Icon, E::Remover, 3, 3, ""}}));
    // The word "Or" carries its effect too, unlike "&", so all three pieces of the choice can be
    // found from it.
    for (size_t i = 2; i < 5; ++i) EXPECT_EQ(f.elements[i].orEffect, &c->orEffects[0]);
}

TEST(CardFaceText, GenreCombosStartTheirOwnLineBehindTheGenreSymbolAndAbilitiesAreLarge) {
    Card c("R", CardThemes::Romance);
    c->gainEffects = {{E::Romance, 1, true}, {E::Coin, 1}};
    c->orEffects = {{E::Coin, E::Prestige, 2, 2, true}};
    c->buyEffects = {{E::Prestige, 1}, {E::Prestige, 3}};
    CardFaceText f = SetCardsText(*c);
    EXPECT_EQ(Rows(f), (std::vector<Row>{{K::Icon, E::Coin, 1, 1, ""},
                                         {K::GenreSymbol, E::Coin, 2, 1, ""},
                                         {K::LargeIcon, E::Romance, 2, 2, ""},
                                         {K::GenreSymbol, E::Coin, 3, 1, ""},
                                         {K::Icon, E::Coin, 3, 2, ""},
                                         {K::Text, E::Coin, 3, 3, "Or"},
                                         {K::Icon, E::Prestige, 3, 4, ""}}));
    EXPECT_EQ(f.elements[1].theme, CardThemes::Romance);
    ASSERT_TRUE(f.buySymbol);
    EXPECT_EQ(f.buySymbol->second, 3);  // the last buy effect wins

    // A combo that is the face's first element starts on line 1.
    Card only("H", CardThemes::Horror);
    only->gainEffects = {{E::Jail, 0, true}};
    EXPECT_EQ(Rows(SetCardsText(*only)),
              (std::vector<Row>{{K::GenreSymbol, E::Coin, 1, 1, ""}, {K::Icon, E::Jail, 1, 2, ""}}));
}

TEST(CardFaceText, ElementsSitWhereTheLayoutNumbersPutThem) {
    Card c("M", CardThemes::Mystery);
    c->gainEffects = {{E::Mystery, 1, true}, {E::Coin, 3}};
    FaceLayoutNumbers n;  // 15, 15, 45, 2 on a 120 x 45 area
    CardFaceText f = SetCardsText(*c, n);
    // The order is coin, genre symbol, large icon, which is why the checks below use entries 0 and
    // 2.
    ASSERT_EQ(f.elements.size(), 3u);
    // (120 - 2) / 2 = 59, the shift that moves x from the left edge to the middle of the area. The
    // coin lands at 2 + 15 - 7.5 - 59 = -49.5 and the large icon at 2 + 22.5 + 15 - 59 = -19.5.
    const float half = (120.0f - 2) / 2;
    EXPECT_FLOAT_EQ(f.elements[0].pos.x, 2 + 15 - 7.5f - half);  // coin, line 1 place 1
    EXPECT_FLOAT_EQ(f.elements[0].pos.y, 7.5f + (22.5f - 15) - 2);
    EXPECT_FLOAT_EQ(f.elements[2].pos.x, 2 + 22.5f + 15 - half);  // large icon, line 2 place 2
    EXPECT_FLOAT_EQ(f.elements[2].pos.y, 7.5f + (22.5f - 30) - 2);
    EXPECT_EQ(f.elements[2].size, (vm::Vec2{45, 15}));
    EXPECT_EQ(f.elements[0].size, (vm::Vec2{15, 15}));
}

TEST(IconMaster, LookupsPickTheEntriesOfTheirTables) {
    IconMaster icons;  // the game's own art
    ASSERT_EQ(icons.basicLetters.size(), 26u);
    // The entry is the letter's place in the alphabet counted from 0, whatever its case: "a" gives
    // 0 and "Z" gives 25.
    EXPECT_EQ(icons.GetLetter("a", CardThemes::Horror), icons.horrorLetters[0]);
    EXPECT_EQ(icons.GetLetter("Z", CardThemes::Romance), icons.romanceLetters[25]);
    EXPECT_EQ(icons.GetLetter("b", CardThemes::Basic), icons.basicLetters[1]);
    // An empty name means no picture. Anything but a single letter gives it, so callers need not
    // check the text first.
    for (const char* none : {"", "ab", "?", "1"}) EXPECT_EQ(icons.GetLetter(none, CardThemes::Adventure), "") << none;

    // Amounts count from 1 and table entries from 0, so 3 cents is entry 2 and an amount of 0 has
    // no picture.
    EXPECT_EQ(icons.EffectToIcon(E::Coin, 3), icons.moneySprites[2]);
    EXPECT_EQ(icons.EffectToIcon(E::Prestige, 1), icons.pointSprites[0]);
    EXPECT_EQ(icons.EffectToIcon(E::SacMoney, 2), icons.sacSpriteMoney[1]);
    EXPECT_EQ(icons.EffectToIcon(E::Coin, 0), "");  // no such entry
    EXPECT_EQ(icons.EffectToIcon(E::Ink, 1), icons.inkSprite);
    EXPECT_EQ(icons.EffectToIcon(E::Remover, 1), icons.inkRemover);
    EXPECT_EQ(icons.EffectToIcon(E::Double, 0), icons.doubleSprite);
    EXPECT_EQ(icons.EffectToIcon(E::Jail, 0), icons.jailSprite);
    EXPECT_EQ(icons.EffectToIcon(E::Uncover, 0), icons.uncoverSprite);
    // This effect has a single picture, so the amount of 4 is ignored instead of picking an entry.
    EXPECT_EQ(icons.EffectToIcon(E::SacVic, 4), icons.sacSpriteVic);
    EXPECT_EQ(icons.EffectToIcon(E::Trash, 1), icons.trashSprite);
    // The abilities have an order of their own, starting with Romance, so an index from the theme
    // tables below must not be used here.
    EXPECT_EQ(icons.EffectToIcon(E::Romance, 1), icons.specialIcons[0]);
    EXPECT_EQ(icons.EffectToIcon(E::Adventure, 1), icons.specialIcons[1]);
    EXPECT_EQ(icons.EffectToIcon(E::Mystery, 1), icons.specialIcons[2]);
    EXPECT_EQ(icons.EffectToIcon(E::Horror, 1), icons.specialIcons[3]);

    EXPECT_EQ(icons.GetThemeIcon(CardThemes::Mystery), icons.themeIcons[3]);
    EXPECT_EQ(icons.ThemeToSpine(CardThemes::Adventure), icons.spines[0]);
    EXPECT_EQ(icons.ThemeToSpine(CardThemes::Basic), icons.spines[1]);
    EXPECT_EQ(icons.ThemeToSpine(CardThemes::Romance), icons.spines[4]);
    EXPECT_EQ(icons.GetWildButton(true), icons.wildButtons[1]);
    // The two checked entries fit pairs per genre with Basic left out: Horror as genre 1 with the
    // flag set is 2 * 1 + 1 = 3, and Romance as genre 3 without it is 2 * 3 = 6.
    EXPECT_EQ(icons.GetRibbon(CardThemes::Horror, true), icons.ribbons[3]);
    EXPECT_EQ(icons.GetRibbon(CardThemes::Romance, false), icons.ribbons[6]);
    EXPECT_EQ(icons.GetRibbon(CardThemes::Basic, true), "");
    EXPECT_EQ(icons.GetPersisantBackground(CardThemes::Adventure), icons.persisantBackground[0]);
    // The price tables start at cost 2, so cost 5 is entry 5 - 2 = 3, with or without the buy
    // effect frame. Cost 0 gives no picture.
    EXPECT_EQ(icons.Price(5, false), icons.prices[3]);
    EXPECT_EQ(icons.Price(5, true), icons.pricesWithBuyEffect[3]);
    EXPECT_EQ(icons.Price(0, false), "");

    ASSERT_GE(icons.playerIcons.size(), 15u);
    ASSERT_GE(icons.playerColors.size(), 5u);
    EXPECT_EQ(icons.PlayerIconNumber(icons.PlayerIcon(7)), 7);
    // A picture that is no player icon gives 0 and not an error.
    EXPECT_EQ(icons.PlayerIconNumber(icons.inkSprite), 0);
    EXPECT_TRUE(icons.IsPlayerIcon(icons.PlayerIcon(3)));
    EXPECT_FALSE(icons.IsPlayerIcon(icons.jailSprite));
    EXPECT_EQ(icons.PictureToEffect(icons.doubleSprite), E::Double);
    EXPECT_EQ(icons.PictureToEffect(icons.uncoverSprite), E::Uncover);
    // This lookup does not undo EffectToIcon for every effect: the jail picture comes back as
    // Adventure, not Jail.
    EXPECT_EQ(icons.PictureToEffect(icons.jailSprite), E::Adventure);
    EXPECT_EQ(icons.GoldVersion(E::Remover), icons.goldVers[3]);
    EXPECT_EQ(icons.GoldVersion(E::Jail), icons.goldVers[0]);
}

TEST(CardFace, AFaceShowsTheCardsPicturesAndFollowsItsState) {
    IconMaster icons;
    Card c("e", CardThemes::Mystery, 5);
    c->letter = "E";
    c->gainEffects = {{E::Coin, 2}};
    c->orEffects = {{E::Ink, E::Remover, 1, 1}};
    auto* img = c->AddChild<BasicCardImage>();
    // The effects are filled in and the picture is attached before BuildFace, which takes the
    // letter, price and effect lines from the card.
    c->SetCardImage(img);
    img->BuildFace();
    EXPECT_EQ(img->picture, icons.GetThemeBackWithoutWild(CardThemes::Mystery));
    EXPECT_EQ(img->letterText->picture, icons.mysteryLetters[4]);
    EXPECT_TRUE(img->costImage->activeSelf());
    EXPECT_EQ(img->costImage->picture, icons.prices[3]);  // cost 5: entry 3
    EXPECT_FALSE(img->costImageBuyEffect->activeSelf());
    // One entry for the coin plus three for the either-or: ink, the word "Or" and the remover.
    ASSERT_EQ(img->effectUIText->list.size(), 4u);
    EXPECT_EQ(img->effectUIText->list[0].mainSpr, icons.moneySprites[1]);
    EXPECT_EQ(img->effectUIText->list[2].mainText->text, "Or");
    EXPECT_EQ(img->effectUIText->list[3].mainSpr, icons.inkRemover);
    EXPECT_EQ(img->effectUIText->GetUIEffects(GainCardEffect(E::Coin, 2)).size(), 1u);
    // Entries are matched by value, amount included, so a freshly made effect finds its icons, but
    // 3 cents does not match the card's 2.
    EXPECT_EQ(img->effectUIText->GetUIEffects(GainCardEffect(E::Coin, 3)).size(), 0u);
    EXPECT_EQ(img->effectUIText->GetUIEffects(ORCardEffect(E::Ink, E::Remover, 1, 1)).size(), 3u);

    c->SetWildLetter("q");
    c->SetWild(true);  // the letter picture follows, the card's own letter goes to the strip
    // The state change alone is not relied on to redraw: the pictures are compared only after
    // SyncFace.
    img->SyncFace();
    EXPECT_EQ(img->letterText->picture, icons.mysteryLetters[16]);
    ASSERT_EQ(img->iconUI->imageList.size(), 1u);
    // The card's own letter, E at entry 4, is shown in the basic style even though this card is a
    // Mystery.
    EXPECT_EQ(img->iconUI->imageList[0]->picture, icons.basicLetters[4]);
    // The wild state is taken off before inking, so the letter picture must return to the card's
    // own E while the ink marker appears.
    c->SetWild(false);
    c->InkCard();
    img->SyncFace();
    EXPECT_EQ(img->picture, icons.GetThemeBackInked(CardThemes::Mystery));
    EXPECT_EQ(img->letterText->picture, icons.mysteryLetters[4]);
    EXPECT_TRUE(img->iconUI->IconExist(icons.inkSprite));
    EXPECT_EQ(c->wildButton->picture, icons.GetWildButton(true));
}

TEST(CardFace, BuyEffectsShowTheFramedPriceAndTheirSymbol) {
    IconMaster icons;
    Card c("S", CardThemes::Adventure, 9);
    c->buyEffects = {{E::Prestige, 2}};
    auto* img = c->AddChild<BasicCardImage>();
    c->SetCardImage(img);
    img->BuildFace();
    // The plain and the framed price are two separate images, and a priced card shows just one of
    // them.
    EXPECT_FALSE(img->costImage->activeSelf());
    EXPECT_TRUE(img->costImageBuyEffect->activeSelf());
    // Cost 9 is entry 9 - 2 = 7, the same offset as for the plain prices.
    EXPECT_EQ(img->costImageBuyEffect->picture, icons.pricesWithBuyEffect[7]);
    EXPECT_TRUE(img->buyIcon->activeSelf());
    EXPECT_EQ(img->buyIcon->picture, icons.pointSprites[1]);

    Card free("A", CardThemes::Basic, 0);
    auto* img2 = free->AddChild<BasicCardImage>();
    free->SetCardImage(img2);
    img2->BuildFace();
    // Cost 0 has no price picture, so both price images have to be hidden.
    EXPECT_FALSE(img2->costImage->activeSelf());
    EXPECT_FALSE(img2->costImageBuyEffect->activeSelf());
    EXPECT_FALSE(img2->ribbon->activeSelf());  // basic cards have no ribbon
}

TEST(IconUI, MarkersAreFoundByTheirPicture) {
    IconUI strip;
    strip.AddIcon("a.svg");
    strip.AddIcon("b.svg");
    strip.AddIcon("a.svg");
    EXPECT_TRUE(strip.IconExist("b.svg"));
    EXPECT_EQ(strip.GetImage("c.svg"), nullptr);
    // The ring becomes a child of the "b.svg" image and does not join imageList, which is why the
    // list holds two entries, not three, after the removal below.
    strip.AddIconBehindIcon("ring.svg", "b.svg");
    EXPECT_EQ(strip.GetImage("b.svg")->childCount(), 1);
    strip.RemoveIcon("a.svg");  // the first one only
    ASSERT_EQ(strip.imageList.size(), 2u);
    EXPECT_EQ(strip.imageList[0]->picture, "b.svg");
    // Removal closes the gap: the remaining "a.svg" moves from the third place up to the second,
    // one step below the top.
    EXPECT_FLOAT_EQ(strip.imageList[1]->localPosition.y, -strip.step);
    strip.ClearAll();
    EXPECT_TRUE(strip.imageList.empty());
}

TEST(IconHelp, RulesTextsAreTheGamesOwn) {
    // Pairs an effect and amount with its exact text. The wording stays singular for larger
    // amounts, and SacVic leaves its 4 out. Genre abilities have no text of their own and give an
    // empty string.
    const std::vector<std::pair<std::pair<E, int>, std::string>> texts = {
        {{E::Prestige, 2}, "Gain 2 Prestige point."},
        {{E::Coin, 3}, "Gain 3 Cent."},
        {{E::Ink, 1}, "Gain Ink."},
        {{E::Remover, 1}, "Gain Ink Remover."},
        {{E::Double, 0}, "Double an adjacent card."},
        {{E::Jail, 0}, "Jail offer row card."},
        {{E::Uncover, 0}, "Uncover an adjacent card."},
        {{E::SacMoney, 2}, "Trash this card to gain 2 Cent."},
        {{E::SacVic, 4}, "Trash this card to gain Prestige."},
        {{E::Trash, 1}, "Trash from discard or hand to gain 1 Cent."},
        {{E::Adventure, 1}, ""},
        {{E::Romance, 1}, ""},
    };
    for (const auto& [kind, text] : texts) EXPECT_EQ(IconHelp::EffectToString(kind.first, kind.second), text);
    EXPECT_EQ(IconHelp::ThemeToString(CardThemes::Basic), "Requires another Basic card in word");
    EXPECT_EQ(IconHelp::ThemeToString(CardThemes::Horror), "Requires another Horror card in word");
}

TEST(IconHelp, ARulesPanelExplainsEachKindOnce) {
    IconMaster icons;
    IconHelp panel({600, 700}, 9);
    Card c("T", CardThemes::Horror, 6);
    c->persistentCard = true;
    // Repeats are meant to vanish. The second Coin and both halves of the either-or add no line
    // because their kinds are already explained, and the amount met first is the one printed: 1
    // cent and 2 prestige. The two combos share one line about the Horror requirement, and the
    // Horror ability adds none.
    c->gainEffects = {{E::Coin, 1}, {E::Coin, 2, true}, {E::Horror, 1}, {E::Prestige, 2, true}};
    c->orEffects = {{E::Coin, E::Prestige, 1, 1}};
    c->buyEffects = {{E::Prestige, 3}};
    panel.AddCard(c.card.get());
    EXPECT_EQ(panel.themeText->text, "Theme: Horror");
    EXPECT_EQ(panel.letterText->text, "Letter: T");
    EXPECT_FALSE(panel.ownerColour->activeSelf());  // no owner
    EXPECT_EQ(panel.Lines(), (std::vector<std::string>{"Timeless Classic cards stay out until an opponent uses them",
                                                      "Gain 1 Cent.", "Requires another Horror card in word",
                                                      "Gain 2 Prestige point.", "On buy gain 3 Prestige."}));
    // Slots run parallel to the lines, with slot 0 holding the timeless rule, so the cent line is
    // slot 1.
    EXPECT_EQ(panel.allInfoSlots[1].image->picture, icons.moneySprites[0]);
    EXPECT_EQ(panel.allInfoSlots[2].image->picture, icons.themeIcons[2]);
    // The buy line uses entry 0 of the framed prices as its picture, not the entry for this card's
    // cost of 6, which would be 4. What is gained, 3 prestige, is shown by the extra image.
    EXPECT_EQ(panel.allInfoSlots[4].image->picture, icons.pricesWithBuyEffect[0]);
    ASSERT_EQ(panel.allInfoSlots[4].extras.size(), 1u);
    EXPECT_EQ(panel.allInfoSlots[4].extras[0]->picture, icons.pointSprites[2]);

    // A new card starts a new panel.
    Card plain("A", CardThemes::Basic, 0);
    plain->gainEffects = {{E::Coin, 1}};
    panel.AddCard(plain.card.get());
    // The cent is explained again, so the record of kinds already covered must be cleared along
    // with the old lines.
    EXPECT_EQ(panel.Lines(), (std::vector<std::string>{"Gain 1 Cent."}));
}
