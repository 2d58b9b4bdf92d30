#include "table_ui/MassCardDisplayer.h"

#include "cards/BaseCard.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "table_ui/BaseOverlay.h"
#include "cards/BasicCardImage.h"

namespace {
constexpr vm::Color kPanel{44, 34, 30, 245};
constexpr vm::Color kParchment{236, 226, 198, 255};
constexpr vm::Color kInk{52, 38, 30, 255};
}  // namespace

MassCardDisplayer::MassCardDisplayer(vm::Node* parent) {
    instance = this;
    float w = static_cast<float>(vm::Screen::width), h = static_cast<float>(vm::Screen::height);
    blocker = parent->AddChild<vm::Image>("MassCardDisplayer");
    blocker->size = {w, h};
    blocker->SetPosition({w / 2, h / 2, 0});
    blocker->color = {0, 0, 0, 170};
    blocker->raycastTarget = true;
    panel = blocker->AddChild<vm::Image>("MassCardPanel");
    panel->size = {1780, 1000};
    panel->color = kPanel;
    panel->outline = 5;
    panel->outlineColor = kParchment;
    panel->raycastTarget = true;
    titleText = panel->AddChild<vm::Label>("MassCardTitle", "", 56);
    titleText->size = {1200, 80};
    titleText->localPosition = {0, 445, 0};
    titleText->color = kParchment;
    scroll = panel->AddChild<vm::ScrollView>("MassCardScroll");
    scroll->size = {1700, 800};
    scroll->localPosition = {0, -10, 0};
    scroll->color = {0, 0, 0, 60};
    scroll->raycastTarget = true;
    closeButton = panel->AddChild<vm::Button>("MassCardClose", "Close");
    closeButton->size = {240, 70};
    closeButton->localPosition = {0, -455, 0};
    closeButton->color = kParchment;
    closeButton->outline = 3;
    closeButton->outlineColor = kInk;
    closeButton->raycastTarget = true;
    closeButton->label->color = kInk;
    closeButton->label->fontSize = 36;
    closeButton->onClick.Add([this] { Close(); });
    blocker->SetActive(false);
}

MassCardDisplayer::~MassCardDisplayer() {
    if (instance == this) instance = nullptr;
}

void MassCardDisplayer::Show(const std::vector<BaseCard*>& cards, const std::string& title,
                             std::function<void()> closed) {
    if (Showing()) Close();
    cards_ = cards;
    closed_ = std::move(closed);
    titleText->text = title;
    held_.clear();
    const float rowWidth = spacing.x * static_cast<float>(perRow - 1);
    for (size_t i = 0; i < cards.size(); ++i) {
        BaseCard* c = cards[i];
        if (!c) continue;
        held_.push_back({c, c->parent(), c->GetSiblingIndex(), c->localPosition, c->localScale, c->rotation});
        c->SetParent(scroll->content);
        int row = static_cast<int>(i) / perRow, col = static_cast<int>(i) % perRow;
        c->localPosition = {-rowWidth / 2 + spacing.x * static_cast<float>(col),
                            -spacing.y / 2 - 20 - spacing.y * static_cast<float>(row), 0};
        float s = c->size.x > 0 ? cardWidth / c->size.x : 1;
        c->localScale = {s, s, 1};
        c->rotation = 0;
    }
    int rows = (static_cast<int>(cards.size()) + perRow - 1) / perRow;
    scroll->contentHeight = spacing.y * static_cast<float>(rows) + 40;
    scroll->SetScroll(0);
    blocker->SetActive(true);
    blocker->SetAsLastSibling();
    if (BaseOverlay::hooks.setBackAction) BaseOverlay::hooks.setBackAction([this] { Close(); }, this, "Close");
    if (BaseOverlay::hooks.playSound) BaseOverlay::hooks.playSound("overlayOpen");
}

void MassCardDisplayer::Close() {
    if (!Showing()) return;
    if (BaseOverlay::hooks.playSound) BaseOverlay::hooks.playSound("overlayClose");
    if (BaseOverlay::hooks.removeBackAction) BaseOverlay::hooks.removeBackAction(this, "Close");
    // Back in reverse, so sibling places are restored as they were.
    for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
        if (!it->parent) continue;
        it->card->SetParent(it->parent, false, it->sibling);
        it->card->localPosition = it->position;
        it->card->localScale = it->scale;
        it->card->rotation = it->rotation;
    }
    held_.clear();
    cards_.clear();
    blocker->SetActive(false);
    auto closed = std::move(closed_);
    closed_ = nullptr;
    if (closed) closed();
}

bool MassCardDisplayer::Showing() const { return blocker->activeSelf(); }
