// Figures for the computer seats:
//  - a whole turn of a Hard seat on the table (word search, evaluation of every candidate, layout,
//    real scoring, buying): median / p90 / p99 / max over many hands, with 5 cards and with 5 cards
//    plus 4 timeless classics in play; the search alone beside it;
//  - computer-only games on the headless table, one process: games per second for 2 and 5 seats.
//
// Every hand starts a fresh turn record, as the table's turn start gives a real seat, so the
// figure is one turn's and does not grow with the number of hands.
//
// Usage: bench_ai [--hands N[,N...]] [--games N] [--seed S]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "SimGame.h"
#include "ai/AIDeck.h"
#include "ai/PlayerAI.h"
#include "cards/BaseCard.h"
#include "cards/CardCatalogue.h"
#include "cards/CardPool.h"
#include "cards/DeckMaster.h"
#include "cards/PersistentCardManager.h"
#include "game/GameMaster.h"
#include "game/Game_Single.h"
#include "game/PlayerStats.h"
#include "game/MoveRecord.h"
#include "game/TableContext.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "replay/ReplayMaster.h"
#include "scenes/Scenes.h"

using Clock = std::chrono::steady_clock;

namespace {
// Keeps the fraction: 1,500,000 ns gives 1.5.
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// All in milliseconds.
struct Figures {
    double median, p90, p99, max;
};
// Takes a copy, so sorting leaves the caller's samples in order. Each figure is a real sample, at
// index q * n cut to the last one: with 2000 hands p99 is index 1980, with a single hand every
// figure is that hand. The list must not be empty, which main ensures by raising the number of
// hands to at least 1.
Figures Summarise(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    auto at = [&](double q) { return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))]; };
    return {at(0.5), at(0.9), at(0.99), v.back()};
}

// Hard turns on hands drawn from the whole catalogue (basic, starting and supply cards alike).
void TurnBench(int hands, int classics, uint32_t seed) {
    TableContext world(TableContext::Options{PresentationSpeed::Instant, static_cast<int>(seed), false});
    Game_Single::Reset();
    Game_Single::lobbyPlayer = std::vector<std::optional<SaveLobbyPlayer>>{
        SaveLobbyPlayer{"AI 1", 9, true, vm::AIDiff::Hard}, SaveLobbyPlayer{"Player 2", 1, false, vm::AIDiff::Easy}};
    if (!vm::SceneManager::LoadScene("Main")) {
        std::fprintf(stderr, "bench_ai: the table did not load\n");
        std::exit(1);
    }
    PlayerAI* ai = nullptr;
    PlayerBase* other = nullptr;
    for (PlayerBase* p : GameMaster::instance->allPlayers) {
        if (auto* a = dynamic_cast<PlayerAI*>(p)) ai = a;
        else other = p;
    }
    CardPool* pool = CardPool::instance;
    DeckMaster* dm = DeckMaster::instance;
    PersistentCardManager* pcm = PersistentCardManager::instance;
    const CardCatalogue& cat = CardCatalogue::Main();
    std::vector<const CardTemplate*> all = cat.allCards;
    all.insert(all.end(), cat.basicDeckCards.begin(), cat.basicDeckCards.end());
    auto clearSeat = [&] {
        for (BaseCard* c : std::vector<BaseCard*>(ai->aiDeck->allCards)) {
            ai->aiDeck->RemoveCard(c);
            if (c->persistantActive) pcm->RemovePersistentCard(c);
            pool->DestroyCard(c);
        }
        for (BaseCard* c : std::vector<BaseCard*>(pcm->persistentList)) {
            pcm->RemovePersistentCard(c);
            if (c->owner) c->owner->playerDeck->RemoveCard(c);
            pool->DestroyCard(c);
        }
    };
    auto card = [&] { return pool->CreateCard(*all[static_cast<size_t>(vm::Random::Range(0, static_cast<int>(all.size())))]); };

    std::vector<double> whole, search;
    size_t candidates = 0;
    vm::Random::InitState(static_cast<int>(seed));
    for (int h = 0; h < hands; ++h) {
        clearSeat();
        for (int i = 0; i < 5; ++i) {
            BaseCard* c = card();
            ai->aiDeck->AddCard(c);
            ai->aiDeck->AddCardToDeck(c);
        }
        for (int i = 0; i < 10; ++i) {  // a discard pile to trash from and buy onto
            BaseCard* c = card();
            ai->aiDeck->AddCard(c);
            ai->aiDeck->AddCardToDiscard(c);
        }
        for (int i = 0; i < classics; ++i) {
            BaseCard* c = card();
            c->persistentCard = true;
            (i % 2 ? static_cast<PlayerBase*>(ai) : other)->playerDeck->AddCard(c);
            pcm->AddPersistentCard(c);
        }
        if (dm->deckCards.size() < 40) dm->CreateAllCards();
        ai->playerStats->victoryPoints = vm::Random::Range(0, 50);
        ai->inkCount = 0;
        // What the turn start does for a seat: a new replay record and move list, so neither
        // carries the hands before this one.
        if (ReplayMaster* rm = ReplayMaster::instance) {
            rm->replayQueue.clear();
            rm->TurnStart(ai);
        }
        if (MoveRecorder::instance) MoveRecorder::instance->Clear();

        // The turn as the driver plays it, without handing it on.
        const auto t0 = Clock::now();
        ai->focusPoints = ai->DetermineFocusPoints();
        ai->aiDeck->DrawHandAI();
        std::vector<std::string> letters;
        std::vector<BaseCard*> cands;
        ai->Candidates(letters, cands);
        const auto s0 = Clock::now();
        candidates += vm::AIWordLookup::ExhustaveWordFinder(letters, vm::AIWordLookup::GetFinder(vm::AIDiff::Hard)).size();
        const auto s1 = Clock::now();
        ai->SpellWord();
        ai->Scoring();
        ai->Buying();
        ai->EndTurn();
        const auto t1 = Clock::now();
        search.push_back(Ms(s1 - s0));
        whole.push_back(Ms(t1 - t0) - Ms(s1 - s0));  // the turn searches once itself
    }
    const Figures w = Summarise(whole), s = Summarise(search);
    std::printf("  Hard turn, 5 cards%s: %d hands, %.0f candidate words a hand\n", classics ? " + 4 classics" : "", hands,
                static_cast<double>(candidates) / hands);
    std::printf("    whole turn   median %6.2f ms  p90 %6.2f  p99 %6.2f  max %6.2f\n", w.median, w.p90, w.p99, w.max);
    std::printf("    search alone median %6.2f ms  p90 %6.2f  p99 %6.2f  max %6.2f\n", s.median, s.p90, s.p99, s.max);
}

