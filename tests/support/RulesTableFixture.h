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
#include "game/TablePresentation.h"
#include "game/TurnMaster.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/PartName.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "support/TableWorld.h"

// The person's yes/no answers at a rules table: a question waits until the test confirms or
// cancels it, as a person at the confirmation panel would.
class QuestionPanel : public IConfirmPrompt {
public:
    QuestionPanel() : name_(this) {}
    void SetupConfirm(std::function<void()> confirmCall, std::function<void()> cancelCall, const std::string& text,
                      BaseCard* b = nullptr) override {
        confirm_ = std::move(confirmCall);
        cancel_ = std::move(cancelCall);
        question = text;
        card = b;
        showing_ = true;
    }
    bool Showing() const { return showing_; }
    void Confirm() { Answer(confirm_); }
    void Cancel() { Answer(cancel_); }

    std::string question;
    BaseCard* card = nullptr;

private:
    void Answer(std::function<void()>& call) {
        if (!showing_) return;
        showing_ = false;
        auto c = std::move(call);
        confirm_ = nullptr;
        cancel_ = nullptr;
        if (c) c();
    }
    bool showing_ = false;
    std::function<void()> confirm_, cancel_;
    vm::PartName<IConfirmPrompt> name_;
};

// What the table fixtures share, on the rules alone: a fresh table world per test, the table's
// elements by name, stepping until nothing the table shows is running, and cards of the fixture's
// own templates (not in the catalogue, so never drawn from the supply again). MainTableFixture
// adds scene "Main" for the pointer and presentation suites.
class RulesTableFixture : public ::testing::Test {
protected:
    void TearDown() override { world.reset(); }

    // A fresh table world (rules at their initial values, a clean engine and hand-over record).
    void NewWorld(const TableContext::Options& options = {}) {
        world.reset();
        world.emplace(options);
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
