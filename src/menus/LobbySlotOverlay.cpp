/*
 * Shows the lobby's three modal choices: what kind of seat, how strong a computer, and which icon.
 * Setup stores a callback and raises a blocker over the lobby; a choice hides it and passes the
 * button's index to the callback, while Cancel hides it without calling anything. The seat kind
 * and difficulty overlays share the code for opening, choosing and closing, and the icon overlay
 * has its own. A press that arrives while an overlay is hidden is ignored, so one opening gives at
 * most one answer.
 */
#include "menus/LobbySlotOverlay.h"

#include <algorithm>

#include "ui_kit/AndroidBackButtonMaster.h"
#include "menus/GameSound.h"
#include "menus/LobbyMaster.h"
#include "ui_kit/MenuStyle.h"
#include "menus/PlayerIcons.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"

using namespace MenuStyle;

namespace {
vm::Button* CancelButton(vm::Node* panel, float y, std::function<void()> fn) {
    auto* b = MakeButton(panel, "CancelButton", "Cancel", {0, y, 0}, {260, 80}, 38);
    b->color = parchmentDark;
    b->onClick.Add(std::move(fn));
    return b;
}
}  // namespace

// ---- shared ----

void LobbyChoiceOverlay::Open(std::function<void(int)> callBack) {
    // Opening again replaces the earlier callback, which is then never called.
    callBack_ = std::move(callBack);
    blocker->SetActive(true);
    blocker->SetAsLastSibling();
    AndroidBackButtonMaster::SetupBack([this] { Cancel(); }, this, "Cancel");
}

void LobbyChoiceOverlay::ButtonPessed(int pos) {
    if (!Showing()) return;
    GameSound::Button();
    // The callback runs from a copy, so the function stays alive even if callBack_ is replaced
    // during the call. Close comes afterwards, so a callback that opened this same overlay again
    // would see it closed at once.
    auto cb = callBack_;
    if (cb) cb(pos);
    Close();
}

void LobbyChoiceOverlay::Cancel() {
    if (!Showing()) return;
    GameSound::Button();
    Close();
}

void LobbyChoiceOverlay::Close() {
    // Dropping the callback also releases whatever it captured. The overlay's back entry is
    // removed before the lobby's own back action is set again.
    callBack_ = nullptr;
    blocker->SetActive(false);
    AndroidBackButtonMaster::RemoveBack(this, "Cancel");
    if (LobbyMaster::instance) LobbyMaster::instance->SetBackAction();
}

bool LobbyChoiceOverlay::Showing() const { return blocker->activeSelf(); }

// ---- slot kind ----

LobbySlotOverlay::LobbySlotOverlay(vm::Node* parent) {
    instance = this;
    blocker = MakeBlocker(parent, "LobbySlotOverlay");
    auto* panel = MakePanel(blocker, "SlotPanel", {0, 0, 0}, {1000, 520});
    title = MakeLabel(panel, "SlotTitle", "", {0, 180, 0}, {900, 80}, 52);
    title->face = vm::TextFace::Serif;
    const char* captions[3] = {"Player", "Empty", "Computer"};
    for (int i = 0; i < 3; ++i) {
        // The buttons sit at x -310, 0 and 310, and their index is the answer: 0 for a person, 1
        // for empty, 2 for a computer. Changing the order of the captions means changing the
        // switch in SlotSelectCallBack too.
        buttons[static_cast<size_t>(i)] = MakeButton(panel, std::string("SlotChoice") + std::to_string(i), captions[i],
                                                     {-310.0f + 310.0f * static_cast<float>(i), 20, 0}, {280, 140});
        buttons[static_cast<size_t>(i)]->onClick.Add([this, i] { ButtonPessed(i); });
    }
    CancelButton(panel, -170, [this] { Cancel(); });
    blocker->SetActive(false);
}

LobbySlotOverlay::~LobbySlotOverlay() {
    if (instance == this) instance = nullptr;
}

void LobbySlotOverlay::Setup(std::function<void(int)> callBack, int slotPos) {
    // Slots count from 0 and titles from 1, so slot 2 reads "Seat 3".
    title->text = "Seat " + std::to_string(slotPos + 1);
    // Two seats at least: the first two slots cannot be emptied.
    buttons[1]->interactable = slotPos >= 2;
    Open(std::move(callBack));
}

// ---- difficulty ----

