/*
 * Resets the thread's engine, input, rule settings and presentation speed when a table begins and
 * again when it ends.
 */
#include "game/TableContext.h"

#include "game/Game_Rules.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Scene.h"

TableContext::TableContext() : TableContext(Options{}) {}

TableContext::TableContext(const Options& o) {
    if (o.ownEngine) engine_ = std::make_unique<vm::EngineThread>();
    Clear();
    Presentation::speed = o.speed;
    if (o.seed) vm::Random::InitState(*o.seed);
}

TableContext::~TableContext() {
    vm::SceneManager::Unload();
    Clear();
    // Released last, because unloading the scene and Clear come first and Clear still calls the
    // engine.
    engine_.reset();
}

void TableContext::Clear() {
    vm::Engine::Get().Reset();
    vm::Input::Reset();
    Game_Rules::Reset();
    Presentation::speed = PresentationSpeed::Normal;
}
