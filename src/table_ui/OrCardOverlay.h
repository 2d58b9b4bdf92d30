#pragma once
#include <functional>
#include <string>

#include "ui_kit/BaseOverlay.h"

// Either-or gains: the card, the two options as buttons and the question above them.
class OrCardOverlay : public BaseOverlay {
public:
    static inline thread_local OrCardOverlay* instance = nullptr;

    explicit OrCardOverlay(vm::Node* parent);
    ~OrCardOverlay() override;

    // leftSprite / rightSprite: pictures of the two options. The buttons' captions are the two
    // halves of `topString` around " Or ", so the simple look reads without pictures too.
    void SetupOverlay(std::function<void(bool)> confirm, std::function<void()> cancel, const std::string& topString,
                      BaseCard* card, const std::string& leftSprite, const std::string& rightSprite);
    void LeftButton();
    void RightButton();
    void Cancel();

    vm::Vec3 cardPos{0, 60, 0};
    float scale = 2.0f;

    vm::Button* leftButton = nullptr;
    vm::Button* rightButton = nullptr;
    vm::Button* cancelButton = nullptr;

private:
    void Close();
    void SetOption(vm::Button* b, vm::Image* icon, const std::string& caption, const std::string& sprite);
    vm::Image* leftIcon_ = nullptr;
    vm::Image* rightIcon_ = nullptr;
    Held card_;
    std::function<void(bool)> confirm_;
    std::function<void()> cancel_;
};
