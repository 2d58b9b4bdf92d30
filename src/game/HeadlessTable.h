#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/PresentationSpeed.h"
#include "game/TableContext.h"
#include "persistence/SaveLobbyPlayer.h"

class BaseCard;
class SaveGame;
struct RulesTable;
class ScriptedPlayer;
class IConfirmPrompt;
class ITableTouch;
namespace vm {
class Scene;
template <class T>
class PartName;
}

// A table of rules only, on the calling thread: its own table world (TableContext), the rules
// table built in a scene of its own, and no window, renderer, audio or network. Its questions
// (end the turn with money left?) go to `answer`; a headless table that nobody answers never takes
// a question as a yes. The base of the simulator and of headless tools and tests.
class HeadlessTable {
public:
    struct Options {
        int seed = 1;
        // Slot order; empty: two local human seats, "Player 1" and "Player 2".
        std::vector<SaveLobbyPlayer> seats;
        int victoryTarget = 60;
        PresentationSpeed speed = PresentationSpeed::Instant;
        bool ownEngine = false;      // the calling thread runs an engine of its own
        bool saveEveryTurn = false;  // write the saved game after every turn
        // The computer seats' part of the table (AddComputerSeats in ai/ComputerSeats.h), added
        // before the game starts; a table without it refuses to start.
        std::function<void(vm::Scene&, RulesTable&)> computerSeats;
        // The saved game the table starts from (a record without a deck: a new online game);
        // none: a new local game of `seats`.
        std::shared_ptr<SaveGame> load;
        // An online game's uploads, as the game would send them (`final`: the last one of a
        // finished game). Set: an online game is saved after every turn and uploaded here.
        std::function<void(const SaveGame&, bool final)> upload;
        std::optional<int> roundLimit;  // the game's round count, when it is not the default
    };
    enum class Answer { Yes, No };

    explicit HeadlessTable(const Options& options);
    ~HeadlessTable();
    HeadlessTable(const HeadlessTable&) = delete;
    HeadlessTable& operator=(const HeadlessTable&) = delete;

    // Whether the table was built complete and its game started.
    bool Started() const { return started_; }
    bool Over() const;
    RulesTable& Rules() const { return *rules_; }
    const std::vector<std::string>& Log() const;

    Answer answer = Answer::Yes;
    int questionsAsked = 0;
    std::string lastQuestion;

    // Touches a card while the remover waits for its target (null: beside every target); false
    // when no targeting waits.
    bool Target(BaseCard* card);
    bool Targeting() const;

    // Engine steps, counted.
    void Step(int n = 1);
    long steps = 0;

private:
    class Prompt;
    class Touch;
    TableContext context_;
    std::unique_ptr<Prompt> prompt_;
    std::unique_ptr<vm::PartName<IConfirmPrompt>> promptName_;  // the table's answerer and pointer, by name
    std::unique_ptr<Touch> touch_;
    std::unique_ptr<vm::PartName<ITableTouch>> touchName_;
    RulesTable* rules_ = nullptr;
    bool started_ = false;
};
