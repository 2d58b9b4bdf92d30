#pragma once
#include "game/Game_Single.h"
#include "game/TableContext.h"
#include "support/OwnDataFolder.h"

// A fresh table world for one test: the table context (rules at their initial values, a clean
// engine, input, scene and presentation speed on this thread) and an empty hand-over record.
// Fixtures hold one for the length of a test instead of resetting globals themselves. Unless the
// test chose a data folder, the table saves into a fresh one of its own (see OwnDataFolder).
class TableWorld {
public:
    explicit TableWorld(const TableContext::Options& options = {}) : context_(options) { Game_Single::Reset(); }
    ~TableWorld() { Game_Single::Reset(); }
    TableWorld(const TableWorld&) = delete;
    TableWorld& operator=(const TableWorld&) = delete;

private:
    // First made, last gone: the table's last save lands in it before it is removed.
    OwnDataFolder data_;
    TableContext context_;
};
