/*
 * Plays one whole turn of a person's seat with the computer's judgement. PlayTurn builds a Mind, a
 * PlayerAI whose lists mirror the seat, and asks it for ink use, a word, answers to card effects
 * and purchases, in that order. Mind overrides the acts of PlayerAI so that they operate the real
 * seat, wait for the table to settle and then call Renew, which copies the result back. The seat's
 * phase decides which stage may run, so a stage the table has already left is skipped. The cards
 * themselves are shared between seat and copy, which is why wild flags are saved and restored
 * around each search or estimate.
 */
#include "ai/ComputerPerson.h"

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ai/AIBuying.h"
#include "ai/AIDeck.h"
#include "ai/AIScoring.h"
#include "ai/AISmartyPants.h"
#include "ai/PlayerAI.h"
#include "cards/BaseCard.h"
#include "cards/DeckMaster.h"
#include "cards/HandHolder.h"
#include "cards/HandMaster.h"
#include "cards/PersistentCardManager.h"
#include "cards/PlayerAreaMaster.h"
#include "cards/PlayerDeck.h"
#include "game/GameMaster.h"
#include "game/Game_Rules.h"
#include "game/HeadlessTable.h"
#include "game/InkManager.h"
#include "game/MoveReplay.h"
#include "game/PlayerStats.h"
#include "game/TurnMaster.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "scoring/CardChoiceMaster.h"
#include "words/DictMaster.h"

namespace {
bool Has(const std::vector<BaseCard*>& list, const BaseCard* c) { return std::find(list.begin(), list.end(), c) != list.end(); }

std::vector<BaseCard*> PlayArea() {
    return PlayerAreaMaster::instance ? PlayerAreaMaster::instance->handHolder->GetAllCards() : std::vector<BaseCard*>{};
}

// Asked again before each act, because the one before it may have ended the turn or the game.
bool Running(const PlayerBase* seat) {
    return seat->turn && TurnMaster::instance && TurnMaster::instance->GetPlayerTurn() == seat &&
           !(GameMaster::instance && GameMaster::instance->gameOver);
}

// A table that does not settle is only logged; callers go on and rely on their own turn and phase
// checks.
void WaitIdle() {
    if (!MoveReplay::WaitIdle()) vm::Log::Warning("ComputerPerson: the table did not become idle");
}
}  // namespace

// The computer's decisions, made on a copy of the person's seat (its hand, piles, ink, prestige),
// with every act turned into the person's operation on the real seat and the copy then renewed.
// The copy is never a seat of the table: no turn, no save, no log line, no draw from the table's
// generator.
class ComputerPerson::Mind : public PlayerAI {
public:
    Mind(vm::Node* root, PlayerBase* seat, HeadlessTable& table, vm::AIDiff d, uint32_t seed, uint32_t chanceSeed)
        : PlayerAI(root, GameMaster::instance->seatLayout, {}), seat_(seat), table_(table), chance_(chanceSeed) {
        // Seeded alike each turn, so the seat keeps its personality although every turn builds a
        // new Mind. The buying chances use a separate generator and do not disturb these draws.
        std::mt19937 personality(seed);
        diff = d;
        prestiegeNumber = PrestiegeNumberFor(std::uniform_int_distribution<int>(1, 99)(personality), Game_Rules::Victory_Count);
        // The additions are truncated: with a Victory_Count of 65, Med adds 6 (from 6.5) and Easy
        // adds 13.
        if (d == vm::AIDiff::Med) prestiegeNumber += static_cast<int>(Game_Rules::Victory_Count * 0.1);
        if (d == vm::AIDiff::Easy) prestiegeNumber += static_cast<int>(Game_Rules::Victory_Count * 0.2);
        // The values 0 to 11 qualify, 12 of 100.
        buyer->singleDeck = std::uniform_int_distribution<int>(0, 99)(personality) <= 11;
        playerName = seat->playerName;
        ID = seat->ID;
    }
    ~Mind() override {
        // The lists hold the person's cards: they are not this copy's to let go.
        aiDeck->hand.clear();
        aiDeck->deckList.clear();
        aiDeck->discardList.clear();
        aiDeck->allCards.clear();
    }

    const PlayerBase* Self() const override { return seat_; }

