#pragma once
#include <memory>
#include <optional>

#include "game/PresentationSpeed.h"

namespace vm {
class EngineThread;
}

// One table's world on the calling thread. While it lives, the rule settings (`Game_Rules`), the
// random generator, the presentation speed, the game log and every single instance reached
// through a static name (`GameMaster::instance`, `ScoringMaster::instnace()` ...) are this
// thread's and nobody else's: those names are per-thread access points to the current table.
// It starts from the rules' initial values with a clean engine, input and scene, and leaves the
// thread the same way. `Game_Single`, the hand-over record between scenes, is per thread too.
class TableContext {
public:
    struct Options {
        PresentationSpeed speed = PresentationSpeed::Normal;
        std::optional<int> seed;  // seeds the table's generator; none: left as it is
        // The thread runs an engine of its own (a second table beside the main thread's).
        bool ownEngine = false;
    };

    TableContext();
    explicit TableContext(const Options& options);
    ~TableContext();
    TableContext(const TableContext&) = delete;
    TableContext& operator=(const TableContext&) = delete;

    PresentationSpeed speed() const { return Presentation::speed; }

private:
    static void Clear();
    std::unique_ptr<vm::EngineThread> engine_;
};
