#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/Json.h"

class BaseCard;
class HandHolder;

// A person's turn as data: every decision a person makes at the table (a card touched, the word's
// order and wild letters, a choice answered, a purchase, a sweep, ink, a remover, an advert, a
// like, a question answered, the end of the turn) is one move, recorded where it enters the
// rules, so the game's scene and a headless table record the same. The moves of a turn replayed
// on the saved game it started from (game/MoveReplay.h) give that turn's saved game again.
//
// The record is JSON: {"v": 1, "moves": [move, ...]}, each move an object whose "m" names it.
// A card is named by where it lies when the move is made: [zone, index] with the zones "play"
// (the word's row, left to right), "hand", "discard", "deck" (of the seat whose turn it is, in
// pile order), "offer" (the offer row), "classics" (the timeless classics in play), or
// ["jail", seat] (the jailed card of the seat at that place in the turn order).
class MoveRecorder {
public:
    static constexpr int Version = 1;
    static inline thread_local MoveRecorder* instance = nullptr;

    MoveRecorder();
    ~MoveRecorder();
    MoveRecorder(const MoveRecorder&) = delete;
    MoveRecorder& operator=(const MoveRecorder&) = delete;

    // The moves made at this table since it started (or since Clear), as a versioned record.
    vm::Json Record() const;
    const vm::Json& Moves() const { return moves_; }
    void Clear() { moves_ = vm::Json::array(); }

    // Called by an operation a person reaches. Opens a scope for the operation: moves the
    // operation makes itself are not recorded again. A move is recorded only at the outermost
    // scope, and only while a person's seat has the turn (computer seats follow from the seed).
    // `move` without its card is written as is; with a card the card's place is added as "card"
    // (a card on no place of the table, such as a picture in the replay viewer, is no move).
    class Scope {
    public:
        explicit Scope(vm::Json move, const BaseCard* card = nullptr, bool anyDepth = false);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        // False when the person may not act now: their deck is still being reshuffled, and what
        // they did would land before or after the shuffled cards depending on timing. The
        // operation then does nothing.
        explicit operator bool() const { return allowed_; }

    private:
        bool allowed_ = true;
    };

    // A move of a card within a row (the word's row is the only one whose order the rules read).
    static void RowReordered(const HandHolder* row, int from, int to);

    // Where a card lies, as the record names it; null when it lies nowhere the record names.
    static vm::Json Place(const BaseCard* card);
    // The card at a recorded place, or null.
    static BaseCard* Find(const vm::Json& place);

    // Whether a person's seat has the turn and its deck is not being reshuffled.
    static bool PersonMayAct();
    static bool PersonsTurn();

private:
    static inline thread_local int depth_ = 0;
    vm::Json moves_ = vm::Json::array();
};

// Asks the person a yes/no question (through IConfirmPrompt); the answer is recorded as a move
// {"m":"answer","yes":bool}, whoever answers and whenever. Returns false when nobody can be asked.
bool AskPerson(std::function<void()> yes, std::function<void()> no, const std::string& question,
               BaseCard* card = nullptr);
