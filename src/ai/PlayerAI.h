#pragma once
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
    void GoOneDeck();
    bool DetermineFocusPoints();
    void SpellWord();
    // The cards that lay out the word, or none when a letter or a wild card cannot be found.
    std::optional<std::vector<BaseCard*>> WordToCardLayout(const std::vector<BaseCard*>& cards,
                                                          const vm::AIWordLookup::WordInfo* info, bool forReal) const;
    void Scoring();
    void Buying();
    // Everything after the overlay's frame, then the turn is handed on.
    void TakeTurn();

    void BuyCard(BaseCard* b);
    void SellInk(int amount);
    void LoseCents(int amount);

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
    void GameLog(const std::string& line) const;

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
