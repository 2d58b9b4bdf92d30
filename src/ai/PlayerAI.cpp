#include "ai/PlayerAI.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "ai/AIBuying.h"
#include "ai/AIDeck.h"
#include "ai/AISmartyPants.h"
#include "ai/AIStats.h"
#include "ai/AITurnOverlay.h"
#include "cards/BaseCard.h"
#include "cards/CardPool.h"
#include "cards/DeckMaster.h"
#include "cards/JailCardManager.h"
#include "cards/PersistentCardManager.h"
#include "game/GameMaster.h"
#include "game/Game_Rules.h"
#include "game/LiteraryMaster.h"
#include "game/LogMaster.h"
#include "game/PlayerStats.h"
#include "game/TurnMaster.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "replay/ReplayMaster.h"
#include "words/DictMaster.h"

namespace {
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

PlayerAI::PlayerAI(vm::Node* tableRoot, const SeatLayout& l, std::vector<const CardTemplate*> basicCards)
    : PlayerBase(tableRoot, l, {}) {
    ai = true;
    // The seat has no place on screen: its piles and counters live in a hidden group.
    seatRoot->SetActive(false);
    EventPhaseChanged.RemoveTarget(playerStats.get());
    vm::Node::Destroy(playerStats->statsParent);
    playerStats = std::make_unique<AIStats>(this, seatRoot);
    vm::Node::Destroy(playerDeck->deckRoot);
    vm::Node::Destroy(playerDeck->discardRoot);
    auto deck = std::make_unique<AIDeck>(this, seatRoot, std::move(basicCards));
    aiDeck = deck.get();
    playerDeck = std::move(deck);
    score = std::make_unique<AIScoring>(this);
    buyer = std::make_unique<AIBuying>(this, aiDeck);
    smartyPants = std::make_unique<AISmartyPants>(this, aiDeck, score.get());
    GeneratePrestiegeNumber();
    GoOneDeck();
}

PlayerAI::~PlayerAI() {
    if (routine_) vm::Engine::Get().StopRoutine(routine_);
}

void PlayerAI::Setup() { seatRoot->name = "Seat " + std::to_string(ID); }

void PlayerAI::FirstTurn() { aiDeck->CreateBasicDeck(); }

void PlayerAI::SetDiff(vm::AIDiff d) {
    diff = d;
    if (d == vm::AIDiff::Med) prestiegeNumber += static_cast<int>(Game_Rules::Victory_Count * 0.1);
    if (d == vm::AIDiff::Easy) prestiegeNumber += static_cast<int>(Game_Rules::Victory_Count * 0.2);
}

void PlayerAI::GeneratePrestiegeNumber() {
    const int r = vm::Random::Range(1, 100);
    const int v = Game_Rules::Victory_Count;
    if (r <= 10)
        prestiegeNumber = v / 6;
    else if (r <= 30)
        prestiegeNumber = v / 5;
    else if (r <= 70)
        prestiegeNumber = v / 4;
    else if (r <= 90)
        prestiegeNumber = static_cast<int>(v * 0.41);
    else
        prestiegeNumber = v / 3;
}

void PlayerAI::GoOneDeck() {
    if (vm::Random::Range(0, 100) <= 11) buyer->singleDeck = true;
}

int PlayerAI::Prestige() const { return playerStats->victoryPoints; }

void PlayerAI::GameLog(const std::string& line) const {
    if (LogMaster::instance) LogMaster::instance->AddLog(line);
}

void PlayerAI::StartTurn() {
    if (GameMaster::instance) GameMaster::instance->aiPlayerTookTurn = true;
    GameLog(GetPlayerString() + ": Turn Start");
    if (AITurnOverlay::instnace) AITurnOverlay::instnace->Show(GetPlayerString() + " Taking Turn...");
    if (routine_) vm::Engine::Get().StopRoutine(routine_);
    routine_ = vm::Engine::Get().StartRoutine(TurnRoutine(), this);
}

vm::Routine PlayerAI::TurnRoutine() {
    // After this frame is drawn: the overlay shows for exactly one frame, then the turn is played.
    co_await vm::EndOfFrame{};
    routine_ = 0;
    // The table may have moved on meanwhile (a loaded game, a scene change): play only our own turn.
    if (!TurnMaster::instance || TurnMaster::instance->GetPlayerTurn() != this) co_return;
    TakeTurn();
}

void PlayerAI::TakeTurn() {
    focusPoints = DetermineFocusPoints();
    ChangePhase(PlayerPhases::Buy);
    aiDeck->DrawHandAI();
    smartyPants->UseInk(focusPoints);
    SpellWord();
    Scoring();
    Buying();
    GameLog(GetPlayerString() + ": Turn End");
    if (AITurnOverlay::instnace) AITurnOverlay::instnace->Hide();
    if (TurnMaster* tm = TurnMaster::instance) {
        tm->BypassPlayerTurnEnd();
        tm->EndTurnDelayFinished();
    }
}

bool PlayerAI::DetermineFocusPoints() {
    const int v = Game_Rules::Victory_Count;
    const int threshold = static_cast<int>(v * 0.2);
    bool someoneClose = false;
    if (GameMaster::instance)
        for (const PlayerBase* p : GameMaster::instance->allPlayers)
            if (p->playerStats->victoryPoints >= threshold) someoneClose = true;
    const int mine = Prestige();
    if (someoneClose) {
        if (prestiegeNumber >= mine) prestiegeNumber = mine > 0 ? mine : 1;
        if (!focusPoints) GameLog(GetPlayerString() + " Started Focuing Points at due to Other Player");
        return true;
    }
    if (!focusPoints && mine >= prestiegeNumber)
        GameLog(GetPlayerString() + " Started Focuing Points at " + std::to_string(prestiegeNumber));
    return mine >= prestiegeNumber;
}

void PlayerAI::Candidates(std::vector<std::string>& letters, std::vector<BaseCard*>& cards) const {
    letters.clear();
    cards.clear();
    for (BaseCard* c : aiDeck->hand) {
        letters.push_back(Lower(c->letter));
        cards.push_back(c);
    }
    if (PersistentCardManager::instance)
        for (BaseCard* c : PersistentCardManager::instance->persistentList) {
            letters.push_back(Lower(c->letter));
            cards.push_back(c);
        }
}

void PlayerAI::SpellWord() {
    aiDeck->ClearScoingCards();
    topScore.reset();
    wordInfo.reset();
    std::vector<std::string> letters;
    std::vector<BaseCard*> candidates;
    Candidates(letters, candidates);
    const std::vector<vm::AIWordLookup::WordInfo> infos =
        vm::AIWordLookup::ExhustaveWordFinder(letters, vm::AIWordLookup::GetFinder(diff));
    vm::DictMaster* dict = vm::DictMaster::instnace;
    const bool hardcore = Game_Rules::HardcoreEnabled && dict;
    const int p = Prestige();
    float best = 0;
    auto clearWild = [&candidates] {
        for (BaseCard* c : candidates) c->wild = false;
    };
    // Words that differ only in what their wild cards stand for lay out the same cards in the same
    // order and score alike (an estimate changes nothing but wild flags, cleared for every word),
    // so each such layout is made and scored once: the letters of the real positions, wilds as 0.
    std::unordered_map<std::string, std::optional<AIScoring::AIScoreStats>> scored;
    std::string pattern;
    for (const vm::AIWordLookup::WordInfo& info : infos) {
        clearWild();
        if (hardcore) {
            std::string w;
            for (const std::string& l : info.letters) w += Lower(l);
            if (std::find(dict->hardcoreWords.begin(), dict->hardcoreWords.end(), w) != dict->hardcoreWords.end())
                continue;
        }
        pattern.clear();
        for (size_t k = 0; k < info.letters.size(); ++k) {
            if (k < info.wild.size() && info.wild[k])
                pattern += '\0';
            else
                pattern += info.letters[k];
            pattern += '\x1f';
        }
        auto [known, fresh] = scored.try_emplace(pattern);
        if (fresh) {
            std::optional<std::vector<BaseCard*>> layout = WordToCardLayout(candidates, &info, false);
            if (layout) known->second = score->ScoreHand(*layout, focusPoints, false);
        }
        if (!known->second) continue;
        const AIScoring::AIScoreStats stats = *known->second;
        const float value = stats.GetScore(p, prestiegeNumber);
        if (topScore && !(value > best)) continue;
        topScore = stats;
        best = value;
        wordInfo = info;
    }
    clearWild();
    std::optional<std::vector<BaseCard*>> layout;
    if (wordInfo) layout = WordToCardLayout(candidates, &*wordInfo, true);
    if (layout) {
        std::string word;
        for (BaseCard* c : *layout) {
            if (c->wild) {
                const std::string letter = c->wildLetter;
                c->SetWildLetter(letter);
                c->SetWild(true);
            }
            aiDeck->AddtoScoringCards(c);
            word += c->wild ? c->wildLetter : c->letter;
        }
        if (hardcore) dict->hardcoreWords.push_back(Lower(word));
        if (ReplayMaster::instance) ReplayMaster::instance->WordSpelt(*layout);
        if (LiteraryMaster::instance) LiteraryMaster::instance->WorldSpelt(static_cast<int>(layout->size()), this);
        GameLog(GetPlayerString() + ": Word Spelt " + Upper(word));
    }
}

std::optional<std::vector<BaseCard*>> PlayerAI::WordToCardLayout(const std::vector<BaseCard*>& cards,
                                                                 const vm::AIWordLookup::WordInfo* info, bool) const {
    if (!info || info->letters.empty() || cards.empty()) return std::nullopt;
    std::vector<BaseCard*> pool = cards;
    std::vector<BaseCard*> result(info->letters.size(), nullptr);
    auto takeBest = [&pool](auto fits) -> BaseCard* {
        auto best = pool.end();
        for (auto it = pool.begin(); it != pool.end(); ++it)
            if (fits(*it) && (best == pool.end() || (*it)->cost > (*best)->cost)) best = it;
        if (best == pool.end()) return nullptr;
        BaseCard* c = *best;
        pool.erase(best);
        return c;
    };
    for (size_t i = 0; i < result.size(); ++i) {
        if (i < info->wild.size() && info->wild[i]) continue;
        const std::string& want = info->letters[i];
        BaseCard* c = takeBest([&want](const BaseCard* b) {
            // ASCII case folding, as std::tolower does in the "C" locale the game runs in.
            auto fold = [](char x) { return x >= 'A' && x <= 'Z' ? static_cast<char>(x - 'A' + 'a') : x; };
            return b->letter.size() == want.size() &&
                   std::equal(b->letter.begin(), b->letter.end(), want.begin(),
                              [&fold](char x, char y) { return fold(x) == fold(y); });
        });
        if (!c) {
            vm::Log::Info("Cannot Find Letter For Word");
            return std::nullopt;
        }
        result[i] = c;
    }
    for (size_t i = 0; i < result.size(); ++i) {
        if (i >= info->wild.size() || !info->wild[i]) continue;
        BaseCard* c = takeBest([](const BaseCard* b) { return !b->inked; });
        if (!c) return std::nullopt;
        c->wildLetter = Upper(info->letters[i]);
        c->wild = true;
        result[i] = c;
    }
    return result;
}

void PlayerAI::Scoring() {
    score->ScoreHand(aiDeck->scoringCards, focusPoints, true);
    if (ReplayMaster::instance) ReplayMaster::instance->UpdateCards(aiDeck->scoringCards);
}

void PlayerAI::Buying() {
    AIScoring::AIScoreStats& s = score->score;
    playerStats->AddVitoryPoints(s.vic);
    GameLog(GetPlayerString() + "Gains: " + std::to_string(s.coins) + " Cents");
    GameLog(GetPlayerString() + "Gains: " + std::to_string(s.vic) + " Victory Points");
    inkCount += s.ink;
    removerCount += s.remover;
    ReplayMaster* rm = ReplayMaster::instance;
    if (rm) {
        if (rm->current) rm->current->money = s.coins;
        rm->AddPersistantToMVP(this);
        rm->InkBaught(s.ink);
        rm->RemoverGot(s.remover);
    }
    buyer->BuyStuff(s.coins, inkCount / 3, focusPoints);
    const int left = std::max(s.coins, 0);
    for (int i = 0; i < left; ++i) GameLog(GetPlayerString() + ": Bought Ink");
    inkCount += left;
    if (rm && left > 0) rm->InkBaught(left);
    s.coins -= left;
}

void PlayerAI::EndTurn() {
    playerStats->HighScoreCheck();
    playerStats->turnVictoryPoints = 0;
    aiDeck->DiscardHand();
    aiDeck->ClearScoingCards();
}

void PlayerAI::BuyCard(BaseCard* b) {
    if (!b) {
        vm::Log::Info("AI Cannot Buy Card, its null");
        return;
    }
    GameLog(GetPlayerString() + ": Bought card " + b->GetCardString());
    if (DeckMaster* dm = DeckMaster::instance) {
        dm->CardBought(b);
        dm->ShowNewCard();
    }
    aiDeck->BuyCard(b);
    score->score.coins -= b->cost;
    for (const GainCardEffect& e : b->buyEffects)
        if (e.effect == CardEffectEnum::Prestige) playerStats->AddVitoryPoints(e.amount);
}

void PlayerAI::SellInk(int amount) {
    if (amount <= 0) return;
    inkCount -= 3 * amount;
    if (ReplayMaster::instance) ReplayMaster::instance->InkSold(amount);
    score->score.coins += amount;
    buyer->money += amount;
    GameLog(GetPlayerString() + ": Sold " + std::to_string(3 * amount) + " Ink!");
}

void PlayerAI::LoseCents(int amount) { score->score.coins -= amount; }

SavePlayer PlayerAI::GetSave() const {
    SavePlayer s;
    s.ai = true;
    s.dif = diff;
    s.aiPrestiegeNumb = prestiegeNumber;
    s.aiOneDeck = buyer->singleDeck;
    auto add = [&s, this](const BaseCard* c) {
        SaveCard sc;
        sc.ID = c->ID;
        sc.ownerID = ID;
        sc.pos = c->GetPosition();
        s.cards.push_back(sc);
    };
    if (jailManager && jailManager->currentCard) add(jailManager->currentCard);
    for (const BaseCard* c : aiDeck->deckList) add(c);
    for (const BaseCard* c : aiDeck->discardList) add(c);
    for (const BaseCard* c : aiDeck->hand) add(c);
    if (PersistentCardManager::instance)
        for (const BaseCard* c : PersistentCardManager::instance->persistentList)
            if (c->owner == this) add(c);
    s.icon = playerIcon;
    s.playerName = playerName;
    s.ID = ID;
    s.phase = currentPhase;
    s.ink = SaveInk{inkCount, removerCount};
    s.stats = SaveStats{playerStats->victoryPoints, playerStats->currentMoney, playerStats->advertBought};
    return s;
}

void PlayerAI::Load(const SavePlayer& p) {
    diff = p.dif;
    SetIcon(p.icon);
    playerName = p.playerName.value_or("");
    if (p.aiPrestiegeNumb != 0) {
        prestiegeNumber = p.aiPrestiegeNumb;
        buyer->singleDeck = p.aiOneDeck;
    } else {
        buyer->singleDeck = false;
        GeneratePrestiegeNumber();
        GoOneDeck();
    }
    if (p.ink) {
        // Counts below zero are a damaged save; the seat holds none then, as a person's ink does.
        inkCount = std::max(0, p.ink->ink);
        removerCount = std::max(0, p.ink->remover);
    }
    currentPhase = p.phase;
    if (p.stats) playerStats->Load(*p.stats);
    ID = p.ID;
    CardPool* pool = CardPool::instance;
    if (!pool) {
        vm::Log::Error("PlayerAI: no card pool to load the seat's cards into");
        return;
    }
    for (const SaveCard& sc : p.cards) {
        const CardTemplate* t = sc.ID ? pool->GetCardPre(*sc.ID) : nullptr;
        if (!t) continue;
        BaseCard* c = pool->CreateCard(*t);
        aiDeck->AddCard(c);
        switch (sc.pos) {
            case SaveCardPositions::Deck: aiDeck->AddCardToDeck(c); break;
            case SaveCardPositions::Discard: aiDeck->AddCardToDiscard(c); break;
            case SaveCardPositions::Hand: aiDeck->AddCardtoHand(c); break;
            case SaveCardPositions::Persistant:
                if (PersistentCardManager::instance) PersistentCardManager::instance->AddPersistentCard(c);
                break;
            case SaveCardPositions::Jail:
                aiDeck->RemoveCard(c);
                if (!jailManager) jailManager = std::make_shared<JailCardManager>(this, seatRoot, vm::Vec3{200, 640, 0});
                jailManager->Load(c);
                break;
        }
    }
}