// The rates come from the wall clock around the whole loop, so everything PlayGame does is
// counted. 40 games in 8 seconds print as 200.0 ms a game and 5.0 games/s. The number of games
// must be at least 1, as it is a divisor.
void GamesBench(int games, const std::vector<vm::AIDiff>& seats, uint32_t seed) {
    SimOptions o;
    o.games = games;
    o.seats = seats;
    o.seed = seed;
    double seconds = 0;
    double rounds = 0;
    const auto t0 = Clock::now();
    for (int g = 0; g < games; ++g) {
        const SimResult r = PlayGame(o, g);
        seconds += r.seconds;
        rounds += r.rounds;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    std::printf("  %zu-seat games, one core: %d games, %.1f rounds a game, %.1f ms a game, %.1f games/s\n", seats.size(),
                games, rounds / games, 1000 * wall / games, games / wall);
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<int> hands{2000};
    int games = 40;
    uint32_t seed = 12345;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--hands") {
            hands.clear();
            for (const char* p = argv[i + 1]; *p;) {
                char* end = nullptr;
                hands.push_back(std::max(1, static_cast<int>(std::strtol(p, &end, 10))));
                p = *end == ',' ? end + 1 : end + std::strlen(end);
            }
            if (hands.empty()) hands.push_back(1);
        }
        else if (a == "--games") games = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--seed") seed = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
    }
    const auto data = std::filesystem::temp_directory_path() / "vellumark-bench-ai";
    std::filesystem::create_directories(data);
    vm::Files::SetDataFolder(data);
    SimPrepare();
    // The turn figures use the game's own table scene; the simulator's tables need no scenes.
    vm::RegisterScenes();
    std::printf("computer turns (word indexes read whole into memory at first use)\n");
    for (int n : hands) TurnBench(n, 0, seed);
    for (int n : hands) TurnBench(n, 4, seed);
    std::printf("computer-only games at instant speed\n");
    GamesBench(games, {vm::AIDiff::Hard, vm::AIDiff::Easy}, seed);
    GamesBench(games, {vm::AIDiff::Hard, vm::AIDiff::Hard}, seed);
    GamesBench(std::max(1, games / 2), {vm::AIDiff::Hard, vm::AIDiff::Med, vm::AIDiff::Easy, vm::AIDiff::Hard, vm::AIDiff::Med},
               seed);
    return 0;
}
