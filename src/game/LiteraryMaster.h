#pragma once
#include <array>
#include <string>

#include "persistence/SaveLiterary.h"

namespace vm {
class Node;
class Image;
class Label;
class Button;
}  // namespace vm

class PlayerBase;

// The table's literary award: claimed by the first long enough word, taken over or raised by a
// longer one, and worth prestige to its holder at the end of the game. With the rule off it still
// moves, but is never shown and pays nothing.
class LiteraryMaster {
public:
    static inline thread_local LiteraryMaster* instance = nullptr;

    // parent: where the award and its explanation panel go.
    explicit LiteraryMaster(vm::Node* parent);
    ~LiteraryMaster();
    LiteraryMaster(const LiteraryMaster&) = delete;
    LiteraryMaster& operator=(const LiteraryMaster&) = delete;

    int id = -1;  // holder's seat ID; -1 unclaimed
    int pos = 0;  // level reached, 0 ... 5

    vm::Node* root = nullptr;  // placed by the scene
    vm::Button* openButton = nullptr;  // the award's frame; pressing it shows the explanation
    vm::Image* mainImage = nullptr;    // the award at its level, shown once claimed
    std::array<std::string, 6> spr{};  // award picture by level
    vm::Label* levelText = nullptr;     // the level, for the plain look
    vm::Image* playerImage = nullptr;
    vm::Image* playerColor = nullptr;
    vm::Node* overlay = nullptr;
    vm::Label* litText = nullptr;

    void WorldSpelt(int length, PlayerBase* player);
    void GameEnd();
    void UpdateText();
    void ToggleOverlay(bool b);

    SaveLiterary GetSave() const { return {id, pos}; }
    void Load(const SaveLiterary& s);

    // The explanation as the current seat reads it.
    std::string DisplayText() const;

private:
    PlayerBase* Holder() const;
    int turnStartSubscription_ = 0;
};