LobbyAIDiffOVerlay::LobbyAIDiffOVerlay(vm::Node* parent) {
    instance = this;
    blocker = MakeBlocker(parent, "LobbyAIDiffOverlay");
    auto* panel = MakePanel(blocker, "DiffPanel", {0, 0, 0}, {1000, 560});
    MakeLabel(panel, "DiffTitle", "Computer difficulty", {0, 200, 0}, {900, 80}, 52)->face = vm::TextFace::Serif;
    const char* captions[3] = {"Easy", "Medium", "Hard"};
    const char* pictures[3] = {"menus/diff_easy.svg", "menus/diff_med.svg", "menus/diff_hard.svg"};
    for (int i = 0; i < 3; ++i) {
        float x = -310.0f + 310.0f * static_cast<float>(i);
        auto* b = MakeButton(panel, std::string("DiffChoice") + std::to_string(i), "", {x, 40, 0}, {150, 150});
        b->picture = pictures[i];
        b->color = vm::Color::White();
        b->outline = 0;
        // AIDiffCallback casts this index straight to a difficulty, so captions, pictures and the
        // enum must keep the same order.
        b->onClick.Add([this, i] { ButtonPessed(i); });
        MakeLabel(panel, std::string("DiffCaption") + std::to_string(i), captions[i], {x, -75, 0}, {280, 60}, 40);
        buttons[static_cast<size_t>(i)] = b;
    }
    CancelButton(panel, -200, [this] { Cancel(); });
    blocker->SetActive(false);
}

LobbyAIDiffOVerlay::~LobbyAIDiffOVerlay() {
    if (instance == this) instance = nullptr;
}

// ---- icon ----

LobbyIconOverlay::LobbyIconOverlay(vm::Node* parent, std::vector<std::string> pictures)
    : iconPictures(std::move(pictures)) {
    instance = this;
    blocker = MakeBlocker(parent, "LobbyIconOverlay");
    panel = MakePanel(blocker, "IconPanel", {0, 0, 0}, {1100, 760});
    MakeLabel(panel, "IconTitle", "Choose an icon", {0, 310, 0}, {900, 80}, 52)->face = vm::TextFace::Serif;
    CancelButton(panel, -310, [this] { Cancel(); });
    // The icon buttons are not made yet; the first Setup builds them.
    blocker->SetActive(false);
}

LobbyIconOverlay::~LobbyIconOverlay() {
    if (instance == this) instance = nullptr;
}

void LobbyIconOverlay::Build() {
    // The larger of the two counts is used, so a longer picture table adds buttons and a short or
    // empty one still gives kCount of them.
    const int count = std::max(PlayerIcons::kCount, static_cast<int>(iconPictures.size()));
    // Up to seven a row, centred, three or four rows between the title and Cancel.
    const int perRow = std::min(count, 7);
    // More than 21 icons need a fourth row, so the grid tightens. With 18, the step is 150, the
    // size 124 and the rows lie at 190, 40 and -110; with 24, the step is 120, the size 94 and the
    // last row lies at -170.
    const float step = count > 21 ? 120.0f : 150.0f, size = step - 26;
    for (int i = 0; i < count; ++i) {
        int row = i / perRow, col = i % perRow;
        // Centres a full row on 0: with seven columns and a step of 150 it runs from -450 to 450.
        // A shorter last row starts at the same left edge.
        float x = (static_cast<float>(col) - static_cast<float>(perRow - 1) / 2) * step;
        auto* b = MakeButton(panel, "Icon" + std::to_string(i), "", {x, 190.0f - step * static_cast<float>(row), 0},
                             {size, size});
        b->outline = 0;
        PlayerIcons::Apply(b, i, iconPictures);
        b->onClick.Add([this, b] { ImageClicked(b); });
        icons.push_back(b);
    }
}

void LobbyIconOverlay::Setup(std::function<void(int)> callBack) {
    // The grid is built once and reused, so later changes to iconPictures do not alter it.
    if (icons.empty()) Build();
    callBack_ = std::move(callBack);
    blocker->SetActive(true);
    blocker->SetAsLastSibling();
}

void LobbyIconOverlay::ImageClicked(vm::Button* img) {
    if (!Showing()) return;
    // Build adds the buttons in icon order, so the position found here is the icon number. A
    // button that is not in the list is ignored and the overlay stays open.
    auto it = std::find(icons.begin(), icons.end(), img);
    if (it == icons.end()) return;
    GameSound::Button();
    // Unlike ButtonPessed, this clears the state and hides the overlay before the call, so the
    // callback may open it again.
    auto cb = std::move(callBack_);
    callBack_ = nullptr;
    blocker->SetActive(false);
    if (cb) cb(static_cast<int>(it - icons.begin()));
}

void LobbyIconOverlay::Cancel() {
    if (!Showing()) return;
    GameSound::Button();
    // The seat keeps its icon, since the callback is dropped without being called.
    callBack_ = nullptr;
    blocker->SetActive(false);
}

bool LobbyIconOverlay::Showing() const { return blocker->activeSelf(); }
