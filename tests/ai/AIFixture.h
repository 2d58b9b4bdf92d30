#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ai/AIBuying.h"
#include "ai/AIDeck.h"
#include "ai/AIScoring.h"
#include "ai/AISmartyPants.h"
#include "ai/PlayerAI.h"
#include "cards/BaseCard.h"
#include "cards/CardPool.h"
#include "cards/DeckMaster.h"
#include "cards/PersistentCardManager.h"
#include "game/GameMaster.h"
#include "game/Game_Rules.h"
#include "game/Game_Single.h"
#include "game/PlayerStats.h"
#include "game/TurnMaster.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "ai/ComputerSeats.h"
#include "game/TableBuilder.h"
#include "support/RulesTableFixture.h"

// A rules table with computer seats, in a scene of its own and no presentation, with a computer
// seat and a human seat. Nothing is stepped unless a test steps it, so the computer seat's
// decisions can be called one at a time on cards the test lays.
class AITable : public RulesTableFixture {
protected:
    void SetUp() override {
        // Its own folder: the table saves after every turn, and other checkouts run the same tests.
        vm::Files::SetDataFolder(std::filesystem::path(::testing::TempDir()) / ("vellumark-ai-" + std::to_string(getpid())));
        NewWorld();
    }

    void StartTable(vm::AIDiff d = vm::AIDiff::Hard, int seed = 77) {
        Game_Single::lobbyPlayer = std::vector<std::optional<SaveLobbyPlayer>>{
            SaveLobbyPlayer{"AI 1", 9, true, d}, SaveLobbyPlayer{"Player 2", 1, false, vm::AIDiff::Easy}};
        Game_Single::seed = seed;
        vm::Random::InitState(seed);
        vm::SceneManager::Register("Main", [this](vm::Scene& s) {
            RulesTable* t = BuildRulesTable(s);
            questions = s.Make<QuestionPanel>();
            AddComputerSeats(s, *t);
            started = StartRulesTable(*t);
        });
        ASSERT_TRUE(vm::SceneManager::LoadScene("Main"));
        ASSERT_TRUE(started);
        gm = GameMaster::instance;
        for (PlayerBase* p : gm->allPlayers) {
            if (auto* a = dynamic_cast<PlayerAI*>(p))
                ai = a;
            else
                human = p;
        }
        ASSERT_TRUE(ai && human);
        pool = CardPool::instance;
        dm = DeckMaster::instance;
        // Every test lays its own cards.
        for (BaseCard* c : std::vector<BaseCard*>(ai->aiDeck->allCards)) {
            ai->aiDeck->RemoveCard(c);
            pool->DestroyCard(c);
        }
    }

    // A card of the catalogue's first basic card, reshaped.
    BaseCard* Card(const std::string& letter, int cost, std::vector<GainCardEffect> gains = {},
                   CardThemes theme = CardThemes::Basic, std::vector<ORCardEffect> ors = {}) {
        BaseCard* c = pool->CreateCard(*pool->GetCardPre("B0"));
        c->letter = letter;
        c->cost = cost;
        c->theme = theme;
        c->gainEffects = std::move(gains);
        c->orEffects = std::move(ors);
        c->buyEffects.clear();
        c->persistentCard = false;
        return c;
    }
    BaseCard* InHand(BaseCard* c) {
        ai->aiDeck->AddCard(c);
        ai->aiDeck->AddCardtoHand(c);
        return c;
    }
    BaseCard* InDiscard(BaseCard* c) {
        ai->aiDeck->AddCard(c);
        ai->aiDeck->AddCardToDiscard(c);
        return c;
    }
    BaseCard* InDeck(BaseCard* c) {
        ai->aiDeck->AddCard(c);
        ai->aiDeck->AddCardToDeck(c);
        return c;
    }
    BaseCard* Wild(BaseCard* c, const std::string& letter) {
        c->wild = true;
        c->wildLetter = letter;
        return c;
    }
    static GainCardEffect Gain(CardEffectEnum e, int amount, bool combo = false) { return {e, amount, combo}; }

    // The offer row shows exactly these cards; refills come from `refill` (catalogue IDs).
    void SetOfferRow(const std::vector<BaseCard*>& row, const std::vector<std::string>& refill = {}) {
        for (BaseCard* c : std::vector<BaseCard*>(dm->displayedCards)) {
            dm->RemoveCard(c);
            pool->DestroyCard(c);
        }
        for (BaseCard* c : row) dm->DisplayCard(c);
        dm->deckCards = refill;
        dm->sweptCards.clear();
    }
    bool InRow(const BaseCard* c) const {
        return std::find(dm->displayedCards.begin(), dm->displayedCards.end(), c) != dm->displayedCards.end();
    }

    // The seed whose first draw of Range(min, max) is `value`.
    static int SeedFor(int min, int max, int value) {
        for (int s = 1; s < 100000; ++s) {
            vm::Random::InitState(s);
            if (vm::Random::Range(min, max) == value) return s;
        }
        ADD_FAILURE() << "no seed draws " << value;
        return 1;
    }

    QuestionPanel* questions = nullptr;
    bool started = false;
    GameMaster* gm = nullptr;
    PlayerAI* ai = nullptr;
    PlayerBase* human = nullptr;
    CardPool* pool = nullptr;
    DeckMaster* dm = nullptr;
};
