/*
 * Builds the parts of one games row with empty texts; Setup then fills them and stores the
 * callbacks and the game id. A press on the row and a press on the other button do the same thing,
 * while the leave button goes through confirm if one is set. ShowRounds replaces what Setup wrote
 * for the target, so it has to follow Setup.
 */
#include "menus/GameSlot.h"

#include "ui_kit/MenuStyle.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"

namespace {
// Adds a rule's picture with its caption centred below it. The image itself is chosen later, in
// Setup.
vm::Image* Check(vm::Node* row, const char* name, const char* caption, float x) {
    auto* img = row->AddChild<vm::Image>(name);
    img->size = {44, 44};
    img->localPosition = {x, 12, 0};
    img->raycastTarget = false;  // a tap on a rule's picture is a tap on the row
    auto* text = MenuStyle::MakeLabel(row, std::string(name) + "Caption", caption, {x, -30, 0}, {120, 30}, 20);
    text->wrap = false;
    return img;
}
}  // namespace

GameSlot::GameSlot(vm::Node* parent, float width) {
    row = parent->AddChild<vm::Button>("GameSlot");
    row->size = {width, 100};
    row->color = MenuStyle::parchment;
    row->outline = 2;
    row->outlineColor = MenuStyle::ink;
    row->raycastTarget = true;
    row->onClick.Add([this] { Pressed(); });
    // Positions count from the row's centre. Texts and rules keep fixed distances from the left
    // edge, the buttons from the right. The target ends at 1300 from the left and the other button
    // begins 345 from the right, so the two stay apart from a width of 1645 up.
    const float left = -width / 2;
    // Left to right: seats, info line, the three rules, the target, then the two buttons.
    mainText = MenuStyle::MakeLabel(row, "MainText", "", {left + 20 + 240, 0, 0}, {480, 90}, 32);
    mainText->align = vm::TextAlign::Left;
    otherText = MenuStyle::MakeLabel(row, "OtherText", "", {left + 720, 0, 0}, {380, 90}, 28);
    advertCheck = Check(row, "AdvertCheck", "No adverts", left + 960);
    literaryCheck = Check(row, "LiteraryCheck", "Awards", left + 1055);
    hardcoreCheck = Check(row, "HardcoreCheck", "Hardcore", left + 1150);
    presteigeCaption = MenuStyle::MakeLabel(row, "PrestigeCaption", "Target", {left + 1245, -30, 0}, {110, 30}, 20);
    presteigeCount = MenuStyle::MakeLabel(row, "PrestigeCount", "", {left + 1245, 12, 0}, {110, 44}, 28);
    otherBut = MenuStyle::MakeButton(row, "OtherButton", "", {width / 2 - 250, 0, 0}, {190, 76}, 30);
    otherBut->onClick.Add([this] { Pressed(); });
    but = MenuStyle::MakeButton(row, "LeaveButton", "Leave", {width / 2 - 80, 0, 0}, {130, 76}, 28);
    but->onClick.Add([this] { LeavePressed(); });
}

void GameSlot::Setup(const std::string& main, const std::string& otherbut, const std::string& other, Call call,
                     const std::string& gameID, Call butCall, bool ad, bool lit, bool hard, int pres) {
    mainText->text = main;
    otherText->text = other;
    callBack = std::move(call);
    buttonCallBack = std::move(butCall);
    pos = gameID;
    advertCheck->picture = checkSprites[ad ? 0 : 1];
    literaryCheck->picture = checkSprites[lit ? 0 : 1];
    hardcoreCheck->picture = checkSprites[hard ? 0 : 1];
    // 199 is still shown as a number; from 200 up the target reads "Infinite".
    presteigeCount->text = pres >= 200 ? "Infinite" : std::to_string(pres);
    // Written each time because ShowRounds may have changed the caption on an earlier use of the
    // row.
    presteigeCaption->text = "Target";
    otherBut->SetText(otherbut);
    // The picture follows the exact caption: "Play Turn" takes sprs[1], "Join Game" sprs[2], and
    // other captions sprs[0]. Rewording a caption at the caller has to be matched here.
    otherBut->picture = sprs[otherbut == "Play Turn" ? 1 : otherbut == "Join Game" ? 2 : 0];
    otherBut->SetActive(!otherbut.empty());
    // A row without a leave callback shows no leave button.
    but->SetActive(static_cast<bool>(buttonCallBack));
}

void GameSlot::Pressed() {
    if (callBack) callBack(pos);
}

void GameSlot::LeavePressed() {
    if (!buttonCallBack) return;
    // Callback and id are copied so that yes holds nothing of this slot: confirm may run it later,
    // when the list has been rebuilt and the row is gone.
    auto call = buttonCallBack;
    std::string id = pos;
    auto yes = [call, id] { call(id); };
    if (confirm)
        confirm(leaveQuestion, yes);
    else
        yes();
}

void GameSlot::ShowRounds(int rounds) {
    presteigeCount->text = std::to_string(rounds);
    presteigeCaption->text = "Rounds";
}
