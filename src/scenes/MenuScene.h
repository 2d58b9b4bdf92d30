#pragma once

namespace vm {
class Scene;
}

// The main menu: the intro and title, the menu buttons, the volume panel and the questions.
class MenuScene {
public:
    static void Build(vm::Scene& scene);
};
