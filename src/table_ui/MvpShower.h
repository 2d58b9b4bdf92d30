#pragma once
#include <optional>

#include "platform/Vec.h"
#include "table_ui/ReplayShower.h"

// The best-turn viewer of the end-of-game overlay: the seat's picture on its colour, the coins
// and prestige of its best turn and the word, smaller than in a replay.
class MvpShower : public ReplayShower {
public:
    // `under`: the overlay part it draws in; `pos`: its centre there.
    MvpShower(vm::Node* under, vm::Vec3 pos);

    vm::Node* root = nullptr;
    vm::Label* noBestTurnText = nullptr;

    using ReplayShower::LoadReplay;
    // `seat`: the seat the turn was chosen for (shown with a note when it has no best turn).
    void LoadReplay(const std::optional<MVPTurn>& r, PlayerBase* seat);
};
