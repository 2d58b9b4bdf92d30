#pragma once
#include "support/MainTableFixture.h"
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
#include "scenes/MainScene.h"
#include "table_ui/ConfirmOverlay.h"

// A headless "Main" table: rules and seats are set before the scene loads, the game is driven
// through the table's public operations and its buttons, and frames are stepped until it is idle.
class TableTest : public MainTableFixture {
protected:
    void SetUp() override { NewWorld(); }

    // Loads "Main" with the given seed; `beforeStart` runs after the table objects exist and
    // before the start path (to set hooks).
    void StartTable(int seed = 1234, std::function<void(MainTable&)> beforeStart = {}) {
        Game_Single::seed = seed;
        vm::Random::InitState(seed);
        vm::SceneManager::Register("Main", [this, beforeStart](vm::Scene& s) {
            table = BuildMainTable(s);
            table.turnMaster->endTurnDelay = 0.5f;
            if (beforeStart) beforeStart(table);
            table.gameMaster->Start();
        });
        ASSERT_TRUE(vm::SceneManager::LoadScene("Main"));
        gm = table.gameMaster;
        tm = table.turnMaster;
        overlay = table.confirmOverlay;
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

    // The question on screen (a question without a card uses the text-only panel).
    std::string Question() const {
        if (!overlay->Showing()) return {};
        if (overlay->textParent && overlay->textParent->activeInHierarchy()) return overlay->otherTopText->text;
        return overlay->topText->text;
    }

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

    MainTable table;
    GameMaster* gm = nullptr;
    TurnMaster* tm = nullptr;
    ConfirmOverlay* overlay = nullptr;
    LogMaster* logMaster = nullptr;
};
