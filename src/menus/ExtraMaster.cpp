/*
 * Makes one pool copy per non-null template, hands the copies to the displayer and returns them to
 * the pool in the displayer's callback; until then the filled list blocks a second display.
 */
#include "menus/ExtraMaster.h"

#include "cards/BaseCard.h"
#include "cards/CardPool.h"
#include "table_ui/EffectUIText.h"
#include "ui_kit/AndroidBackButtonMaster.h"
#include "menus/GameSound.h"
#include "platform/Scene.h"
#include "cards/BasicCardImage.h"
#include "table_ui/MassCardDisplayer.h"

ExtraMaster::ExtraMaster(std::vector<const CardTemplate*> all, CardPool* pool, MassCardDisplayer* displayer)
    : allCards(std::move(all)), pool_(pool), displayer_(displayer) {
    instnace = this;
}

ExtraMaster::~ExtraMaster() {
    // A newer viewer may have registered itself before this one is destroyed, and its pointer must
    // survive.
    if (instnace == this) instnace = nullptr;
}

void ExtraMaster::Start() {
    if (auto* back = AndroidBackButtonMaster::instance) {
        back->SetDefaultAction([this] { MainMenu(); }, this, "MainMenu");
        back->Setup([this] { MainMenu(); }, this, "MainMenu");
    }
}

void ExtraMaster::ViewAllCards() {
    if (!pool_ || !displayer_) return;
    if (!cards.empty()) return;  // already on display
    for (const CardTemplate* t : allCards) {
        if (!t) continue;
        BaseCard* c = pool_->CreateCard(*t);
        // Copies for looking at: never wild.
        c->DisableWild(true);
        c->DisableWildChange(true);
        c->ShowFace(true);
        EffectUIText::DressFace(c);
        // Read once per copy, so a change to zoomable takes effect at the next ViewAllCards that
        // builds copies.
        if (c->cardImage) c->cardImage->raycastTarget = zoomable;
        cards.push_back(c);
    }
    // Catalogue order, not sorted by letter.
    displayer_->DisplayCards(
        cards,
        [this] {
            for (BaseCard* c : cards) pool_->DestroyCard(c);
            // Without this, later ViewAllCards calls would return early and the list would keep
            // pointers already given back.
            cards.clear();
        },
        "All Cards", -1, -1, true);
}

void ExtraMaster::MainMenu() {
    GameSound::Button();
    vm::SceneManager::LoadSceneAsync("Menu");
}
