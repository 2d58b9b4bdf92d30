/*
 * Borrows cards from wherever they lie, spreads them over a scrolling grid and later puts each
 * back from a record. DisplayCards notes every card's parent, place, look, master and wild state
 * in kept_, and the drag flag of each row in rows_, before it moves a card; Clear plays those
 * records back. The cards themselves are moved, so they and their old parents must stay alive
 * until the view closes. Opening a second set while one is showing closes the first.
 */
#include "table_ui/MassCardDisplayer.h"

#include <utility>

#include "platform/ScreenShare.h"

#include <algorithm>

#include "cards/BaseCard.h"
#include "cards/BasicCardImage.h"
#include "cards/CardAnimation.h"
#include "cards/HandHolder.h"
#include "game/Game_Single.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "table_ui/IconMaster.h"
#include "table_ui/TouchMaster.h"

namespace {
constexpr vm::Color kPanel{44, 34, 30, 255};
constexpr vm::Color kParchment{236, 226, 198, 255};
constexpr vm::Color kInk{52, 38, 30, 255};
}  // namespace

MassCardDisplayer::MassCardDisplayer(vm::Node* parent) : BaseOverlay(parent, "MassCardDisplayer", {1780, 1000}) {
    instance = this;
    blocker->color = {0, 0, 0, 170};
    background->color = kPanel;
    background->outline = 5;
    background->outlineColor = kParchment;
    titleText->size = {1000, 80};
    titleText->localPosition = {0, 445, 0};
    titleText->fontSize = 56;
    titleText->color = kParchment;
    scroll = background->AddChild<vm::ScrollView>("MassCardScroll");
    scroll->size = {1700, 800};
    scroll->localPosition = {0, -10, 0};
    scroll->color = {0, 0, 0, 60};
    scroll->raycastTarget = true;
    closeButton = MakeButton(background, "MassCardClose", "Close", {0, -455, 0}, [this] { Clear(); }, {240, 70});
    closeButton->color = kParchment;
    closeButton->outline = 3;
    closeButton->outlineColor = kInk;
    closeButton->label->color = kInk;
    closeButton->label->fontSize = 36;
    // The seat's ink and remover, right of the title (end-of-game deck views).
    const IconMaster& icons = IconMaster::Current();
    // Builds one icon with its number 75 units to the right and hands both back through the
    // reference parameters. They start hidden, because ShowCounter decides for each view whether
    // they appear.
    auto counter = [&](const char* name, const std::string& picture, float x, vm::Image*& image, vm::Label*& text) {
        image = background->AddChild<vm::Image>(std::string(name) + "Icon", picture);
        image->size = {56, 56};
        image->localPosition = {x, 445, 0};
        text = background->AddChild<vm::Label>(std::string(name) + "Count", "", 44);
        text->size = {90, 60};
        text->localPosition = {x + 75, 445, 0};
        text->color = kParchment;
        image->SetActive(false);
        text->SetActive(false);
    };
    counter("MassCardInk", icons.inkSprite, 600, inkImage, inkText);
    counter("MassCardRemover", icons.inkRemover, 740, removerImage, removerText);
}

MassCardDisplayer::~MassCardDisplayer() {
    // A newer viewer may have taken the pointer over, so it is cleared only while it still names
    // this object.
    if (instance == this) instance = nullptr;
}

void MassCardDisplayer::ShowCounter(vm::Image* image, vm::Label* text, int n) {
    image->SetActive(n >= 0);
    text->SetActive(n >= 0);
    if (n >= 0) text->text = std::to_string(n);
}

