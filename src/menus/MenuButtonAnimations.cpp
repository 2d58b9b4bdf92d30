/*
 * Builds the title from letter cards and animates it as a function of time alone. The video player
 * serves as the clock: Update passes its time to Pose, which works out each card, the underline
 * and the subtitle from that time without stepping from the previous frame. The end of the clip,
 * the skip button and an intro already watched all lead to Finish, which brings the buttons back
 * and poses the last moment.
 */
#include "menus/MenuButtonAnimations.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ui_kit/MenuStyle.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/VideoPlayer.h"

namespace {
constexpr const char* kTitle = "VELLUMARK";
// A step of 146 leaves a gap of 18 between cards 128 wide.
constexpr float kCardW = 128, kCardH = 168, kStep = 146;
constexpr double kDealGap = 0.22, kDealTime = 0.5;

// Fast at first, then slowing: half the time gives 1 - 0.125 = 0.875. The clamp lets callers pass
// times before the start (0) or after the end (1).
float easeOut(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return static_cast<float>(1 - (1 - x) * (1 - x) * (1 - x));
}
}  // namespace

MenuButtonAnimations::MenuButtonAnimations(vm::Node* titleParent, vm::Node* buttons, vm::Button* skip)
    : buttonParent(buttons), skipButton(skip) {
    playerOwned_ = std::make_unique<vm::VideoPlayer>();
    player = playerOwned_.get();
    player->clip = "intro";
    player->length = kLength;
    const std::string title = kTitle;
    const float n = static_cast<float>(title.size());
    for (size_t i = 0; i < title.size(); ++i) {
        auto* card = titleParent->AddChild<vm::Image>("TitleLetter" + std::to_string(i));
        card->size = {kCardW, kCardH};
        card->color = MenuStyle::parchment;
        card->outline = 4;
        card->outlineColor = MenuStyle::ink;
        auto* letter = MenuStyle::MakeLabel(card, "Letter", std::string(1, title[i]), {0, 6, 0}, {kCardW, kCardH}, 104);
        letter->wrap = false;
        letter->face = vm::TextFace::Serif;
        auto* pip = card->AddChild<vm::Image>("Pip");
        pip->size = {18, 18};
        pip->localPosition = {-kCardW / 2 + 20, kCardH / 2 - 20, 0};
        pip->color = MenuStyle::gold;
        // Centres the row on the parent: nine letters run from -4 * 146 = -584 to 584. Pose keeps
        // this x and rewrites only height and rotation.
        card->localPosition = {(static_cast<float>(i) - (n - 1) / 2) * kStep, 0, 0};
        letters.push_back(card);
    }
    underline = titleParent->AddChild<vm::Image>("TitleUnderline");
    underline->color = MenuStyle::gold;
    underline->localPosition = {0, -kCardH / 2 - 34, 0};
    subtitle = MenuStyle::MakeLabel(titleParent, "Subtitle", "a game of words, decks and stories",
                                    {0, -kCardH / 2 - 90, 0}, {1200, 60}, 40, MenuStyle::parchment);
    if (skipButton) skipButton->onClick.Add([this] { SkipThatMother(); });
}

MenuButtonAnimations::~MenuButtonAnimations() = default;

void MenuButtonAnimations::Start() {
    if (videoWatched) {
        player->Stop();
        Finish();
        return;
    }
    if (buttonParent) buttonParent->SetActive(false);
    if (skipButton) skipButton->SetActive(true);
    player->ended.Add([this] { Finish(); }, this, "Finish");
    player->Play();
    // At time 0 no card has started yet, so the title is hidden before the first Update.
    Pose(0);
}

void MenuButtonAnimations::SkipThatMother() {
    player->Stop();
    Finish();
}

void MenuButtonAnimations::Finish() {
    if (buttonParent) buttonParent->SetActive(true);
    if (skipButton) skipButton->SetActive(false);
    videoWatched = true;
    Pose(kLength);
}

void MenuButtonAnimations::Update() {
    if (player->isPlaying()) Pose(player->time());
}

void MenuButtonAnimations::Pose(double t) {
    t = std::clamp(t, 0.0, kLength);
    // posed_ starts at -1, outside the clamped range, so the first call always gets through.
    if (t == posed_) return;
    posed_ = t;
    const float lift = static_cast<float>(vm::Screen::height) * 0.6f;
    for (size_t i = 0; i < letters.size(); ++i) {
        vm::Image* card = letters[i];
        double start = 0.15 + kDealGap * static_cast<double>(i);
        // Card 0 starts at 0.15, so at 0.4 it is half through its time and k is 0.875: an eighth
        // of the lift remains, and the tilt is -3 - 5 = -8 degrees.
        float k = easeOut((t - start) / kDealTime);
        float x = card->localPosition.x;
        float rest = (i % 2 ? 3.0f : -3.0f);
        card->localPosition = {x, (1 - k) * lift, 0};
        card->rotation = rest + (1 - k) * (i % 2 ? 40.0f : -40.0f);
        card->SetActive(t >= start);
    }
    // With nine letters the line starts at 2.33 and is full at 2.93, and the subtitle fades in
    // from 2.73 to 3.33. A longer title moves both later; they must end within kLength, as Finish
    // poses that moment.
    const double lineStart = 0.15 + kDealGap * static_cast<double>(letters.size()) + 0.2;
    float w = easeOut((t - lineStart) / 0.6) * kStep * static_cast<float>(letters.size());
    underline->size = {w, 8};
    underline->SetActive(w > 1);
    float a = easeOut((t - lineStart - 0.4) / 0.6);
    subtitle->color.a = static_cast<uint8_t>(255 * a);
    subtitle->SetActive(a > 0.01f);
}
