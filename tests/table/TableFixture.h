#pragma once
#include "support/MainTableFixture.h"
#include <optional>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cards/BaseCard.h"
#include "cards/CardPool.h"
#include "cards/CardTemplate.h"
#include "cards/DeckMaster.h"
#include "cards/HandMaster.h"
#include "cards/JailCardManager.h"
#include "cards/PersistentCardManager.h"
#include "cards/PlayerAreaMaster.h"
#include "cards/PlayerDeck.h"
#include "game/GameMaster.h"
#include "game/Game_Rules.h"
#include "game/Game_Single.h"
#include "game/LogMaster.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "game/TurnMaster.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "scenes/Scenes.h"
#include "cards/BasicCardImage.h"
#include "table_ui/ConfirmOverlay.h"
#include "cards/DeckCardHolder.h"
#include "cards/HandHolder.h"
#include "table_ui/TouchMaster.h"

// Scene "Main" with a new local game of two humans, the first turn started. Cards with chosen
// letters, genres and costs are made from the fixture's own templates.
class TableTest : public MainTableFixture {
protected:
    void SetUp() override {
        NewWorld();
        ASSERT_NO_FATAL_FAILURE(OpenMain(4242));
        ASSERT_NE(DeckMaster::instance, nullptr);
        ASSERT_NE(PlayerAreaMaster::instance, nullptr);
        ASSERT_NO_FATAL_FAILURE(ClickTurnStartButton(90));
        ASSERT_NE(Seat(), nullptr);
        ASSERT_EQ(Seat()->currentPhase, PlayerPhases::Main);
    }

    static DeckMaster& Deck() { return *DeckMaster::instance; }
    static PersistentCardManager& Classics() { return *PersistentCardManager::instance; }

    // A card of the fixture's own (not in the catalogue, so never drawn again from the supply).
    BaseCard* Make(const std::string& letter, CardThemes theme = CardThemes::Adventure, int cost = 3,
                   bool timeless = false) {
        CardTemplate& t = NewTemplate("T", letter, cost);
        t.theme = theme;
        t.persistentCard = timeless;
        t.gainEffects.emplace_back(CardEffectEnum::Coin, 1, false);
        BaseCard* c = Create(t);
        c->cardImage->raycastTarget = true;
        return c;
    }

    // Replaces the offer row with cards of the given costs and genres.
    void SetRow(const std::vector<std::pair<int, CardThemes>>& row) {
        for (BaseCard* c : Deck().GetAllDisplayedCards()) {
            Deck().RemoveCard(c);
            CardPool::instance->DestroyCard(c);
        }
        for (auto [cost, theme] : row) Deck().DisplayCard(Make("A", theme, cost));
        Settle();
    }

    // A card owned by the seat, put into its hand.
    BaseCard* HandCard(const std::string& letter, PlayerBase* seat = nullptr, bool timeless = false) {
        seat = seat ? seat : Seat();
        BaseCard* c = Make(letter, CardThemes::Adventure, 3, timeless);
        seat->playerDeck->AddCard(c);
        seat->handMaster->AddCard(c);
        return c;
    }


    std::vector<std::string> GameLog() const { return LogMaster::instance->logList; }

};

// Drives the pointer as the mouse or as the first touch; each call is one frame.
struct Pointer {
    bool useTouch = false;
    vm::Vec2 at;

    void Frame(vm::Vec2 p, bool down) {
        at = p;
        if (useTouch)
            vm::Input::SetTouch(0, p, down);
        else
            vm::Input::SetMouse(p, down);
        vm::Engine::Get().Step(1);
    }
    void Press(vm::Vec2 p) { Frame(p, true); }
    void Hold(int frames) {
        for (int i = 0; i < frames; ++i) Frame(at, true);
    }
    void Release() { Frame(at, false); }
    void Glide(vm::Vec2 to, int steps) {
        vm::Vec2 from = at;
        for (int i = 1; i <= steps; ++i) Frame(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)), true);
    }
    void Tap(vm::Vec2 p) {
        Press(p);
        Frame(p, false);
    }
};

inline vm::Vec2 At(const vm::Node* n) { return n->position().xy(); }
