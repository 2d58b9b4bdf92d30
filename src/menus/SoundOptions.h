#pragma once

namespace vm {
class Node;
class Image;
class Slider;
class Button;
}  // namespace vm

// The volume panel: an effects slider that takes effect when released (with a sample sound) and a
// music slider that changes the music at once. Both save the settings when released.
class SoundOptions {
public:
    explicit SoundOptions(vm::Node* parent);
    ~SoundOptions();
    SoundOptions(const SoundOptions&) = delete;
    SoundOptions& operator=(const SoundOptions&) = delete;

    vm::Image* blocker = nullptr;
    vm::Image* panel = nullptr;
    vm::Slider* musicSlider = nullptr;
    vm::Slider* soundSlider = nullptr;
    vm::Button* closeButton = nullptr;

    void Show();
    void Hide();
    bool Showing() const;

    void ChangeSound(float p);
    void ChangeMusic(float p);
    void FinishChangeSound();
    void FinishChangeMusicSound();
};
