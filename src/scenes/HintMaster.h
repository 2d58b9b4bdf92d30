#pragma once
#include <string>
#include <vector>

#include "platform/Behaviour.h"

class PlayerBase;

// The developer's hint: P and O pressed in the same frame on a human seat's turn writes the best
// word of the hand and play area to the game log. Checked after the frame's other work.
class HintMaster : public vm::Behaviour {
public:
    static inline thread_local HintMaster* instance = nullptr;
    HintMaster();
    ~HintMaster() override;

    // The letters searched: the hand's, then the play area's, lower-cased.
    static std::vector<std::string> HintLetters(const PlayerBase& seat);
    // Writes the hint line for the seat; false when there is no seat to help or no word.
    bool Hint(PlayerBase* seat);

    void LateUpdate() override;
};
