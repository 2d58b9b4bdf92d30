/*
 * Draws the tutorial's text box and pointer pictures under one node and leaves it to the caller to
 * say which text, anchor or picture is due. The constructor builds the box and pictures hidden,
 * and SetMainText brings the box up. Two hooks run per frame: Update notes whether a press began
 * while hideWhile held, and LateUpdate hides the whole node as long as it holds and keeps it the
 * last sibling. Paused joins the live check with the noted one.
 */
#include "table_ui/TutorialUI.h"

#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Node.h"

namespace {
constexpr vm::Color parchment{244, 234, 208, 250};
constexpr vm::Color sepia{59, 42, 28, 255};
}  // namespace

TutorialUI::TutorialUI(vm::Node* parent, std::vector<Anchor> places, const std::string& pointerPicture,
                       vm::Vec2 pointerSize, const std::vector<Pointer>& pointers)
    : anchors(std::move(places)) {
    instance = this;
    // With no anchors given, a single one with the default size (1000 x 190) and font size 28 is
    // added, so the MoveTextBox(0) below has something to apply.
    if (anchors.empty()) anchors.push_back({{960, 725, 0}});
    for (const Anchor& a : anchors) boxPos.push_back(a.pos);
    root = parent->AddChild<vm::Node>("Tutorial");
    box = root->AddChild<vm::Image>("TutorialBox");
    box->color = parchment;
    box->outline = 4;
    box->outlineColor = sepia;
    // Taps go through to the table: the box never stands between a finger and a card.
    box->raycastTarget = false;
    mainText = box->AddChild<vm::Label>("TutorialText", "", 28);
    mainText->color = sepia;
    mainText->raycastTarget = false;
    tapText = box->AddChild<vm::Label>("TutorialTapText", "Tap anywhere to continue", 20);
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
    // Needs both labels to exist already, because it sizes and places them along with the box.
    MoveTextBox(0);
    box->SetActive(false);
}

TutorialUI::~TutorialUI() {
    // If a newer TutorialUI has taken the slot, its pointer must survive this one's end.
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
    // The counter moves on even when no picture is left, so a call past the end just leaves them
    // all hidden.
    if (currentPos >= 0 && currentPos < static_cast<int>(allPointerImages.size()))
        allPointerImages[static_cast<size_t>(currentPos)]->SetActive(true);
    ++currentPos;
}

void TutorialUI::MoveTextBox(int pos) {
    if (pos < 0 || pos >= static_cast<int>(anchors.size())) return;
    const Anchor& a = anchors[static_cast<size_t>(pos)];
    box->localPosition = a.pos;
    box->size = a.size;
    // The text keeps a margin inside the box: an anchor of 1000 x 190 gives a text area of 952 x
    // 146, and the hint's centre lands at y = -95 + 18 = -77.
    mainText->size = {a.size.x - 48, a.size.y - 44};
    mainText->localPosition = {0, 10, 0};
    mainText->fontSize = a.fontSize;
    tapText->size = {a.size.x - 48, 26};
    tapText->localPosition = {0, -a.size.y / 2 + 18, 0};
}

void TutorialUI::ShowTapHint(bool on) { tapText->SetActive(on); }

bool TutorialUI::Paused() const { return pressedOverPanel || (hideWhile && hideWhile()); }

void TutorialUI::Update() {
    const bool pressed = vm::Input::GetMouseButtonDown(0) ||
                         (vm::Input::touchCount() > 0 && vm::Input::GetTouch(0).phase == vm::TouchPhase::Began);
    // Written only on a press, so the answer lasts until the next one. A tap that closes the panel
    // thus still counts as paused after hideWhile has turned false.
    if (pressed) pressedOverPanel = hideWhile && hideWhile();
}

void TutorialUI::LateUpdate() {
    // Overlays put themselves last when they open; the tutorial stays above them.
    vm::Node* p = root->parent();
    if (p && root->GetSiblingIndex() != p->childCount() - 1) root->SetAsLastSibling();
    const bool hide = hideWhile && hideWhile();
    if (root->activeSelf() == hide) root->SetActive(!hide);
}
