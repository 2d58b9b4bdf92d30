#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Vec.h"

namespace vm {
class Node;
class Image;
class Label;
}  // namespace vm

// The tutorial's text box and its pointer pictures, drawn over the whole table. The box moves
// between its anchors so that it never hides what a step talks about.
class TutorialUI : public vm::Behaviour {
public:
    static inline thread_local TutorialUI* instance = nullptr;

    // Where the box may stand, each with its own size and text size.
    struct Anchor {
        vm::Vec3 pos;
        vm::Vec2 size{1000, 190};
        int fontSize = 28;
    };
    struct Pointer {
        vm::Vec3 pos;
        float rotation = 0;  // counter-clockwise; 0 points up
    };

    // `parent`: the table's root; the box stays its last child.
    TutorialUI(vm::Node* parent, std::vector<Anchor> anchors, const std::string& pointerPicture, vm::Vec2 pointerSize,
               const std::vector<Pointer>& pointers);
    ~TutorialUI() override;

    vm::Node* root = nullptr;
    vm::Image* box = nullptr;       // the movable text box
    vm::Label* mainText = nullptr;  // child of the box
    vm::Label* tapText = nullptr;   // "Tap anywhere to continue", while a step waits for a tap
    std::vector<vm::Image*> allPointerImages;
    int currentPos = 0;
    std::vector<vm::Vec3> boxPos;
    std::vector<Anchor> anchors;
    // Hidden while it is true: a panel the player must use is open (the table's menu, the letter
    // chooser, a question).
    std::function<bool()> hideWhile;
    bool pressedOverPanel = false;

    void SetMainText(const std::string& text);
    void HideImages();
    void ShowNextImage();
    void MoveTextBox(int pos);
    void ShowTapHint(bool on);

    // Whether a tap is the panel's and not the script's: the panel is open, or was when the
    // finger went down (the tap that closes it).
    bool Paused() const;

    void Update() override;
    void LateUpdate() override;
};
