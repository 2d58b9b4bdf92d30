#pragma once
#include <array>
#include <string>

namespace vm {
class Node;
class Image;
class Label;
class Button;
class ScrollView;
}  // namespace vm

class SoundOptions;

// The table's menu: the rules in force, how to play, the volume panel and the way back to the main
// menu (asked first; the table saves after every turn, so leaving loses nothing finished).
class MenuInGame {
public:
    static inline thread_local MenuInGame* instance = nullptr;  // the calling thread's table's

    explicit MenuInGame(vm::Node* parent);
    ~MenuInGame();
    MenuInGame(const MenuInGame&) = delete;
    MenuInGame& operator=(const MenuInGame&) = delete;

    vm::Image* blocker = nullptr;
    vm::Image* parent = nullptr;  // the menu panel
    vm::Label* gameRuleText = nullptr;
    std::array<vm::Image*, 3> checkImages{};
    std::array<std::string, 2> checkSprites{"menus/check_on.svg", "menus/check_off.svg"};
    vm::ScrollView* scroll = nullptr;
    vm::Button* resumeButton = nullptr;
    vm::Button* soundButton = nullptr;
    vm::Button* mainMenuButton = nullptr;
    SoundOptions* soundOptions = nullptr;

    void ShowMenu();
    void HideMenu();
    void Menu();
    void BypassMenu();
    void UpdateRuleText();
    bool Showing() const;

    // The rules summary shared with the lobby: "Hardcore: \nAdverts: ..." with the target's number,
    // or "Infinite" from 200 up; `prestigeWord` is how the last line spells it.
    static std::string RuleText(const char* prestigeWord);
    // The picture index (0 on, 1 off) of hardcore, adverts and literary awards.
    static std::array<int, 3> RuleChecks();
};