    // Takes the person's seat as it is now.
    void Renew() {
        PlayerDeck* deck = seat_->playerDeck.get();
        // Copies pointers, not cards: a wild flag changed through the copy changes the person's
        // card too.
        aiDeck->hand = seat_->handMaster->hand;
        // Cards drawn with ink wait in the word, where a computer seat keeps them in its hand.
        for (BaseCard* c : PlayArea())
            if (c->owner == seat_ && !Has(aiDeck->hand, c)) aiDeck->hand.push_back(c);
        aiDeck->deckList = deck->deckList;
        aiDeck->discardList = deck->discardList;
        aiDeck->allCards = deck->allCards;
        if (seat_->inkManager) {
            inkCount = seat_->inkManager->inkCount;
            removerCount = seat_->inkManager->inkRemoverCount;
        }
        playerStats->victoryPoints = seat_->playerStats->victoryPoints;
        playerStats->advertBought = seat_->playerStats->advertBought;
        playerStats->currentMoney = seat_->playerStats->currentMoney;
        buyer->GenreCount();
    }

    bool Running() const { return ::Running(seat_); }

    void BuyCard(BaseCard* b) override {
        if (!b || !Running() || !DeckMaster::instance) return;
        DeckMaster::instance->DragClick(b);
        WaitIdle();
        // A purchase counts only once the card has left the offer, so a click without effect adds
        // nothing.
        if (DeckMaster::instance && !Has(DeckMaster::instance->displayedCards, b)) ++purchases;
        Renew();
    }
    void SellInk(int amount) override {
        for (int i = 0; i < amount && Running() && seat_->inkManager; ++i) {
            seat_->inkManager->SellInk();  // the table's question is answered yes
            WaitIdle();
            // Renew refreshes playerStats but not the buyer's own money, so each sale is added
            // here by hand.
            buyer->money += 1;
        }
        Renew();
    }
    void LoseCents(int) override {}  // the person's money pays by itself
    void SweepOffer() override {
        if (!Running() || !DeckMaster::instance) return;
        DeckMaster::instance->SweepPressed();
        WaitIdle();
        Renew();
    }
    void BuyAdvert(int) override {
        if (!Running()) return;
        seat_->playerStats->BuyAdvert();
        WaitIdle();
        Renew();
    }
    int Percent() override { return std::uniform_int_distribution<int>(0, 99)(chance_); }
    // Finds the drawn card by comparing the play area before and after: the first inked card that
    // was not there before. Null when none arrived, which the ink policy accepts.
    BaseCard* DrawInkedCard() override {
        if (!Running() || !seat_->inkManager) return nullptr;
        const std::vector<BaseCard*> before = PlayArea();
        seat_->inkManager->UseInk();
        WaitIdle();
        Renew();
        for (BaseCard* c : PlayArea())
            if (c->inked && !Has(before, c)) {
                ++inkUsed;
                return c;
            }
        return nullptr;
    }
    bool CleanInk(BaseCard* c) override {
        if (!Running() || !seat_->inkManager) return false;
        seat_->inkManager->UseRemover();
        // The remover is started first and then given its card. Success needs both an accepted
        // target and an inked flag that is gone after the wait.
        const bool targeted = table_.Target(c);
        WaitIdle();
        Renew();
        return targeted && !c->inked;
    }
    void FillDrawPile() override {
        // Only the copy: which cards the pile holds is what the ink policy asks; the person's
        // deck is reshuffled by the table when it draws.
        aiDeck->deckList.insert(aiDeck->deckList.end(), aiDeck->discardList.begin(), aiDeck->discardList.end());
    }
    void GameLog(const std::string&) const override {}

    // Counts cards really drawn. The ink policy keeps a count of its own, which goes down again
    // when a card is cleaned.
    int inkUsed = 0;
    int purchases = 0;

private:
    PlayerBase* seat_;
    HeadlessTable& table_;
    std::mt19937 chance_;
};

ComputerPerson::ComputerPerson(HeadlessTable& table, vm::AIDiff difficulty, uint32_t seed, uint32_t chanceSeed)
    : table_(table), difficulty_(difficulty), seed_(seed), chanceSeed_(chanceSeed) {}

ComputerPerson::~ComputerPerson() = default;

