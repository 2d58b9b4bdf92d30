#pragma once
#include "platform/PartName.h"
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Vec.h"

namespace vm {
class Image;
}

class BaseCard;
class PlayerBase;
class SaveGame;

// The guided first game: a fixed one-seat game on the ordinary table, the rules narrowed so the
// player can only do what the current text asks, and 42 texts that advance on a tap anywhere or
// when the table reports the expected action.
class TutorialMaster {
public:
    static inline thread_local TutorialMaster* instnace = nullptr;

    // One step of the script.
    struct TutoiralText {
        std::string text;
        bool useImage = false;      // show the next pointer picture with the text
        bool requireClick = false;  // never read
        std::vector<std::function<void()>> action;  // run in order when the step is shown
    };

    // What the script reaches above the rules: the pointer, the zoom view, the way out and the
    // tutorial's own box. The scene fills them in; each may be empty on a headless table.
    struct Hooks {
        std::function<void(std::function<void()>)> touchAnywhere;  // the next tap anywhere runs it once
        std::function<void(bool)> blockZoom;
        std::function<void()> cancelZoom;
        std::function<void(std::function<void(BaseCard*)>)> subscribeCardZoomed;
        std::function<void()> leaveTable;  // back to the main menu
        std::function<void(const std::string&)> setMainText;
        std::function<void()> hideImages;
        std::function<void()> showNextImage;
        std::function<void(int)> moveTextBox;
        std::function<void(bool)> tapHint;  // whether the shown step waits for a tap
        // A panel above the script is open (the table's menu, a question): taps are its own.
        std::function<bool()> paused;
    } hooks;

    TutorialMaster();
    ~TutorialMaster();
    TutorialMaster(const TutorialMaster&) = delete;
    TutorialMaster& operator=(const TutorialMaster&) = delete;

    std::deque<TutoiralText> que;
    std::vector<uint8_t> tutorialDict;             // the tutorial's word list (asset bytes)
    std::string arrowImage = "art/tutorial/arrow.svg";  // the picture copied onto cards
    vm::Vec2 arrowSize{56, 84};
    std::string zoomString = "Adventure19";
    PlayerBase* player = nullptr;

    // What a person sees now: the number of the step shown (1 to 42, 0 before the first) and its text.
    int stepShown = 0;
    std::string currentText;
    bool waitingForTap = false;

    // The fixed game the table is built from.
    static std::shared_ptr<SaveGame> GetTutorialSave();

    // Narrows the table and builds the script. Run once the table holds the fixed game and
    // before its first turn starts: the first text comes with that turn.
    void SetUp();

    void ShowNext();
    void WordSubmitted();
    void CardBought(BaseCard* b);
    void PlayerTurnStart(PlayerBase* p);
    void CardZoomed(BaseCard* b);
    // An arrow on the card, `offset` from it and turned `rotationDeg` counter-clockwise.
    vm::Image* CreateArrowImage(BaseCard* onto, vm::Vec3 offset, float rotationDeg);
    void ClearAllCards();

private:
    void BuildSteps();
    void Tap(std::function<void()> then);
    void TapNext();
    void Arrow(BaseCard* card, float dx, float dy, float a);
    void ArrowOn(const std::string& id, float dx, float dy, float a);
    void ArrowOnOffer(size_t slot, float dx, float dy, float a);
    void HandWildsOff();
    void Allow(const std::string& id);
    // Narrows the dictionary to that one word of the tutorial's list.
    void AcceptOnly(const std::string& word);
    BaseCard* FindOwnCard(const std::string& id) const;
    bool zoomSubscribed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

template <>
struct vm::PartNameOf<TutorialMaster> {
    static TutorialMaster*& Slot() { return TutorialMaster::instnace; }
};
