#include "table_ui/TutorialUI.h"

#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Node.h"

namespace {
constexpr vm::Color parchment{244, 234, 208, 250};
constexpr vm::Color sepia{59, 42, 28, 255};
}  // namespace

TutorialUI::TutorialUI(vm::Node* parent, vm::Vec2 boxSize, std::vector<vm::Vec3> anchors,
                       const std::string& pointerPicture, vm::Vec2 pointerSize, const std::vector<Pointer>& pointers)
    : boxPos(std::move(anchors)) {
    instance = this;
    if (boxPos.empty()) boxPos.push_back({960, 725, 0});
    root = parent->AddChild<vm::Node>("Tutorial");
    box = root->AddChild<vm::Image>("TutorialBox");
    box->size = boxSize;
    box->color = parchment;
    box->outline = 4;
    box->outlineColor = sepia;
    // Taps go through to the table: the box never stands between a finger and a card.
    box->raycastTarget = false;
    box->localPosition = boxPos[0];
    mainText = box->AddChild<vm::Label>("TutorialText", "", 28);
    mainText->size = {boxSize.x - 48, boxSize.y - 44};
    mainText->localPosition = {0, 10, 0};
    mainText->color = sepia;
    mainText->raycastTarget = false;
    tapText = box->AddChild<vm::Label>("TutorialTapText", "Tap anywhere to continue", 20);
    tapText->size = {boxSize.x - 48, 26};
    tapText->localPosition = {0, -boxSize.y / 2 + 18, 0};
    tapText->align = vm::TextAlign::Right;
    tapText->color = vm::Color{122, 92, 58, 255};
    tapText->raycastTarget = false;
    tapText->SetActive(false);
    for (size_t i = 0; i < pointers.size(); ++i) {
        auto* img = root->AddChild<vm::Image>("TutorialPointer" + std::to_string(i), pointerPicture);
        img->size = pointerSize;
        img->localPosition = pointers[i].pos;
        img->rotation = pointers[i].rotation;
        img->raycastTarget = false;
        img->SetActive(false);
        allPointerImages.push_back(img);
    }
    box->SetActive(false);
}

TutorialUI::~TutorialUI() {
    if (instance == this) instance = nullptr;
}

void TutorialUI::SetMainText(const std::string& text) {
    mainText->text = text;
    box->SetActive(true);
    root->SetAsLastSibling();
}

void TutorialUI::HideImages() {
    for (vm::Image* img : allPointerImages) img->SetActive(false);
}

void TutorialUI::ShowNextImage() {
    HideImages();
    if (currentPos >= 0 && currentPos < static_cast<int>(allPointerImages.size()))
        allPointerImages[static_cast<size_t>(currentPos)]->SetActive(true);
    ++currentPos;
}

void TutorialUI::MoveTextBox(int pos) {
    if (pos < 0 || pos >= static_cast<int>(boxPos.size())) return;
    box->localPosition = boxPos[static_cast<size_t>(pos)];
}

void TutorialUI::ShowTapHint(bool on) { tapText->SetActive(on); }

void TutorialUI::LateUpdate() {
    // Overlays put themselves last when they open; the tutorial stays above them.
    vm::Node* p = root->parent();
    if (p && root->GetSiblingIndex() != p->childCount() - 1) root->SetAsLastSibling();
    const bool hide = hideWhile && hideWhile();
    if (root->activeSelf() == hide) root->SetActive(!hide);
}
