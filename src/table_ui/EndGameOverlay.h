#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vm {
class Node;
class Image;
class Label;
class Button;
}  // namespace vm

class PlayerBase;
class ScoreTrack;
class MvpShower;

// The end of the game: one track per seat, a star for each winner, the best turn of the game, a
// screenshot to share and the way back to the menus.
class EndGameOverlay {
public:
    static inline thread_local EndGameOverlay* instnace = nullptr;
    static constexpr int kMaxSeats = 5;

    explicit EndGameOverlay(vm::Node* under);
    ~EndGameOverlay();
    EndGameOverlay(const EndGameOverlay&) = delete;
    EndGameOverlay& operator=(const EndGameOverlay&) = delete;

    vm::Image* blocker = nullptr;
    vm::Image* parent = nullptr;  // the panel
    vm::Label* titleText = nullptr;
    std::vector<std::unique_ptr<ScoreTrack>> tracks;
    std::vector<vm::Button*> deckButtons;
    std::unique_ptr<MvpShower> mvpShower;
    vm::Image* victoryImage = nullptr;  // the star template
    std::vector<vm::Image*> stars;
    vm::Label* bestTurnTitle = nullptr;
    vm::Label* shareText = nullptr;
    vm::Button* menuButton = nullptr;
    vm::Button* leaveButton = nullptr;  // online games: takes the finished game off the player's list
    PlayerBase* bestTurnSeat = nullptr;

    void SetupEndGame();
    void ShowDeck(int pos);
    void MainMenu();
    // Asks, then leaves the finished online game on the server (`onlineLeave`).
    void LeaveGame();
    // Shows the add-friend button of every person's track whose name is neither the signed-in
    // player's (`me`) nor a friend's.
    void DoFriendButtons(const std::vector<std::string>& friends, const std::string& me);
    bool Showing() const;

    // The online part: asks for the friend list of an online game and answers DoFriendButtons
    // with it and the signed-in player's name.
    static inline thread_local std::function<void(EndGameOverlay*)> onlineFriends;
    // The online part: leaves the table's game on the server and goes back to the online screen.
    static inline thread_local std::function<void()> onlineLeave;
    static inline thread_local std::string onlineLeaveQuestion = "Leave Game?";  // asked first
    // Screenshot taking (tests and tables without a window put their own here); returns the path
    // saved to, or empty.
    static inline thread_local std::function<std::string()> takeScreenshot;

    void ScreenshotTaken(const std::string& path);

private:
    void PlaceStar(int track);
    bool online_ = false;
};
