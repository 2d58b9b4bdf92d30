#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/TablePresentation.h"
#include "platform/Json.h"

class BaseCard;

// Plays recorded moves (game/MoveRecord.h) on the table of this thread, as the person made them:
// each move goes to the operation that recorded it. While it lives, the table's questions and
// the remover's targeting wait for the recorded answers instead of being answered here. A move
// that the table does not take as it was recorded (a card that is not where the move says, an
// operation the rules refuse, an answer nobody asked for) stops the replay with a reason.
class MoveReplay {
public:
    MoveReplay();
    ~MoveReplay();
    MoveReplay(const MoveReplay&) = delete;
    MoveReplay& operator=(const MoveReplay&) = delete;

    // Checks the record's shape and version; the reason when it is not a record of this version.
    static std::optional<std::string> CheckRecord(const vm::Json& record);

    // Makes one move, once what runs on the table has ended (a move marked "busy" at once); the
    // reason when it could not be made as recorded.
    std::optional<std::string> Apply(const vm::Json& move);
    // Steps the engine until no pause, reshuffle, scoring or computer turn runs on the table (at most `limit`
    // steps); returns whether it became idle.
    static bool WaitIdle(int limit = 20000);
    static bool Busy();

    // A question waiting for its answer, and the remover waiting for its card.
    class HeldPrompt : public IConfirmPrompt {
    public:
        void SetupConfirm(std::function<void()> confirmCall, std::function<void()> cancelCall,
                          const std::string& topText, BaseCard* card) override;
        // Answers the waiting question; false when none waits.
        bool Answer(bool yes);
        bool Waiting() const { return static_cast<bool>(yes_) || static_cast<bool>(no_); }
        std::string question;

    private:
        std::function<void()> yes_, no_;
    };
    class HeldTouch : public ITableTouch {
    public:
        void EatNextClick() override {}
        void EatNextUpClick() override {}
        void TargetingSetup(const std::vector<BasicCardImage*>& targets,
                            std::function<void(BasicCardImage*)> callback) override;
        void CancelTargeting() override;
        void ClearDrag() override {}
        // Touches the card (null: beside every target); false when no targeting waits.
        bool Target(BaseCard* card);
        bool Waiting() const { return static_cast<bool>(callback_); }
        std::vector<BasicCardImage*> targets;

    private:
        std::function<void(BasicCardImage*)> callback_;
    };

private:
    std::optional<std::string> Make(const vm::Json& move);
    HeldPrompt prompt_;
    HeldTouch touch_;
    IConfirmPrompt* previousPrompt_ = nullptr;
    ITableTouch* previousTouch_ = nullptr;
};
