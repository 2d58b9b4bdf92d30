#pragma once

namespace vm {

class Scene;

// The main menu: the title, Play (opens the table once scene "Main" exists) and Quit.
class MenuScene {
public:
    static constexpr const char* clickSound = "sounds/click.wav";
    static void Build(Scene& scene);
};

}  // namespace vm
