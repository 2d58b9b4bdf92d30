// The table as a person sees it: the game log's panel leaves the controls of the seat in play
// free, so nothing a player must press is drawn under the log.
#include "support/TableWorld.h"
#include <optional>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TableDriver.h"
#include "cards/BaseCard.h"
#include "cards/HandMaster.h"
#include "cards/PlayerDeck.h"
#include "game/GameMaster.h"
#include "game/Game_Rules.h"
#include "game/Game_Single.h"
#include "game/InkManager.h"
#include "game/LogMaster.h"
#include "game/PlayerBase.h"
#include "game/TurnMaster.h"
#include "platform/Button.h"
#include "cards/BasicCardImage.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Random.h"
#include "platform/RenderContext.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "scenes/Scenes.h"

namespace {

bool Overlap(const vm::Quad& a, const vm::Quad& b) {
    return std::abs(a.center.x - b.center.x) * 2 < a.size.x + b.size.x &&
           std::abs(a.center.y - b.center.y) * 2 < a.size.y + b.size.y;
}

TEST(TableLayout, TheGameLogLeavesTheSeatsControlsFree) {
    // Whatever the table saves stays out of the player's own data folder.
    vm::Files::SetDataFolder(std::filesystem::path(::testing::TempDir()) / "vellumark-full-game");
    TableWorld world;
    Game_Single::seed = 5;
    vm::Random::InitState(5);
    vm::RegisterScenes();
    ASSERT_TRUE(vm::SceneManager::LoadScene("Main"));
    TableDriver drive;
    // The turn screen stands beside the log, not over its first letters.
    ASSERT_TRUE(TableDriver::OnScreen(TurnMaster::instance->turnStartPanel));
    EXPECT_FALSE(Overlap(LogMaster::instance->scrollView->WorldQuad(), TurnMaster::instance->turnStartPanel->WorldQuad()));
    ASSERT_TRUE(drive.TapNode(TurnMaster::instance->turnStartButton, 60));
    PlayerBase* seat = TurnMaster::instance->GetPlayerTurn();
    ASSERT_NE(seat, nullptr);
    auto* log = LogMaster::instance->scrollView;
    ASSERT_NE(log, nullptr);
    const vm::Quad panel = log->WorldQuad();

    std::vector<const vm::Node*> controls{seat->inkManager->buyInkBut, seat->inkManager->sellInk, seat->inkManager->inkText,
                                          seat->inkManager->removerText,  seat->inkManager->inkImg,  seat->inkManager->removerImg,
                                          seat->playerDeck->deckButton,   seat->playerDeck->discardButton};
    for (const char* name : {"SubmitButton", "EndTurnButton", "UndoButton", "SweepButton", "ClassicsButton", "LiteraryButton"})
        controls.push_back(TableDriver::FindButton(name));
    for (BaseCard* c : seat->handMaster->hand) controls.push_back(c->cardImage);
    for (const vm::Node* n : controls) {
        ASSERT_NE(n, nullptr);
        // Sized elements only; a label's box is its text area.
        if (n->size.x <= 0 || n->size.y <= 0) continue;
        EXPECT_FALSE(Overlap(panel, n->WorldQuad())) << n->name << " lies under the game log";
    }
}

}  // namespace
