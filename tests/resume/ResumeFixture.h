#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ai/ComputerSeats.h"
#include "game/GameMaster.h"
#include "game/Game_Single.h"
#include "game/SaveMaster.h"
#include "game/TurnMaster.h"
#include "persistence/SaveGame.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "game/TableBuilder.h"
#include "platform/Button.h"
#include "support/RulesTableFixture.h"
#include "support/TableWorld.h"

// Rules tables with computer seats, in a scene of their own and no presentation, at instant speed, one after another in one test: a game is started,
// saved, the scene left and a new table opened on the saved game. While `holdTurnStart` is set a
// table stops at the turn-start screen of the seat whose turn it is, before that seat does anything,
// so what it saves can be compared with what it loaded.
class ResumeTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.emplace(TableContext::Options{PresentationSpeed::Instant, std::nullopt, false});
        vm::SceneManager::Register("Main", [this](vm::Scene& s) {
            table = BuildRulesTable(s);
            questions = s.Make<QuestionPanel>();
            AddComputerSeats(s, *table);
            table->turnMaster->hooks.showTurnStartScreen = [this] { return holdTurnStart; };
            table->gameMaster->Start();
        });
    }
    void TearDown() override {
        vm::SceneManager::Unload();
        world.reset();
    }

    static std::vector<std::optional<SaveLobbyPlayer>> Seats(const std::vector<std::string>& kinds) {
        std::vector<std::optional<SaveLobbyPlayer>> slots;
        for (size_t i = 0; i < kinds.size(); ++i) {
            const int n = static_cast<int>(i);
            if (kinds[i] == "human")
                slots.push_back(SaveLobbyPlayer{"Player " + std::to_string(n + 1), n, false, vm::AIDiff::Easy});
            else
                slots.push_back(SaveLobbyPlayer{"AI " + std::to_string(n + 1), n + 5, true,
                                                kinds[i] == "easy" ? vm::AIDiff::Easy
                                                : kinds[i] == "med" ? vm::AIDiff::Med
                                                                    : vm::AIDiff::Hard});
        }
        return slots;
    }

    void NewGame(const std::vector<std::string>& kinds, int seed) {
        Game_Single::seed = seed;
        Game_Single::lobbyPlayer = Seats(kinds);
        ASSERT_TRUE(vm::SceneManager::LoadScene("Main"));
    }

    static std::vector<uint8_t> Bytes() { return SaveGame::ToBytes(SaveMaster::instnace->GetSave()); }

    // Leaves the table and opens a new one on the stream.
    void Resume(const std::vector<uint8_t>& bytes) {
        auto g = SaveGame::Load(bytes);
        ASSERT_TRUE(g.has_value());
        vm::SceneManager::Unload();
        Game_Single::LoadGame(std::make_shared<SaveGame>(std::move(*g)));
        ASSERT_TRUE(vm::SceneManager::LoadScene("Main"));
    }

    // The turn-start screen of the seat whose turn it is (a computer seat starts playing at once);
    // the next turn start waits again.
    void Release() {
        holdTurnStart = false;
        table->turnMaster->TurnStartScreenShow();
        holdTurnStart = true;
    }

    // One whole turn, until the table has saved after it: a computer seat plays, a person ends
    // the turn at once.
    void PlayOneTurn() {
        const int before = SaveMaster::instnace->localSaves;
        TurnMaster* tm = table->turnMaster;
        PlayerBase* p = tm->GetPlayerTurn();
        ASSERT_NE(p, nullptr);
        Release();
        if (!p->ai) {
            ASSERT_TRUE(tm->turnStartPanel->activeInHierarchy());
            tm->turnStartButton->Click();
            tm->PlayerTurnEnd();
            if (questions->Showing()) questions->Confirm();
        }
        ASSERT_TRUE(vm::Engine::Get().StepUntil(
            [&] { return SaveMaster::instnace->localSaves > before || table->gameMaster->gameOver; }, 3000));
    }

    std::optional<TableWorld> world;
    RulesTable* table = nullptr;
    QuestionPanel* questions = nullptr;
    bool holdTurnStart = true;
};
