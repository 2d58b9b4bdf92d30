#pragma once
#include "support/RulesTableFixture.h"
#include <optional>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cards/BaseCard.h"
#include "cards/CardPool.h"
#include "cards/HandMaster.h"
#include "cards/PlayerDeck.h"
#include "game/GameMaster.h"
#include "game/Game_Rules.h"
#include "game/Game_Single.h"
#include "game/LogMaster.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "game/PresentationSpeed.h"
#include "game/TurnMaster.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "game/TableBuilder.h"

// The spine of the rules table (game log, card pool, turn cycle, seats, saving and loading) with a
// question panel, in a scene of its own and no presentation.
struct TableSpine {
    RulesTable* rules = nullptr;
    LogMaster* logMaster = nullptr;
    CardPool* cardPool = nullptr;
    TurnMaster* turnMaster = nullptr;
    GameMaster* gameMaster = nullptr;
    SaveMaster* saveMaster = nullptr;
    LoadMaster* loadMaster = nullptr;
    QuestionPanel* questions = nullptr;
};
inline TableSpine BuildTableSpine(vm::Scene& scene) {
    TableSpine t;
    t.rules = BuildRulesSpine(scene);
    t.logMaster = t.rules->logMaster;
    t.cardPool = t.rules->cardPool;
    t.turnMaster = t.rules->turnMaster;
    t.gameMaster = t.rules->gameMaster;
    t.saveMaster = t.rules->saveMaster;
    t.loadMaster = t.rules->loadMaster;
    t.questions = scene.Make<QuestionPanel>();
    return t;
}

// A rules table: rules and seats are set before the scene loads, the game is driven through the
// table's public operations and its buttons, and frames are stepped until it is idle.
class TableTest : public RulesTableFixture {
protected:
    void SetUp() override { NewWorld(); }

    // Loads "Main" with the given seed; `beforeStart` runs after the table objects exist and
    // before the start path (to set hooks).
    void StartTable(int seed = 1234, std::function<void(TableSpine&)> beforeStart = {}) {
        Game_Single::seed = seed;
        vm::Random::InitState(seed);
        vm::SceneManager::Register("Main", [this, beforeStart](vm::Scene& s) {
            table = BuildTableSpine(s);
            table.turnMaster->endTurnDelay = 0.5f;
            if (beforeStart) beforeStart(table);
            table.gameMaster->Start();
        });
        ASSERT_TRUE(vm::SceneManager::LoadScene("Main"));
        gm = table.gameMaster;
        tm = table.turnMaster;
        overlay = table.questions;
        logMaster = table.logMaster;
    }

    static std::vector<std::optional<SaveLobbyPlayer>> Humans(int n) {
        std::vector<std::optional<SaveLobbyPlayer>> slots;
        for (int i = 0; i < n; ++i) slots.push_back(SaveLobbyPlayer{"P" + std::to_string(i), i, false, vm::AIDiff::Easy});
        return slots;
    }

    PlayerBase* Current() const { return tm->GetPlayerTurn(); }

    bool TurnStartShown() const { return tm->turnStartPanel->activeInHierarchy(); }

    void ClickTurnStart() {
        ASSERT_TRUE(TurnStartShown());
        tm->turnStartButton->Click();
        StepUntilIdle();
    }

    // The question asked and not answered yet.
    std::string Question() const { return overlay->Showing() ? overlay->question : std::string(); }

    // Ends the turn as the player does, confirming a question if one comes up.
    void EndTurnConfirmed() {
        tm->PlayerTurnEnd();
        if (overlay->Showing()) overlay->Confirm();
        StepUntilIdle();
    }

    // Replaces the seat's cards: draw pile (first is drawn first) and discard pile.
    void SetPiles(PlayerBase* p, const std::vector<std::string>& deck, const std::vector<std::string>& discard) {
        for (BaseCard* c : std::vector<BaseCard*>(p->playerDeck->allCards)) table.cardPool->DestroyCard(c);
        for (BaseCard* c : std::vector<BaseCard*>(p->handMaster->hand)) table.cardPool->DestroyCard(c);
        for (const auto& id : deck) {
            BaseCard* c = Make(id);
            p->playerDeck->AddCard(c);
            p->playerDeck->AddCardToDeck(c);
        }
        for (const auto& id : discard) {
            BaseCard* c = Make(id);
            p->playerDeck->AddCard(c);
            p->playerDeck->AddCardToDiscard(c);
        }
    }

    BaseCard* Make(const std::string& id) {
        const CardTemplate* t = table.cardPool->GetCardPre(id);
        EXPECT_NE(t, nullptr) << id;
        return t ? table.cardPool->CreateCard(*t) : nullptr;
    }

    static std::vector<std::string> IDs(const std::vector<BaseCard*>& cards) {
        std::vector<std::string> out;
        for (BaseCard* c : cards) out.push_back(c->ID);
        return out;
    }

    size_t LogCount(const std::string& line) const {
        size_t n = 0;
        for (const auto& l : logMaster->logList) n += l == line;
        return n;
    }

    TableSpine table;
    GameMaster* gm = nullptr;
    TurnMaster* tm = nullptr;
    QuestionPanel* overlay = nullptr;
    LogMaster* logMaster = nullptr;
};
