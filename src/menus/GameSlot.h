#pragma once
#include <array>
#include <functional>
#include <string>

namespace vm {
class Button;
class Image;
class Label;
class Node;
}  // namespace vm

// One row of an online games list: the seats, an info line, the rules' check pictures, the
// prestige target, the "other" button (play, join) and the leave button.
class GameSlot {
public:
    using Call = std::function<void(const std::string&)>;
    // A question with a yes answer (the confirmation overlay); without one the leave button acts at once.
    using Confirm = std::function<void(const std::string&, std::function<void()>)>;

    GameSlot(vm::Node* parent, float width);

    vm::Button* row = nullptr;  // pressing the row
    vm::Label* mainText = nullptr;
    vm::Label* otherText = nullptr;
    vm::Button* otherBut = nullptr;
    vm::Button* but = nullptr;
    std::array<std::string, 3> sprs{"menus/button_leave.svg", "menus/button_play.svg", "menus/button_join.svg"};
    std::array<std::string, 2> checkSprites{"menus/check_on.svg", "menus/check_off.svg"};
    vm::Image* advertCheck = nullptr;
    vm::Image* hardcoreCheck = nullptr;
    vm::Image* literaryCheck = nullptr;
    vm::Label* presteigeCount = nullptr;
    vm::Label* presteigeCaption = nullptr;
    Call callBack, buttonCallBack;
    std::string pos;  // the game id
    Confirm confirm;
    // Asked before the leave button acts; says when leaving ends the game for everyone.
    std::string leaveQuestion = "Leave Game?";

    void Setup(const std::string& main, const std::string& otherbut, const std::string& other, Call call,
               const std::string& gameID, Call butCall, bool ad, bool lit, bool hard, int pres);
    // A round-limit game shows its rounds where others show their prestige target.
    void ShowRounds(int rounds);
    void Pressed();
    void LeavePressed();
};
