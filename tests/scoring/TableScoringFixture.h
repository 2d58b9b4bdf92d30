/*
 * Opens the main scene and brings one seat to its Main phase with an empty hand, so that a test
 * alone decides which cards form the word. Play calls must follow the spelling order, since each
 * adds its card to the play area at once. After that a test submits through the play area, taps
 * cards to open the real overlays and steps the engine with WaitForBuy.
 */
#pragma once
#include "support/MainTableFixture.h"
#include <optional>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cards/BaseCard.h"
#include "cards/CardPool.h"
#include "cards/CardTemplate.h"
#include "cards/HandMaster.h"
#include "cards/PlayerAreaMaster.h"
#include "cards/PlayerDeck.h"
#include "game/GameMaster.h"
#include "game/Game_Rules.h"
#include "game/InkManager.h"
#include "game/Game_Single.h"
#include "game/LogMaster.h"
#include "game/PlayerBase.h"
#include "game/PlayerStats.h"
#include "game/TurnMaster.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "scenes/Scenes.h"
#include "scoring/CardChoiceMaster.h"
#include "table_ui/AdjcentCardOverlay.h"
#include "cards/BasicCardImage.h"
#include "table_ui/ConfirmOverlay.h"
#include "cards/TrashMaster.h"
#include "cards/DeckMaster.h"
#include "cards/JailCardManager.h"
#include "table_ui/JailCardOverlay.h"
#include "table_ui/OneChoiceOverlay.h"
#include "table_ui/OrCardOverlay.h"
#include "table_ui/RomanceOverlay.h"
#include "table_ui/TrashOverlay.h"

// Scoring on the real table of scene "Main": the play area submits a dictionary word, the real
// overlays take the choices, the phase button finishes them.
class TableScoring : public MainTableFixture {
protected:
    void SetUp() override {
        NewWorld();
        // A fatal failure inside a helper leaves only that helper; the wrapper makes SetUp stop as
        // well.
        ASSERT_NO_FATAL_FAILURE(OpenMain(99));
        ASSERT_NO_FATAL_FAILURE(ClickTurnStartButton(90));
        seat = TurnMaster::instance->GetPlayerTurn();
        ASSERT_NE(seat, nullptr);
        ASSERT_EQ(seat->currentPhase, PlayerPhases::Main);
        ASSERT_NE(CardChoiceMaster::instance(), nullptr);
        ASSERT_NE(AdjcentCardOverlay::instance, nullptr) << "the table has no choice overlays";
        // The dealt hand goes to the discard pile and not out of the game, so the seat still owns
        // those cards and the pile has cards for the trash and romance tests.
        seat->playerDeck->AddRangeToDiscard(seat->handMaster->DiscardHand());
    }

    // A card of the seat, laid into the play area.
    BaseCard* Play(const std::string& letter, std::vector<GainCardEffect> gains, std::vector<ORCardEffect> ors = {}) {
        // Held by reference so that the gains are written to the template itself, before Create
        // builds the card from it.
        CardTemplate& t = NewTemplate("S", letter, 3);
        t.gainEffects = std::move(gains);
        t.orEffects = std::move(ors);
        BaseCard* c = Create(t);
        seat->playerDeck->AddCard(c);
        PlayerAreaMaster::instance->AddCard(c);
        return c;
    }

    // Goes through the card's current holder, so the same call works wherever the card lies.
    void Tap(BaseCard* c) { c->cardMas->Clicked(c); }

    bool WaitForBuy() {
        // Returns false at the limit instead of asserting, so the test itself can stop with
        // ASSERT_TRUE.
        return vm::Engine::Get().StepUntil([this] { return seat->currentPhase == PlayerPhases::Buy; }, 3000);
    }

    PlayerBase* seat = nullptr;
};

