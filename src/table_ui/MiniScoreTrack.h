#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Vec.h"

namespace vm {
class Node;
class Image;
class Label;
class Button;
}  // namespace vm

class PlayerBase;

// One seat's book marker on the mini score track.
class MiniBook {
public:
    vm::Node* root = nullptr;
    vm::Image* background = nullptr;
    vm::Image* mainImage = nullptr;
    // The seat's prestige in a chip of its colour beside the marker.
    vm::Image* scoreChip = nullptr;
    vm::Label* scoreText = nullptr;
    PlayerBase* player = nullptr;
};

// The small bar on the table from 0 to the prestige target with one book marker per seat; it
// follows every prestige change and draws the seat whose turn it is over the others.
class MiniScoreTrack {
public:
    static inline thread_local MiniScoreTrack* instance = nullptr;

    // `pos`: the bar's centre under `parent`; `width`: the bar's full scale.
    MiniScoreTrack(vm::Node* parent, vm::Vec3 pos, float width);
    ~MiniScoreTrack();
    MiniScoreTrack(const MiniScoreTrack&) = delete;
    MiniScoreTrack& operator=(const MiniScoreTrack&) = delete;

    vm::Node* root = nullptr;
    vm::Image* track = nullptr;
    vm::Button* openButton = nullptr;  // the bar opens the score overlay
    vm::Label* targetText = nullptr;   // the prestige target at the bar's right end
    std::vector<std::unique_ptr<MiniBook>> books;
    vm::Node* chips = nullptr;  // the books' prestige chips, drawn over all books

    // Runs once the game is set up.
    void Init();
    void TurnStart(PlayerBase* p);
    void UpdateBooksPositions();
    void CreateBook(PlayerBase* p);
    // Where a seat's book sits: its share of the target along the bar, capped at the right end.
    vm::Vec3 BookPosition(const PlayerBase* p) const;
    // The target as the bar's end shows it; empty when the game has none.
    static std::string TargetText();

private:
    bool initialised_ = false;
};
