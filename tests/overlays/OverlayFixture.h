/*
 * Builds the small table that overlay tests run on and tears it down again. SetUp creates the
 * world first, then a root node on which the touch interpreter, the seat and two card rows are
 * placed; tests add cards through the helpers and advance the engine with Settle. Sounds and card
 * resets requested by overlays arrive through the static BaseOverlay hooks and are recorded in the
 * fixture.
 */
#pragma once
#include "support/TableWorld.h"
#include <optional>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cards/BaseCard.h"
#include "cards/HandMaster.h"
#include "cards/PlayerDeck.h"
#include "game/Game_Rules.h"
#include "game/Game_Single.h"
#include "game/PlayerBase.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "ui_kit/BaseOverlay.h"
#include "cards/BasicCardImage.h"
#include "cards/CardAnimation.h"
#include "cards/HandHolder.h"
#include "cards/ICardMaster.h"
#include "table_ui/TouchMaster.h"

// Whoever held a card before an overlay took it.
struct RowMaster : ICardMaster {
    // Plain and drag clicks share one list, so it shows their order but not their kind.
    std::vector<BaseCard*> clicks;
    void Clicked(BaseCard* b) override { clicks.push_back(b); }
    void DragClick(BaseCard* b) override { clicks.push_back(b); }
};

// A bare table: one seat with its hand, piles and stats, a word row, an offer row, the touch
// interpreter, and cards with real faces made on demand.
class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.emplace();
        BaseOverlay::hooks = {};
        BaseOverlay::hooks.playSound = [this](const std::string& s) { sounds.push_back(s); };
        BaseOverlay::hooks.resetPersistentCards = [this] { ++persistentResets; };
        root = std::make_unique<vm::Node>("Root");
        root->size = {1920, 1080};
        root->pivot = {0, 0};
        touch = std::make_unique<TouchMaster>(root.get());
        seat = std::make_unique<PlayerBase>(root.get(), SeatLayout{}, std::vector<const CardTemplate*>{});
        seat->playerName = "Ann";
        word = root->AddChild<HandHolder>("Word");
        word->localPosition = {960, 500, 0};
        word->size = {1000, 180};
        offer = root->AddChild<HandHolder>("Offer");
        offer->localPosition = {960, 900, 0};
        offer->size = {1000, 180};
    }

    // The seat and touch interpreter were built on the root, so they go before it. The hooks
    // capture this fixture and must be cleared before it dies.
    void TearDown() override {
        seat.reset();
        touch.reset();
        root.reset();
        BaseOverlay::hooks = {};
        world.reset();
    }

    // The root holds the card, so callers must not delete it. Only a card given a row reports its
    // clicks to rowMaster.
    BaseCard* MakeCard(const std::string& letter, HandHolder* row = nullptr) {
        auto* c = root->AddChild<BaseCard>();
        c->letter = letter;
        c->name = "Card " + letter;
        c->SetCardImage(c->AddChild<BasicCardImage>());
        c->cardImage->raycastTarget = true;
        c->ShowFace(true);
        if (row) {
            c->cardMas = &rowMaster;
            row->AddCard(c);
        }
        return c;
    }

    // Registers the card in the seat's deck without placing it in a row.
    BaseCard* OwnCard(const std::string& letter) {
        BaseCard* c = MakeCard(letter);
        seat->playerDeck->AddCard(c);
        return c;
    }

    static void Settle(int frames = 90) { vm::Engine::Get().Step(frames); }
    static bool Outlined(const BaseCard* c) { return c->cardImage->Outlined(); }

    std::unique_ptr<vm::Node> root;
    std::unique_ptr<TouchMaster> touch;
    std::unique_ptr<PlayerBase> seat;
    HandHolder* word = nullptr;
    HandHolder* offer = nullptr;
    RowMaster rowMaster;
    std::vector<std::string> sounds;
    int persistentResets = 0;
    // Declared last, so it would be destroyed first by default; the explicit reset in TearDown
    // makes it outlast the nodes.
    std::optional<TableWorld> world;
};
