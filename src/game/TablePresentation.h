#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Vec.h"

class BaseCard;
class BaseCardEffect;
class BasicCardImage;

// What the rules ask of the person at the table and of the table's input. The presentation
// (table_ui) implements these and its parts register as the current table's; a headless table
// registers its own answers or none. Without one, each rule says what it does: a question nobody
// can answer is never taken as a yes.

// A yes/no question, optionally about a card.
class IConfirmPrompt {
public:
    static inline thread_local IConfirmPrompt* instance = nullptr;
    virtual ~IConfirmPrompt() = default;
    // `cancelCall` and `b` may be empty.
    virtual void SetupConfirm(std::function<void()> confirmCall, std::function<void()> cancelCall,
                              const std::string& topText, BaseCard* b = nullptr) = 0;
};

// The table's pointer interpreter, as far as the rules steer it.
class ITableTouch {
public:
    static inline thread_local ITableTouch* instance = nullptr;
    virtual ~ITableTouch() = default;
    virtual void EatNextClick() = 0;
    virtual void EatNextUpClick() = 0;
    // The next touch of one of `targets` is reported instead of handled as a click.
    virtual void TargetingSetup(const std::vector<BasicCardImage*>& targets,
                                std::function<void(BasicCardImage*)> callback) = 0;
    virtual void CancelTargeting() = 0;
    virtual void ClearDrag() = 0;
};

// The effect lines of the card faces, as the play area lights them up.
class ICardFaceLines {
public:
    static inline thread_local ICardFaceLines* instance = nullptr;
    virtual ~ICardFaceLines() = default;
    // Makes the card's face if it is not made yet.
    virtual void DressFace(BaseCard* card) = 0;
    virtual void ClearHighlights(BaseCard* card) = 0;
    // The printed effects the face shows, in the order of its lines.
    virtual std::vector<const BaseCardEffect*> EffectsShown(BaseCard* card) = 0;
    virtual void HighlightEffect(BaseCard* card, const BaseCardEffect* effect, bool on, vm::Color colour) = 0;
};

// The device back key: make `action` the current back action, or withdraw it if it is the same
// (target, method). Filled in by the presentation; empty on a headless table.
struct TableBackKey {
    static inline thread_local std::function<void(std::function<void()> action, const void* target, const char* method)>
        setBackAction;
    static inline thread_local std::function<void(const void* target, const char* method)> removeBackAction;
};
