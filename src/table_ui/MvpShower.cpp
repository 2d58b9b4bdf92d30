/*
 * Draws one seat's best turn as a picture, two totals and a row of small cards. It reuses the card
 * making and clearing of ReplayShower, but starts from the empty base constructor and builds its
 * own, smaller set of widgets into the inherited fields. LoadReplay can be called again for
 * another seat, as it clears the former word first.
 */
#include "table_ui/MvpShower.h"

#include "cards/HandHolder.h"
#include "game/PlayerBase.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "table_ui/IconMaster.h"

namespace {
constexpr vm::Color kInk{52, 38, 30, 255};
vm::Label* Text(vm::Node* under, const char* name, vm::Vec3 pos, vm::Vec2 size, int font) {
    auto* l = under->AddChild<vm::Label>(name, "", font);
    l->size = size;
    l->localPosition = pos;
    l->color = kInk;
    l->wrap = false;
    l->align = vm::TextAlign::Left;
    return l;
}
}  // namespace

MvpShower::MvpShower(vm::Node* under, vm::Vec3 pos) : ReplayShower() {
    root = under->AddChild<vm::Node>("MvpShower");
    root->localPosition = pos;
    // The base class shows and hides through `parent`, so it must point at this viewer's own root.
    parent = root;
    backIcon = root->AddChild<vm::Image>("MvpBackIcon");
    backIcon->size = {110, 110};
    backIcon->localPosition = {-700, 0, 0};
    icon = backIcon->AddChild<vm::Image>("MvpIcon");
    icon->size = {92, 92};
    playerText = Text(root, "MvpPlayerText", {-500, 40, 0}, {300, 50}, 36);
    moneyText = Text(root, "MvpMoney", {-500, -20, 0}, {300, 40}, 30);
    vicText = Text(root, "MvpPrestige", {-500, -60, 0}, {300, 40}, 30);
    hand = root->AddChild<HandHolder>("MvpWord");
    hand->localPosition = {230, 0, 0};
    hand->size = {1000, 130};
    // Card width at scale 0.7 plus a gap of 8, so 92 per card. The scale has to agree with the one
    // LoadReplay gives to CreateCard.
    hand->cardWidth = 120 * 0.7f + 8;
    hand->disableDrag = true;
    hand->noswipeySound = true;
    noBestTurnText = Text(root, "MvpNone", {0, 0, 0}, {700, 50}, 32);
    noBestTurnText->align = vm::TextAlign::Center;
    noBestTurnText->localPosition = {230, 0, 0};
    noBestTurnText->text = "No word scored prestige this game";
    noBestTurnText->SetActive(false);
}

void MvpShower::LoadReplay(const std::optional<MVPTurn>& r, PlayerBase* seat) {
    ClearAll();
    PlayerBase* shown = r ? Seat(r->player) : seat;
    // A turn whose player is no longer at the table falls back to the given seat for name and
    // picture.
    if (!shown) shown = seat;
    // The colour still follows the recorded player, even if that seat is gone; without a turn it
    // follows `seat`, and without either it is 0.
    const int id = r ? r->player : (seat ? seat->ID : 0);
    backIcon->picture = IconMaster::Current().PlayerColorPicture(id);
    icon->picture = shown ? shown->icon : IconMaster::Current().PlayerIcon(0);
    playerText->text = shown ? shown->playerName : "";
    moneyText->text = "Coins: " + std::to_string(r ? r->money : 0);
    vicText->text = "Prestige: " + std::to_string(r ? r->victory : 0);
    // The note also covers a turn that was recorded without any cards.
    noBestTurnText->SetActive(!r || r->cardList.empty());
    if (!r) return;
    for (const ReplayCard& c : r->cardList) CreateCard(c, shown, hand, 0.7f);
}
