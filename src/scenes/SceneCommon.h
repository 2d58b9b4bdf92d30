#pragma once

namespace vm {
class Scene;
class Node;
}  // namespace vm

// What every scene starts with: the game's sound (started once per process), the frame-rate cap,
// the back key and the overlays' link to it, and a background.
namespace SceneCommon {
// `makeParts`: false only joins the hooks again (after a builder has reset them).
void Start(vm::Scene& scene, bool makeParts = true);
// The dark leather backdrop of the menus, with a faint frame.
void Backdrop(vm::Node* root);
}  // namespace SceneCommon
