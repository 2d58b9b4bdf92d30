#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ai/AIScoring.h"
#include "game/PlayerBase.h"
#include "persistence/AIDiff.h"
#include "persistence/SavePlayer.h"
#include "platform/Routine.h"
#include "words/AIWordLookup.h"

class AIDeck;
class AIBuying;
class AISmartyPants;

// A computer opponent's seat. It plays a whole turn by itself: focus, hand, ink, the best word its
// cards can spell, scoring, buying, and it hands the turn on without the end-of-turn pause.
class PlayerAI : public PlayerBase {
public:
    PlayerAI(vm::Node* tableRoot, const SeatLayout& layout, std::vector<const CardTemplate*> basicCards);
    ~PlayerAI() override;

    void Setup() override;
    void FirstTurn() override;
    void HideAll() override {}
    void StartTurn() override;
    void EndTurn() override;
    SavePlayer GetSave() const override;
    void Load(const SavePlayer& p) override;

    void SetDiff(vm::AIDiff d);
    void GeneratePrestiegeNumber();
    // The prestige number of a draw r in 1..99 with the prestige target v.
    static int PrestiegeNumberFor(int r, int v);
    void GoOneDeck();
    bool DetermineFocusPoints();
    void SpellWord();
    // The best word the hand and the classics in play can spell, as SpellWord picks it: its
    // cards in word order with their wild flags and letters set; none when no word lays out.
    // Changes nothing on the table but wild flags.
    std::optional<std::vector<BaseCard*>> ChooseWord();
    // Set: only words it allows are chosen (the word as spelt, upper case, and its cards). A
    // person's seat played by the computer (ComputerPerson) may submit only what the dictionary
    // takes, with its inked cards in it.
    std::function<bool(const std::string& word, const std::vector<BaseCard*>& cards)> wordAllowed;
    // The cards that lay out the word, or none when a letter or a wild card cannot be found.
    std::optional<std::vector<BaseCard*>> WordToCardLayout(const std::vector<BaseCard*>& cards,
                                                          const vm::AIWordLookup::WordInfo* info, bool forReal) const;
    void Scoring();
    void Buying();
    // Everything after the overlay's frame, then the turn is handed on.
    void TakeTurn();

    // The seat whose cards are the computer's own: this one, or the person's seat that a
    // ComputerPerson plays with these decisions.
    virtual const PlayerBase* Self() const { return this; }

    // What the decisions do to the table. A computer seat does them itself; a ComputerPerson
    // does them through the person's own operations, so that they are moves.
    virtual void BuyCard(BaseCard* b);
    virtual void SellInk(int amount);
    virtual void LoseCents(int amount);
    virtual void SweepOffer();
    virtual void BuyAdvert(int cost);
    // A draw in 0..99 for the buying chances.
    virtual int Percent();
    // Draws a card into the hand with ink (one ink spent); the card, or null when none came.
    virtual BaseCard* DrawInkedCard();
    // Takes the ink off a card drawn with ink (one remover spent); false when it could not.
    virtual bool CleanInk(BaseCard* c);
    // An empty draw pile takes the discard pile, before the ink policy looks into it.
    virtual void FillDrawPile();

    // The seat's cents for the turn: the coins of its last real scoring.
    int Cents() const { return score->score.coins; }

    vm::AIDiff diff = vm::AIDiff::Easy;
    AIDeck* aiDeck = nullptr;  // the seat's playerDeck
    std::unique_ptr<AIScoring> score;
    std::unique_ptr<AISmartyPants> smartyPants;
    std::unique_ptr<AIBuying> buyer;
    vm::AIWordLookup wordLookup;
    int inkCount = 0;
    int removerCount = 0;
    bool focusPoints = false;
    int prestiegeNumber = -1;
    std::optional<AIScoring::AIScoreStats> topScore;
    std::optional<vm::AIWordLookup::WordInfo> wordInfo;

    // Letter strings of the hand followed by every timeless classic in play, and those cards.
    void Candidates(std::vector<std::string>& letters, std::vector<BaseCard*>& cards) const;
    int Prestige() const;
    virtual void GameLog(const std::string& line) const;

private:
    class CardLayouter;
    class ScoredLayouts;
    vm::Routine TurnRoutine();
    // SpellWord's working memory, kept from turn to turn.
    std::unique_ptr<CardLayouter> layouter_;
    std::unique_ptr<ScoredLayouts> scored_;
    std::vector<BaseCard*> layout_;
    std::vector<AIScoring::Ceiling> ceilings_;
    vm::AIWordLookup::WordList words_;
    uint64_t routine_ = 0;
};
