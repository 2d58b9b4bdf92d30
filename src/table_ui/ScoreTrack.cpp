/*
 * Draws one seat's score row: picture, name, a bar with a marker along it, the prestige number and
 * an optional friend button. The constructor lays everything out around one position and bar
 * width, and SetSeat then fills the row from a player through the smaller setters. Those setters
 * can also be called on their own to show values that do not come from a seat.
 */
#include "table_ui/ScoreTrack.h"

#include <algorithm>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "replay/EndGameRules.h"
#include "table_ui/IconMaster.h"

namespace {
constexpr vm::Color kInk{52, 38, 30, 255};
}

ScoreTrack::ScoreTrack(vm::Node* parent, const std::string& name, vm::Vec3 pos, float barWidth) {
    root = parent->AddChild<vm::Node>(name);
    // The root stays at the origin and each part adds `pos` itself, so positions under the root
    // are in the parent's coordinates. Anything a caller hangs here must include the row's offset
    // too.
    root->localPosition = {0, 0, 0};
    backImage = root->AddChild<vm::Image>("TrackBack");
    backImage->size = {84, 84};
    backImage->localPosition = pos + vm::Vec3{-barWidth / 2 - 330, 0, 0};
    mainImage = backImage->AddChild<vm::Image>("TrackIcon");
    mainImage->size = {70, 70};
    playerName = root->AddChild<vm::Label>("TrackName", "", 28);
    playerName->size = {240, 40};
    playerName->align = vm::TextAlign::Left;
    playerName->wrap = false;
    playerName->color = kInk;
    playerName->localPosition = pos + vm::Vec3{-barWidth / 2 - 150, 0, 0};
    track = root->AddChild<vm::Image>("TrackBar");
    track->size = {barWidth, 14};
    track->color = vm::Color{120, 96, 70, 255};
    track->localPosition = pos;
    marker = root->AddChild<vm::Image>("TrackMarker", "art/replay/book_marker.svg");
    marker->size = {40, 54};
    marker->localPosition = MarkerPosition(pos, barWidth, 0);
    valueText = root->AddChild<vm::Label>("TrackValue", "0", 34);
    valueText->size = {110, 46};
    valueText->color = kInk;
    valueText->localPosition = pos + vm::Vec3{barWidth / 2 + 70, 0, 0};
    detailText = root->AddChild<vm::Label>("TrackDetail", "", 20);
    detailText->size = {barWidth, 24};
    detailText->color = kInk;
    detailText->wrap = false;
    detailText->localPosition = pos + vm::Vec3{0, -30, 0};
    addFriendButton = root->AddChild<vm::Button>("AddFriendButton", "Add Friend");
    addFriendButton->size = {200, 56};
    addFriendButton->raycastTarget = true;
    addFriendButton->label->fontSize = 24;
    addFriendButton->localPosition = pos + vm::Vec3{barWidth / 2 + 240, 0, 0};
    addFriendButton->onClick.Add([this] { AddFriend(); }, this, "AddFriend");
    // Hidden until SetAddFriend is called.
    addFriendButton->SetActive(false);
}

// Maps a fraction to a point on the bar, whose position is its centre. With the bar at x -20 and
// 640 wide, 0 gives -340, 0.5 gives -20 and 1 gives 300. Values over 1 stop at the right end, so
// 1.25 also gives 300; there is no lower limit, so a negative value lands left of the bar.
vm::Vec3 ScoreTrack::MarkerPosition(vm::Vec3 barPos, float barWidth, float percent) {
    const float p = std::min(percent, 1.0f);
    return {barPos.x - barWidth / 2 + p * barWidth, barPos.y, barPos.z};
}

void ScoreTrack::SetMarker(float percent) {
    // Position and width are read back from the bar, so the marker follows the bar's present place
    // and size. The 12 added to y afterwards lifts it off the bar's centre line.
    marker->localPosition = MarkerPosition(track->localPosition, track->size.x, percent);
    marker->localPosition.y += 12;
}

void ScoreTrack::SetImage(const std::string& spr, const std::string& backSpr) {
    mainImage->picture = spr;
    backImage->picture = backSpr;
}

void ScoreTrack::SetValue(int amount) { valueText->text = std::to_string(amount); }

void ScoreTrack::SetName(const std::string& s) { playerName->text = s; }

void ScoreTrack::SetAddFriend() { addFriendButton->SetActive(true); }

void ScoreTrack::AddFriend() {
    // Hidden at once: the reply is not waited for.
    addFriendButton->SetActive(false);
    // The request carries the name as the label shows it, so the name must be set before the
    // button is offered. With no handler set, the click only hides the button.
    if (addFriendRequest) addFriendRequest(playerName->text);
}

// A null seat leaves the row as it was, including any earlier player's values. A seat that is
// passed must already have its `playerStats`.
void ScoreTrack::SetSeat(const PlayerBase* p) {
    if (!p) return;
    SetMarker(EndGameRules::PrestigeFraction(p));
    SetImage(p->icon, IconMaster::Current().PlayerColorPicture(p->ID));
    SetValue(p->playerStats->victoryPoints);
    SetName(p->playerName);
}
