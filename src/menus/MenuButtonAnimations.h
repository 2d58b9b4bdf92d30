#pragma once
#include <memory>
#include <vector>

#include "platform/Behaviour.h"

namespace vm {
class Node;
class Image;
class Label;
class Button;
class VideoPlayer;
}  // namespace vm

// The intro in front of the main menu: the title's letter cards are dealt onto the table, an ink
// line is drawn under them and the subtitle appears. It plays once per process; the skip button
// ends it early. The letters stay as the menu's title.
class MenuButtonAnimations : public vm::Behaviour {
public:
    static inline bool videoWatched = false;
    static constexpr double kLength = 3.6;

    // `titleParent`: where the title is drawn; `buttonParent`: the menu buttons, hidden while it plays.
    MenuButtonAnimations(vm::Node* titleParent, vm::Node* buttonParent, vm::Button* skipButton);
    ~MenuButtonAnimations() override;

    vm::VideoPlayer* player = nullptr;
    vm::Node* buttonParent = nullptr;
    vm::Button* skipButton = nullptr;
    std::vector<vm::Image*> letters;
    vm::Image* underline = nullptr;
    vm::Label* subtitle = nullptr;

    // Starts the intro, or shows the menu at once when it was watched already.
    void Start();
    void SkipThatMother();
    void Update() override;

private:
    void Finish();
    void Pose(double t);
    double posed_ = -1;
    std::unique_ptr<vm::VideoPlayer> playerOwned_;
};
