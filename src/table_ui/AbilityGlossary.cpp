#include "table_ui/AbilityGlossary.h"

#include "cards/BaseCard.h"
#include "cards/CardCatalogue.h"
#include "cards/CardTemplate.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "table_ui/IconHelp.h"
#include "table_ui/TouchMaster.h"

AbilityGlossary::AbilityGlossary(vm::Node* parent, const std::vector<std::string>& sampleIds)
    : BaseOverlay(parent, "AbilityGlossary", {1100, 980}) {
    instance = this;
    titleText->text = "What the icons mean";
    for (const std::string& id : sampleIds) {
        const CardTemplate* t = CardCatalogue::Main().GetCardPre(id);
        if (!t) continue;  // the catalogue said which ID it lacks
        auto c = std::make_unique<BaseCard>();
        c->ApplyTemplate(*t);
        cards.push_back(std::move(c));
    }
    rules = background->AddChild<IconHelp>(vm::Vec2{980, 800}, 13, 56, 28);
    rules->localPosition = {0, 30, 0};
    rules->themeText->SetActive(false);
    rules->letterText->SetActive(false);
    // The first rules line starts right under the title.
    for (IconInfoUI& s : rules->allInfoSlots) s.root->localPosition.y += 40;
    closeButton = MakeButton(background, "GlossaryClose", "Close", {0, -430, 0}, [this] { ToggleGlossary(false); },
                             {240, 80});
}

AbilityGlossary::~AbilityGlossary() {
    if (instance == this) instance = nullptr;
}

void AbilityGlossary::ToggleGlossary(bool b) {
    rules->ClearAll();
    rules->effectList.clear();
    if (!b) {
        if (hooks.removeBackAction) hooks.removeBackAction(this, "Close");
        if (Showing()) {
            Hide();
            PlaySound("overlayClose");
            if (TouchMaster::instance) TouchMaster::instance->EatNextClick();
        }
        return;
    }
    // The explained kinds carry over from card to card, so each kind is listed once.
    for (const auto& c : cards) rules->AddCardAbilityInfo(*c);
    Show();
    PlaySound("overlayOpen");
    if (hooks.setBackAction) hooks.setBackAction([this] { ToggleGlossary(false); }, this, "Close");
}
