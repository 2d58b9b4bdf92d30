#pragma once
#include <vector>

#include "scoring/ScoringEffect.h"

class BaseCard;
class PlayerAI;

// A computer seat's own scoring of a word: it makes every choice itself and returns what the word
// earns. Estimates leave the game alone (only the word's wild flags may change); the real scoring
// trashes, sacrifices, jails and moves timeless classics.
class AIScoring {
public:
    struct AIScoreStats {
        AIScoreStats() = default;
        AIScoreStats(int c, int v, int i, int r) : coins(c), vic(v), ink(i), remover(r) {}
        int coins = 0;    // cents
        int vic = 0;      // prestige
        int ink = 0;
        int remover = 0;
        // One number to compare candidates by: `p` the seat's prestige, `t` its prestige number.
        float GetScore(int p, int t) const;
        bool operator==(const AIScoreStats&) const = default;
    };

    explicit AIScoring(PlayerAI* player);

    PlayerAI* player;
    std::vector<ScoringEffect> effectList;
    // Positions in effectList, in processing order; emptied as they are processed.
    std::vector<size_t> choiceEffects;
    std::vector<size_t> nonChoiceEffects;
    std::vector<BaseCard*> cardsBeingTrashed;
    bool perferVictory = false;
    std::vector<BaseCard*> cards;
    std::vector<BaseCard*> persisantList;
    AIScoreStats score;
    bool doItForReal = false;

    AIScoreStats ScoreHand(const std::vector<BaseCard*>& b, bool pre, bool forReal);

    // A decision of the last scoring, in the order it was taken (kept when keepDecisions is set):
    // what a person's seat played by the computer answers at its choices.
    struct Decision {
        BaseCard* card = nullptr;
        const BaseCardEffect* effect = nullptr;  // the card's own record
        bool take = false;                        // carried out (a sacrifice made, a trash done)
        BaseCard* target = nullptr;               // the card doubled, uncovered, trashed or discarded from the row
        bool first = false;                       // an either-or effect: the first option
    };
    bool keepDecisions = false;
    std::vector<Decision> decisions;

    // What a card's effects can bring an estimate at most, for skipping words that cannot beat
    // the best one so far: its coins and prestige with every choice taken the dearer way and no
    // loss counted, how many of its effects double a neighbour, and whether one uncovers a wild.
    struct Ceiling {
        int coins = 0;
        int vic = 0;
        int doubles = 0;
        bool uncovers = false;
    };
    static Ceiling CeilingOf(const BaseCard& c);

    bool CheckThemeEffect(const ScoringEffect& effect) const;
    void SortChoiceEffects();
    void PerformNextChoice();
    void EndScoring();
    // Right neighbour first, then left; none for a card that is not in the word.
    std::vector<BaseCard*> GetAdj(const BaseCard* b) const;
    // The dearest card, the earliest on ties; the first when nothing costs more than 0.
    static BaseCard* GetBestCard(const std::vector<BaseCard*>& b);
    BaseCard* GetBestCardToTrash() const;
    void TakeInkOrRemover(size_t effect);

private:
    void Decide(size_t index);
    void ChooseCoinOrPrestige(size_t index);
    bool Counts(const ScoringEffect& e) const { return !e.wild && CheckThemeEffect(e); }
    // The word's neighbours of b as GetAdj orders them, into out; how many.
    size_t Adjacent(const BaseCard* b, BaseCard* out[2]) const;
    // GetBestCard of b's neighbours whose wild flag is `wild`; null when there are none.
    BaseCard* BestNeighbour(const BaseCard* b, bool wild) const;
    // Whether a decision of this kind is made on a card (it is not taken without one).
    static bool Targeted(CardEffectEnum kind);
    BaseCard* decided_ = nullptr;  // the card the decision being made is on
    std::vector<size_t> sortBuffer_;
    // The option of each either-or effect, kept here so that estimates leave the card's record alone.
    std::vector<char> firstChosen_;
};
