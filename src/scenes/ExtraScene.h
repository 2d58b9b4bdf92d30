#pragma once

namespace vm {
class Scene;
}

// Scene "Extra": the card viewer with every card of the catalogue.
void BuildExtraScene(vm::Scene& scene);
