/*
 * Runs one seat of the create-game panel as a small state machine over slotType. Clicked moves on
 * to the next kind and UpdateUI redraws the seat from scratch for it; Invite and InviteCallBack
 * then put a chosen friend on top of that drawing. Both paths end in the slotsChanged hook, so the
 * panel can check its seats again.
 */
#include "menus/InternetCreateGameSlots.h"

#include "ui_kit/MenuStyle.h"
#include "online/Backend.h"
#include "menus/LoginMaster.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"

namespace {
const char* typeCaption(SlotType t) {
    switch (t) {
        case SlotType::Empty: return "Empty";
        case SlotType::Open: return "Open seat";
        case SlotType::Invite: return "Invite a friend";
        case SlotType::AI: return "Computer";
        case SlotType::Creator: return "";
    }
    // Reached only by a value that none of the cases names.
    return "";
}
}  // namespace

InternetCreateGameSlots::InternetCreateGameSlots(vm::Node* parent, vm::Vec3 pos, SlotType start) : slotType(start) {
    widget = parent->AddChild<vm::Button>("CreateSlot");
    widget->size = {220, 250};
    widget->localPosition = pos;
    widget->color = MenuStyle::parchmentDark;
    widget->outline = 3;
    widget->outlineColor = MenuStyle::ink;
    widget->raycastTarget = true;
    widget->onClick.Add([this] { Clicked(); });
    widget->disabledTint = {225, 220, 205, 255};  // the creator's seat is fixed, not switched off
    mainImage = widget->AddChild<vm::Image>("SlotImage");
    mainImage->size = {130, 130};
    mainImage->localPosition = {0, 45, 0};
    mainImage->raycastTarget = false;  // a tap on the picture is a tap on the seat
    text = MenuStyle::MakeLabel(widget, "SlotText", "", {0, -55, 0}, {210, 60}, 28);
    inviteButton = MenuStyle::MakeButton(widget, "InviteButton", "Choose", {0, -100, 0}, {170, 50}, 26);
    inviteButton->onClick.Add([this] { Invite(); });
}

void InternetCreateGameSlots::UpdateUI() {
    inviteButton->SetActive(false);
    // A redraw forgets the chosen friend, so a seat cycled round to Invite again starts without a
    // name.
    invitedName.clear();
    text->text = typeCaption(slotType);
    size_t at = static_cast<size_t>(slotType);
    // The kind's numeric value is the index into sprs, so that array has to keep the order of
    // SlotType; a value past its end shows the first picture.
    mainImage->picture = at < sprs.size() ? sprs[at] : sprs[0];
    widget->interactable = true;
    if (slotType == SlotType::Creator) {
        if (LoginMaster::login) {
            if (hooks.avatarPicture) mainImage->picture = hooks.avatarPicture(LoginMaster::login->icon);
            text->text = Backend::Shown(LoginMaster::login->username.value_or(""), Backend::nameChars);
        }
        widget->interactable = false;
    } else if (slotType == SlotType::Invite) {
        inviteButton->SetActive(true);
    }
    if (hooks.slotsChanged) hooks.slotsChanged();
}

void InternetCreateGameSlots::Clicked() {
    if (slotType == SlotType::Creator) return;
    // Round the kinds a seat can be, the computer included, so a seat made empty can be a
    // computer again.
    switch (slotType) {
        case SlotType::Empty: slotType = SlotType::Open; break;
        case SlotType::Open: slotType = SlotType::Invite; break;
        case SlotType::Invite: slotType = SlotType::AI; break;
        // The computer seat lands here and wraps round to Empty.
        default: slotType = SlotType::Empty; break;
    }
    UpdateUI();
}

// The callback holds this, so the seat has to live until the chooser has answered.
void InternetCreateGameSlots::Invite() {
    if (hooks.selectFriend)
        hooks.selectFriend([this](const std::string& name, int icon) { InviteCallBack(name, icon); });
}

// Draws the friend directly instead of through UpdateUI, which would clear the name again. The
// label gets the Shown form and invitedName the name as given; it is set before slotsChanged
// because the panel reads it there.
void InternetCreateGameSlots::InviteCallBack(const std::string& name, int icon) {
    if (hooks.avatarPicture) mainImage->picture = hooks.avatarPicture(icon);
    text->text = Backend::Shown(name, Backend::nameChars);
    invitedName = name;
    if (hooks.closeChooser) hooks.closeChooser();
    if (hooks.slotsChanged) hooks.slotsChanged();
}
