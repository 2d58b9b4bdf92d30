#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/BaseCard.h"
#include "cards/CardPool.h"
#include "cards/CardTemplate.h"
#include "cards/PlayerDeck.h"
#include "game/GameMaster.h"
#include "game/Game_Single.h"
#include "game/PlayerBase.h"
#include "game/TurnMaster.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "scenes/Scenes.h"
#include "support/TableWorld.h"

// What the table fixtures share: a fresh table world per test, scene "Main" opened with a seed,
// the table's elements by name, stepping until nothing the table shows is running, and cards of
// the fixture's own templates (not in the catalogue, so never drawn from the supply again).
class MainTableFixture : public ::testing::Test {
protected:
    void TearDown() override { world.reset(); }

    // A fresh table world (rules at their initial values, a clean engine and hand-over record).
    void NewWorld(const TableContext::Options& options = {}) {
        world.reset();
        world.emplace(options);
    }

    // Opens the game's own scene "Main" with the seed (the generator's and the game's record).
    // Seats and rules set in the hand-over record beforehand are the new game's.
    static void OpenMain(int seed) {
        Game_Single::seed = seed;
        vm::Random::InitState(seed);
        vm::RegisterScenes();
        ASSERT_TRUE(vm::SceneManager::LoadScene("Main"));
    }

    // Clicks the turn-start screen's button, then lets the table run `frames` frames.
    static void ClickTurnStartButton(int frames) {
        auto* start = Find<vm::Button>("TurnStartButton");
        ASSERT_NE(start, nullptr);
        start->Click();
        vm::Engine::Get().Step(frames);
    }

    template <class T>
    static T* Find(const std::string& name) {
        return dynamic_cast<T*>(vm::SceneManager::Active()->root()->Find(name));
    }

    // The end-of-turn pause or a reshuffle is still running.
    static bool TableBusy() {
        if (TurnMaster::instance && TurnMaster::instance->PauseRunning()) return true;
        if (GameMaster::instance)
            for (PlayerBase* p : GameMaster::instance->allPlayers)
                if (p->playerDeck->Reshuffling()) return true;
        return false;
    }
    static void StepUntilIdle(int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && TableBusy(); ++i) vm::Engine::Get().Step(1);
    }

    // A template of the fixture's own, kept for the length of the test; `prefix` keeps the IDs of
    // different fixtures apart.
    CardTemplate& NewTemplate(const std::string& prefix, const std::string& letter, int cost = 3) {
        auto t = std::make_unique<CardTemplate>();
        t->ID = prefix + std::to_string(templates.size());
        t->letter = letter;
        t->cost = cost;
        templates.push_back(std::move(t));
        return *templates.back();
    }
    static BaseCard* Create(const CardTemplate& t) { return CardPool::instance->CreateCard(t); }

    std::vector<std::unique_ptr<CardTemplate>> templates;
    std::optional<TableWorld> world;
};
