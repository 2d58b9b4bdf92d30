/*
 * Shows an overlay that explains the game's icons in two columns. The constructor builds sample
 * cards from catalogue templates, keeps them for the overlay's lifetime and lays out the slots
 * once. Each opening empties the list, adds the rules found on the samples, and then adds the
 * entries written out in AddTheRest. The lists in rules remember what has been explained, so the
 * samples must come before AddTheRest.
 */
#include "table_ui/AbilityGlossary.h"

#include "cards/BaseCard.h"
#include "cards/CardCatalogue.h"
#include "cards/CardTemplate.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "table_ui/IconHelp.h"
#include "table_ui/IconMaster.h"
#include "table_ui/TouchMaster.h"

AbilityGlossary::AbilityGlossary(vm::Node* parent, const std::vector<std::string>& sampleIds)
    : BaseOverlay(parent, "AbilityGlossary", {1820, 1000}) {
    instance = this;
    titleText->text = "What the icons mean";
    for (const std::string& id : sampleIds) {
        const CardTemplate* t = CardCatalogue::Main().GetCardPre(id);
        if (!t) continue;  // the catalogue said which ID it lacks
        auto c = std::make_unique<BaseCard>();
        c->ApplyTemplate(*t);
        cards.push_back(std::move(c));
    }
    rules = background->AddChild<IconHelp>(vm::Vec2{1760, 800}, 2 * kRows, kStep, 24);
    rules->localPosition = {0, 30, 0};
    rules->themeText->SetActive(false);
    rules->letterText->SetActive(false);
    // Two columns under the title; the icons in a column of their own, wide enough for the price
    // frame of an on-buy effect.
    const float column = 860;
    // Slots fill the left column first. Slot 13 is column 1, row 1, so it sits at x 440, y 308.
    // Any column after the first lands on the right, so more than 2 * kRows slots would overlap.
    for (size_t i = 0; i < rules->allInfoSlots.size(); ++i) {
        IconInfoUI& s = rules->allInfoSlots[i];
        const int col = static_cast<int>(i) / kRows, row = static_cast<int>(i) % kRows;
        s.root->localPosition = {(col == 0 ? -1.0f : 1.0f) * (column / 2 + 10), 370 - kStep * static_cast<float>(row), 0};
        s.image->localPosition = {-column / 2 + 40, 0, 0};
        // The icon sits at -390 and the caption is 760 wide, which leaves 100 of the column's 860
        // for the icon.
        s.text->size = {column - 100, kStep};
        s.text->localPosition = {40, 0, 0};
    }
    closeButton = MakeButton(background, "GlossaryClose", "Close", {0, -430, 0}, [this] { ToggleGlossary(false); },
                             {240, 80});
}

// What no sample card shows by itself: every genre's condition, the genre abilities, and the marks
// a card's face carries besides its effects.
void AbilityGlossary::AddTheRest() {
    const IconMaster& icons = IconMaster::Current();
    for (CardThemes g : {CardThemes::Adventure, CardThemes::Mystery, CardThemes::Horror, CardThemes::Romance})
        if (rules->genreList.insert(g).second) rules->AddIconHelp(icons.GetThemeIcon(g), IconHelp::ThemeToString(g));
    // These texts are written by hand and must follow the scoring rules: the 2 Cents match
    // AdventureCount, the 1 point matches MysteryCount, and the 1 Ink matches GainSpecialHorror.
    const std::pair<CardEffectEnum, const char*> abilities[] = {
        {CardEffectEnum::Adventure, "Gain 2 Cents for each Adventure card in your word and your timeless classics."},
        {CardEffectEnum::Mystery, "Gain 1 Prestige point for each card that was wild in your word."},
        {CardEffectEnum::Horror, "Every other player loses 1 Ink."},
        {CardEffectEnum::Romance, "Look at the top cards of your deck and discard the ones you choose."},
    };
    for (auto [kind, text] : abilities) rules->AddIconHelp(icons.EffectToIcon(kind, 1), text);
    rules->AddIconHelp(icons.GetWildButton(false), "Flip: the card turns wild, stands for any letter and gives none of its benefits.");
    rules->AddIconHelp(icons.GetWildButton(true), "Drawn with ink: it must be used in your word and cannot be made wild.");
    // The 3 is an example price, not read from a sample card.
    rules->AddIconHelp(icons.Price(3, false), "The card's price in Cents.");
    rules->AddIconHelp("", "Hold a card, or right-click it, to read what it does.");
}

AbilityGlossary::~AbilityGlossary() {
    // A newer glossary may have taken over instance, and destroying the older one must not clear
    // it.
    if (instance == this) instance = nullptr;
}

void AbilityGlossary::ToggleGlossary(bool b) {
    // Emptied whether opening or closing, so opening twice in a row rebuilds the list instead of
    // adding to it.
    rules->ClearAll();
    rules->effectList.clear();
    if (!b) {
        if (hooks.removeBackAction) hooks.removeBackAction(this, "Close");
        // The back action is removed in any case, but a glossary that is already hidden plays no
        // sound and must not swallow a later, unrelated click.
        if (Showing()) {
            Hide();
            PlaySound("overlayClose");
            if (TouchMaster::instance) TouchMaster::instance->EatNextClick();
        }
        return;
    }
    // The explained kinds carry over from card to card, so each kind is listed once.
    rules->genreList.clear();
    for (const auto& c : cards) rules->AddCardAbilityInfo(*c);
    AddTheRest();
    Show();
    PlaySound("overlayOpen");
    // Registered with the same owner and name that the closing branch uses to remove it; the two
    // must stay equal.
    if (hooks.setBackAction) hooks.setBackAction([this] { ToggleGlossary(false); }, this, "Close");
}