void MassCardDisplayer::DisplayCards(const std::vector<BaseCard*>& cards, std::function<void()> onClose,
                                     const std::string& title, int ink, int remover, bool dontOrder) {
    // Closing first sends the cards on show home and runs their onClose. Without it, a card shown
    // twice in a row would be recorded at its grid place and returned there.
    if (Showing()) Clear();
    // The share button of the end of the game lies over everything; it waits behind this view.
    shareHidden_ = vm::ScreenShare::Get().shareButtonVisible();
    if (shareHidden_) vm::ScreenShare::Get().HideShareButton();
    cards_.clear();
    for (BaseCard* c : cards)
        if (c) cards_.push_back(c);
    onClose_ = std::move(onClose);
    kept_.clear();
    rows_.clear();
    for (BaseCard* c : cards_) {
        // The sibling index is read before any card has moved. Cards at places 2, 3 and 4 of one
        // parent are recorded as 2, 3 and 4; had the first already left, the second would read 2
        // as well.
        kept_.push_back({c, c->parent(), c->GetSiblingIndex(), c->localPosition, c->localScale, c->rotation,
                         c->activeSelf(), c->faceUp, c->outlined, c->cardMas, c->handHolder, c->wild, c->wildLetter,
                         c->disableWild});
        HandHolder* row = c->handHolder;
        // Cards often share a row, which is recorded once, with the flag it had before the lock. A
        // second record would hold the true just written and leave the row locked after Clear.
        if (row && std::none_of(rows_.begin(), rows_.end(), [row](const RowLock& r) { return r.row == row; })) {
            rows_.push_back({row, row->disableDrag});
            row->disableDrag = true;
        }
    }
    titleText->text = title;
    ShowCounter(inkImage, inkText, ink);
    ShowCounter(removerImage, removerText, remover);
    // Only cards_ is sorted; kept_ stays in the caller's order, which the way back in Clear does
    // not depend on cards_ for. Equal letters keep their given order.
    if (!dontOrder)
        std::stable_sort(cards_.begin(), cards_.end(),
                         [](const BaseCard* a, const BaseCard* b) { return a->letter < b->letter; });

    const int columns = perRow;
    const float scale = cardScale;
    for (size_t i = 0; i < cards_.size(); ++i) {
        BaseCard* c = cards_[i];
        if (c->cardAnimation) c->cardAnimation->CancelAnimation();
        c->ShowFace(true);
        c->DisableWildChange(true);
        c->SetParent(scroll->content);
        c->cardMas = this;
        c->handHolder = nullptr;
        SetOutline(c, false);
        // With 9 columns, card 10 gets x = 1 and y = 2: its centre is 180 * (1 - 4.5 + 0.5) = -540
        // across and -(2 - 0.5) * 250 = -375 down.
        const int x = static_cast<int>(i) % columns, y = static_cast<int>(i) / columns + 1;
        // Rows hang from the top of the scrolled content.
        c->localPosition = {tile.x * (static_cast<float>(x) - static_cast<float>(columns) / 2 + 0.5f),
                            -(static_cast<float>(y) - 0.5f) * tile.y, 0};
        c->localScale = {Game_Single::Card_Scale.x * scale, Game_Single::Card_Scale.y * scale, 1};
        c->rotation = 0;
        c->SetActive(true);
    }
    // Rounds up: 9 cards give (9 + 8) / 9 = 1 row, 10 give 2, none give 0. perRow is a divisor and
    // must not be zero.
    const int rows = (static_cast<int>(cards_.size()) + columns - 1) / columns;
    scroll->contentHeight = tile.y * static_cast<float>(rows);
    scroll->SetScroll(0);
    Show();
    // Clear removes the action by the same owner and name, so the two calls must agree.
    if (hooks.setBackAction) hooks.setBackAction([this] { Clear(); }, this, "Clear");
    PlaySound("overlayOpen");
}

void MassCardDisplayer::Clear() {
    if (!Showing()) return;
    if (std::exchange(shareHidden_, false)) vm::ScreenShare::Get().ShowShareButton();
    PlaySound("overlayClose");
    if (hooks.removeBackAction) hooks.removeBackAction(this, "Clear");
    // Back in reverse, so sibling places are restored as they were.
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
        BaseCard* c = it->card;
        // The recorded position is local to the old parent, so the parent is restored first.
        if (it->parent) c->SetParent(it->parent, false, it->sibling);
        c->localPosition = it->position;
        c->localScale = it->scale;
        c->rotation = it->rotation;
        c->cardMas = it->master;
        c->handHolder = it->holder;
        c->ShowFace(it->faceUp);
        SetOutline(c, it->outlined);
        c->DisableWildChange(it->wildLocked);
        if (it->wild) {
            if (!c->wild) c->SetWild(true);
            c->SetWildLetter(it->wildLetter);
        }
        c->SetActive(it->active);
    }
    // A row that was already locked before the view opened stays locked.
    for (const RowLock& r : rows_) r.row->disableDrag = r.disableDrag;
    kept_.clear();
    rows_.clear();
    cards_.clear();
    Hide();
    if (TouchMaster::instance) TouchMaster::instance->EatNextClick();
    // Moved out of the member before the call, so a callback that opens this view again can store
    // its own onClose_ untouched. It runs last, with the records already emptied.
    auto onClose = std::move(onClose_);
    onClose_ = nullptr;
    if (onClose) onClose();
}
