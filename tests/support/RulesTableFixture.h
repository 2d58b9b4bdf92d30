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
#include "game/LogMaster.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "game/TableBuilder.h"
#include "cards/BasicCardImage.h"
#include "cards/HandMaster.h"
#include "cards/PlayerAreaMaster.h"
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

    // The seat whose turn it is, its hand, buying, and the game log.
    static void Settle(int frames = 90) { vm::Engine::Get().Step(frames); }
    static PlayerBase* Seat() { return TurnMaster::instance->GetPlayerTurn(); }
    static PlayerAreaMaster& Area() { return *PlayerAreaMaster::instance; }
    // Empties the current seat's hand into its discard pile.
    void ClearHand() {
        PlayerBase* s = Seat();
        s->playerDeck->AddRangeToDiscard(s->handMaster->DiscardHand());
    }
    void EnterBuy(int money) {
        PlayerBase* s = Seat();
        s->playerStats->currentMoney = 0;
        s->ChangePhase(PlayerPhases::Buy);
        s->playerStats->AddMoney(money);
    }
    bool GameLogHas(const std::string& line) const {
        for (const std::string& l : LogMaster::instance->logList)
            if (l.find(line) != std::string::npos) return true;
        return false;
    }

    std::vector<std::unique_ptr<CardTemplate>> templates;
    std::optional<TableWorld> world;
};

// A whole rules table of two people, in a scene of its own and no presentation, the first turn
// started. Cards with chosen letters, genres and costs are made from the fixture's own templates.
class TwoPeopleRulesTable : public RulesTableFixture {
protected:
    void SetUp() override {
        NewWorld();
        Game_Single::seed = 4242;
        vm::Random::InitState(4242);
        vm::SceneManager::Register("Main", [](vm::Scene& s) {
            RulesTable* t = BuildRulesTable(s);
            s.Make<QuestionPanel>();
            t->gameMaster->Start();
        });
        ASSERT_TRUE(vm::SceneManager::LoadScene("Main"));
        ASSERT_NE(PlayerAreaMaster::instance, nullptr);
        ASSERT_NO_FATAL_FAILURE(ClickTurnStartButton(90));
        ASSERT_NE(Seat(), nullptr);
        ASSERT_EQ(Seat()->currentPhase, PlayerPhases::Main);
    }


    BaseCard* Make(const std::string& letter, CardThemes theme = CardThemes::Adventure, int cost = 3) {
        CardTemplate& t = NewTemplate("T", letter, cost);
        t.theme = theme;
        t.gainEffects.emplace_back(CardEffectEnum::Coin, 1, false);
        BaseCard* c = Create(t);
        c->cardImage->raycastTarget = true;
        return c;
    }
};