// False means there was no table, the game was over, the seat was a computer's, or the turn did
// not reach the Main phase. True means the turn was played through, even if no word was found.
bool ComputerPerson::PlayTurn() {
    TurnMaster* tm = TurnMaster::instance;
    GameMaster* gm = GameMaster::instance;
    if (!tm || !gm) return false;
    lastWord.clear();
    choicesMade = inkUsed = purchases = 0;
    // Computer seats play by themselves up to the next person's turn screen.
    WaitIdle();
    PlayerBase* seat = tm->GetPlayerTurn();
    if (gm->gameOver || !seat || seat->ai) return false;
    // A turn not yet begun is started here; one already under way is picked up as it stands.
    if (!seat->turn) tm->TurnStartScreenClick();
    WaitIdle();
    if (!seat->turn || seat->currentPhase != PlayerPhases::Main) return false;

    // The copy is made off the table, and a seat's making draws from the table's generator.
    vm::Node root("ComputerPerson");
    const vm::Random::State state = vm::Random::GetState();
    // Only the chance seed moves with the turns: from 100, the first turn played uses 100 and the
    // second 101.
    auto mind = std::make_unique<Mind>(&root, seat, table_, difficulty_, seed_, chanceSeed_ + static_cast<uint32_t>(turns_++));
    vm::Random::SetState(state);
    mind->Renew();

    // Decided before any ink is used, since the ink policy takes it as input and the same answer
    // serves scoring and buying later.
    mind->focusPoints = mind->DetermineFocusPoints();
    mind->smartyPants->UseInk(mind->focusPoints);
    mind->Renew();

    // The word: what the dictionary takes, with every card drawn with ink in it.
    std::vector<BaseCard*> inked;
    for (BaseCard* c : PlayArea())
        if (c->inked) inked.push_back(c);
    vm::DictMaster* dict = vm::DictMaster::instnace;
    // One inked card left out refuses the word before the dictionary is asked, and without a
    // dictionary no word passes. The inked list is held by reference, so it must outlive the
    // search.
    mind->wordAllowed = [&inked, dict](const std::string& word, const std::vector<BaseCard*>& cards) {
        for (BaseCard* c : inked)
            if (!Has(cards, c)) return false;
        return dict && dict->Takes(word);
    };
    std::vector<BaseCard*> all = mind->aiDeck->hand;
    if (PersistentCardManager::instance)
        for (BaseCard* c : PersistentCardManager::instance->persistentList) all.push_back(c);
    // The search leaves its wild letters on the person's real cards, so the state of every
    // candidate, persistent ones included, is kept by its position in the list.
    std::vector<std::pair<bool, std::string>> wildBefore;
    for (BaseCard* c : all) wildBefore.emplace_back(c->wild, c->wildLetter);
    auto restoreWild = [&] {
        for (size_t i = 0; i < all.size(); ++i) {
            all[i]->wild = wildBefore[i].first;
            all[i]->wildLetter = wildBefore[i].second;
        }
    };
    const std::optional<std::vector<BaseCard*>> chosen = mind->ChooseWord();
    // Must be read before restoreWild erases the search's result; entry i belongs to card i of the
    // chosen word.
    std::vector<std::pair<bool, std::string>> wildOf;
    if (chosen)
        for (BaseCard* c : *chosen) wildOf.emplace_back(c->wild, c->wildLetter);
    restoreWild();

    PlayerAreaMaster* play = PlayerAreaMaster::instance;
    if (chosen && play) {
        // Laid as a person lays it: each card touched into the word, then put in its place.
        for (BaseCard* c : *chosen) {
            // Inked cards already lie in the word and need no touch. The others come from the hand
            // or, failing that, from the persistent cards.
            if (Has(PlayArea(), c)) continue;
            if (Has(seat->handMaster->hand, c))
                seat->handMaster->Clicked(c);
            else if (PersistentCardManager::instance)
                PersistentCardManager::instance->Clicked(c);
            WaitIdle();
        }
        // Places are settled from left to right, and the row is read afresh because each move
        // shifts other cards. For the word A B C lying as B A C, moving A to 0 leaves the later
        // places already right.
        for (size_t i = 0; i < chosen->size(); ++i) {
            const std::vector<BaseCard*> row = PlayArea();
            auto at = std::find(row.begin(), row.end(), (*chosen)[i]);
            if (at != row.end() && static_cast<size_t>(at - row.begin()) != i)
                play->handHolder->MoveCardToIndex((*chosen)[i], static_cast<int>(i));
        }
        for (size_t i = 0; i < chosen->size(); ++i) {
            BaseCard* c = (*chosen)[i];
            // The saved entry decides, not the card, whose flag was put back after the search.
            if (!wildOf[i].first) continue;
            c->SetWildLetter(wildOf[i].second);
            c->SetWildWithoutOverlay(true);
        }
        // Cards and order must both match; a stray extra card in the row also prevents the
        // submission.
        if (PlayArea() == *chosen) {
            for (BaseCard* c : *chosen) lastWord += c->WordLetter();
            play->SubmitWord();
            WaitIdle();
            // Still being in Main after the wait means the word was not taken, so lastWord goes
            // back to empty, its sign for none.
            if (seat->currentPhase == PlayerPhases::Main) {
                vm::Log::Warning("ComputerPerson: the table refused " + lastWord);
                lastWord.clear();
            }
        } else {
            vm::Log::Warning("ComputerPerson: the word did not lie as chosen");
        }
    }

    // Its choices, as the computer's own scoring of the word takes them.
    CardChoiceMaster* choices = CardChoiceMaster::instance();
    if (chosen && choices && Running(seat) && seat->currentPhase == PlayerPhases::Choices) {
        mind->Renew();
        mind->score->keepDecisions = true;
        std::vector<std::pair<bool, std::string>> wordWild;
        for (BaseCard* c : *chosen) wordWild.emplace_back(c->wild, c->wildLetter);
        // Run as an estimate, so decisions are recorded without being carried out. It may change
        // wild flags, hence the save before it and the restore after it.
        mind->score->ScoreHand(*chosen, mind->focusPoints, false);
        for (size_t i = 0; i < chosen->size(); ++i) {
            (*chosen)[i]->wild = wordWild[i].first;
            (*chosen)[i]->wildLetter = wordWild[i].second;
        }
        const std::vector<AIScoring::Decision> decisions = mind->score->decisions;
        for (const AIScoring::Decision& d : decisions) {
            if (!d.take || seat->currentPhase != PlayerPhases::Choices) continue;
            ScoringEffectPtr effect;
            // Card and effect record must both match, since one card can carry several effects.
            for (const ScoringEffectPtr& e : choices->currentEffects)
                if (e->card == d.card && e->cardEffect == d.effect) effect = e;
            if (!effect || !choices->IsLive(*effect)) continue;
            const CardEffectEnum kind = effect->Kind();
            // An either-or effect is answered with OrConfirm whatever its kind, so it is not
            // treated as a sacrifice.
            const bool sacrifice = !effect->orEffect && (kind == CardEffectEnum::SacMoney || kind == CardEffectEnum::SacVic);
            if (!effect->orEffect && !sacrifice && !choices->IsOpenChoice(*effect)) continue;
            if (!effect->orEffect && kind == CardEffectEnum::Romance) continue;  // the computer lets it be
            choices->Clicked(d.card);
            // When the click offers several effects of a card, the wanted one is picked by its
            // place in that offer: the second is answered with 1.
            if (choices->multiScoringEffects) {
                const auto& offered = *choices->multiScoringEffects;
                auto at = std::find(offered.begin(), offered.end(), effect);
                if (at == offered.end()) continue;
                choices->MultiCallBack(static_cast<int>(at - offered.begin()));
            }
            // Any other effect now executing would receive an answer meant for this one.
            if (choices->currentEffectExecuting != effect) continue;
            if (effect->orEffect) {
                choices->OrConfirm(d.first);
            } else if (sacrifice) {
                // The click may already have finished the sacrifice, which then needs no
                // confirmation.
                if (!effect->choiceFinished) choices->Confirm();
            } else if (kind == CardEffectEnum::Jail) {
                // An earlier choice may have taken the target out of the offer, so it is looked up
                // again.
                if (!d.target || !DeckMaster::instance || !Has(DeckMaster::instance->displayedCards, d.target)) continue;
                choices->JailConfirm(false, d.target);  // the computer takes the card from its rivals
            } else if (d.target) {
                choices->Confirm(d.target);
            } else {
                continue;
            }
            // Skipped decisions do not reach this count.
            ++choicesMade;
            WaitIdle();
        }
        // Closes the phase with the untaken effects left as they are, unless the last answer
        // already ended it.
        if (seat->currentPhase == PlayerPhases::Choices) choices->FinishChocies();
        WaitIdle();
    }

    // Buying, as the computer spends its cents; the cents left become ink.
    if (Running(seat) && seat->currentPhase == PlayerPhases::Buy) {
        mind->Renew();
        // Integer division: 7 ink passes 2, and less than 3 passes 0.
        mind->buyer->BuyStuff(seat->playerStats->currentMoney, mind->inkCount / 3, mind->focusPoints);
        // Ends when the money is gone; the bound of 1000 stops the loop should a purchase leave
        // the money unchanged.
        for (int i = 0; i < 1000 && Running(seat) && seat->currentPhase == PlayerPhases::Buy &&
                        seat->playerStats->currentMoney > 0 && seat->inkManager;
             ++i) {
            seat->inkManager->BuyInk();
            WaitIdle();
        }
    }
    inkUsed = mind->inkUsed;
    purchases = mind->purchases;
    if (Running(seat)) tm->PlayerTurnEnd();  // a question at the end is answered yes by the table
    WaitIdle();
    // Released while its root node and the inked list its word check refers to still exist.
    mind.reset();
    return true;
}
