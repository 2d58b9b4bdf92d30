/*
 * Lets the player pick the letter of a card that is turned wild. The constructor lays out the
 * letter grid and plugs OpenChooser into BaseCard, which leads a card to AddCardForWild through
 * the current instance. The choice ends in LetterPressed, which gives the card its letter, or in
 * Cancel, which makes it plain again. Both drop the back action and swallow the next click before
 * hiding.
 */
#include "table_ui/WildOverlayMaster.h"

#include <cctype>

#include "cards/BaseCard.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "table_ui/TouchMaster.h"

namespace {
void OpenChooser(BaseCard* b) {
    if (WildOverlayMaster::instance) WildOverlayMaster::instance->AddCardForWild(b);
}
}  // namespace

WildOverlayMaster::WildOverlayMaster(vm::Node* parent) : BaseOverlay(parent, "WildOverlay", {1000, 760}) {
    instance = this;
    titleText->text = "Choose the letter of the wild card";
    const float step = 120;
    const int n = static_cast<int>(letters.size());
    for (int i = 0; i < n; ++i) {
        const std::string a(1, letters[static_cast<size_t>(i)]);
        const int col = i % columns, row = i / columns;
        // Columns are centred on x = 0 and rows run down from y = 220. With 7 columns, "Z" (index
        // 25) is in column 4, row 3, so it sits at x = (4 - 3) * 120 = 120, y = 220 - 360 = -140.
        const vm::Vec3 pos{(static_cast<float>(col) - static_cast<float>(columns - 1) / 2) * step,
                           220 - static_cast<float>(row) * step, 0};
        letterButtons.push_back(
            MakeButton(background, "Letter" + a, a, pos, [this, a] { LetterPressed(a); }, {100, 100}));
    }
    cancelButton = MakeButton(background, "CancelButton", "Cancel", {0, -320}, [this] { Cancel(); });
    BaseCard::openWildChooser = &OpenChooser;
}

WildOverlayMaster::~WildOverlayMaster() {
    if (instance == this) instance = nullptr;
    // The hook is cleared only if it is still this function, so a replacement set by someone else
    // stays.
    if (BaseCard::openWildChooser == &OpenChooser) BaseCard::openWildChooser = nullptr;
    if (hooks.removeBackAction) hooks.removeBackAction(this, "Cancel");
}

void WildOverlayMaster::AddCardForWild(BaseCard* b) {
    if (!b) return;
    // A card still waiting for its letter would stay wild without one: it goes back to plain.
    if (Showing() && card && card != b) card->SetWild(false);
    card = b;
    Show();
    // The owner and the name "Cancel" identify the action; the removals elsewhere must pass the
    // same pair.
    if (hooks.setBackAction) hooks.setBackAction([this] { Cancel(); }, this, "Cancel");
}

void WildOverlayMaster::LetterPressed(const std::string& a) {
    if (!Showing() || !card) return;
    std::string up = a;
    // std::toupper is undefined for negative values, hence the cast to unsigned char first.
    for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    card->SetWildLetter(up);
    if (hooks.removeBackAction) hooks.removeBackAction(this, "Cancel");
    if (TouchMaster::instance) TouchMaster::instance->EatNextClick();
    Hide();
}

void WildOverlayMaster::Cancel() {
    if (!Showing()) return;
    if (hooks.removeBackAction) hooks.removeBackAction(this, "Cancel");
    if (TouchMaster::instance) TouchMaster::instance->EatNextClick();
    if (card) card->SetWild(false);
    Hide();
    // Comes last, when the card is already plain, so the play area is worked out from its final
    // state.
    if (hooks.recalculatePlayArea) hooks.recalculatePlayArea();
}
