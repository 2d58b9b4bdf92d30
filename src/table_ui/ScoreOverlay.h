#pragma once
#include <memory>
#include <vector>

namespace vm {
class Node;
class Image;
class Label;
class Button;
}  // namespace vm

class PlayerBase;
class ScoreTrack;

// The race for prestige, opened from the table: one track per seat with its picture, colour, name
// and prestige, and a button that shows the seat's cards.
class ScoreOverlay {
public:
    static inline thread_local ScoreOverlay* instance = nullptr;
    static constexpr int kMaxSeats = 5;

    explicit ScoreOverlay(vm::Node* parent);
    ~ScoreOverlay();
    ScoreOverlay(const ScoreOverlay&) = delete;
    ScoreOverlay& operator=(const ScoreOverlay&) = delete;

    vm::Image* blocker = nullptr;
    vm::Image* parent = nullptr;  // the panel
    std::vector<std::unique_ptr<ScoreTrack>> allTracks;
    std::vector<vm::Button*> deckButtons;
    vm::Label* victoryCount = nullptr;
    vm::Button* closeButton = nullptr;

    void ShowScores();
    void SetupOverlay(const std::vector<float>& percents, const std::vector<PlayerBase*>& p);
    void ClearOverlay();
    void ShowDeck(int pos);
    bool Showing() const;

    // A seat's draw pile followed by its discard pile in the table's card viewer.
    static void ShowSeatDeck(PlayerBase* p);
};
