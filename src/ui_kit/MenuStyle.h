#pragma once
#include <string>

#include "platform/Vec.h"

namespace vm {
class Node;
class Button;
class Image;
class Label;
class Toggle;
class Slider;
}  // namespace vm

// The look shared by the menus, the lobby and their panels: parchment buttons with ink text on
// dark leather, and the controls built in that look.
namespace MenuStyle {

inline constexpr vm::Color parchment{236, 226, 198, 255};
inline constexpr vm::Color parchmentDark{214, 200, 164, 255};
inline constexpr vm::Color ink{52, 38, 30, 255};
inline constexpr vm::Color leather{70, 48, 40, 255};
inline constexpr vm::Color leatherDark{48, 32, 27, 255};
inline constexpr vm::Color shade{0, 0, 0, 150};
inline constexpr vm::Color gold{214, 172, 78, 255};

vm::Button* MakeButton(vm::Node* parent, const std::string& name, const std::string& caption, vm::Vec3 pos,
                       vm::Vec2 size, int fontSize = 44);
vm::Label* MakeLabel(vm::Node* parent, const std::string& name, const std::string& text, vm::Vec3 pos, vm::Vec2 size,
                     int fontSize, vm::Color color = ink);
// A framed panel (parchment with an ink outline) centred on `pos`.
vm::Image* MakePanel(vm::Node* parent, const std::string& name, vm::Vec3 pos, vm::Vec2 size);
// A full-screen shade that swallows every touch behind a panel; it draws under the panel made on it.
vm::Image* MakeBlocker(vm::Node* parent, const std::string& name);
vm::Toggle* MakeToggle(vm::Node* parent, const std::string& name, const std::string& caption, vm::Vec3 pos,
                       bool on);
vm::Slider* MakeSlider(vm::Node* parent, const std::string& name, vm::Vec3 pos, float width, float lo, float hi,
                       float value);

}  // namespace MenuStyle
