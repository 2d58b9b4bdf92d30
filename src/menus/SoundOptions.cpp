/*
 * Builds the volume panel once, hidden, and ties its two sliders to the static volumes in
 * SoundMaster. Dragging writes the static value; releasing saves both volumes through SoundMaster.
 * Music follows the drag, while the effect players get their new volume on release. Show and Hide
 * also add and remove the panel's back action, so they have to be used as a pair.
 */
#include "menus/SoundOptions.h"

#include "ui_kit/AndroidBackButtonMaster.h"
#include "menus/GameSound.h"
#include "ui_kit/MenuStyle.h"
#include "menus/SoundHolder.h"
#include "menus/SoundMaster.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Slider.h"

using namespace MenuStyle;

SoundOptions::SoundOptions(vm::Node* parent) {
    float w = static_cast<float>(vm::Screen::width), h = static_cast<float>(vm::Screen::height);
    blocker = MakeBlocker(parent, "SoundOptions");
    panel = MakePanel(blocker, "SoundPanel", {0, 0, 0}, {900, 560});
    (void)w;
    (void)h;
    MakeLabel(panel, "SoundTitle", "Sound", {0, 210, 0}, {800, 90}, 64)->face = vm::TextFace::Serif;
    MakeLabel(panel, "EffectsLabel", "Effects", {-250, 80, 0}, {300, 60}, 40)->align = vm::TextAlign::Left;
    soundSlider = MakeSlider(panel, "SoundSlider", {110, 80, 0}, 420, 0, 1, SoundMaster::Sound_Volume);
    MakeLabel(panel, "MusicLabel", "Music", {-250, -40, 0}, {300, 60}, 40)->align = vm::TextAlign::Left;
    musicSlider = MakeSlider(panel, "MusicSlider", {110, -40, 0}, 420, 0, 1, SoundMaster::Music_Volume);
    closeButton = MakeButton(panel, "SoundClose", "Close", {0, -190, 0}, {300, 90});
    // The handlers capture this, so the object must outlive any click or drag that can still reach
    // these widgets.
    closeButton->onClick.Add([this] {
        GameSound::Button();
        Hide();
    });
    soundSlider->onValueChanged.Add([this](float v) { ChangeSound(v); });
    soundSlider->onRelease.Add([this](float) { FinishChangeSound(); });
    musicSlider->onValueChanged.Add([this](float v) { ChangeMusic(v); });
    musicSlider->onRelease.Add([this](float) { FinishChangeMusicSound(); });
    blocker->SetActive(false);
}

SoundOptions::~SoundOptions() = default;

void SoundOptions::Show() {
    // The volumes may have changed since the sliders were built, for instance when the settings
    // file was read, so both are set again at each opening.
    soundSlider->SetValue(SoundMaster::Sound_Volume, false);
    musicSlider->SetValue(SoundMaster::Music_Volume, false);
    blocker->SetActive(true);
    blocker->SetAsLastSibling();
    AndroidBackButtonMaster::SetupBack([this] { Hide(); }, this, "Hide");
}

void SoundOptions::Hide() {
    blocker->SetActive(false);
    // The same owner and name as in Show identify the entry to take off; change them together.
    AndroidBackButtonMaster::RemoveBack(this, "Hide");
}

bool SoundOptions::Showing() const { return blocker->activeSelf(); }

void SoundOptions::ChangeSound(float p) { SoundMaster::Sound_Volume = p; }

void SoundOptions::ChangeMusic(float p) {
    SoundMaster::Music_Volume = p;
    // The static value is stored first, so the choice is kept even when no music player exists
    // yet.
    if (MusicMaster::instnace) MusicMaster::instnace->ChangeVolume(p);
}

void SoundOptions::FinishChangeSound() {
    if (SoundMaster* sm = SoundMaster::instance) {
        // The players take the new volume before the sample starts, so the sample is heard at the
        // level just chosen.
        sm->ChangeVolume(SoundMaster::Sound_Volume);
        if (SoundHolder::instnace) sm->PlaySound(SoundHolder::instnace->inkSound);
        sm->Save();
    }
}

void SoundOptions::FinishChangeMusicSound() {
    // The music already has its level from the drag; only the saving is left.
    if (SoundMaster::instance) SoundMaster::instance->Save();
}
