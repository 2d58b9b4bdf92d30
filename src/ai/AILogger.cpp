/*
 * Gathers the result of a computer-only game and appends it to a text file as one line. Start,
 * called once the seats exist, fills `list` and hooks GameOver to the end of the game; GameOver
 * hands what Collect returns to SaveInfo. Entries of `list` follow the order of allPlayers, and
 * Collect relies on that to pair them by index.
 */
#include "ai/AILogger.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "ai/PlayerAI.h"
#include "cards/BaseCard.h"
#include "cards/PlayerDeck.h"
#include "game/GameMaster.h"
#include "game/PlayerStats.h"
#include "game/TurnMaster.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Scene.h"

std::string AILogger::AIPlayerInfo::GetString() const {
    std::string s = std::to_string(prestiegeCount) + ",";
    for (CardThemes t : themes) s += std::string(CardThemeName(t)) + ",";
    // A single genre is padded to two columns: prestige number 10, Mystery and 48 points give
    // "10,Mystery,,48".
    if (themes.size() == 1) s += ",";
    return s + std::to_string(endVictory);
}

std::string AILogger::AIGameInfo::GetString() const {
    std::string s;
    for (const AIPlayerInfo& p : players) s += p.GetString() + ",";
    return s + std::to_string(turnCount) + "\n";
}

AILogger::AILogger(GameMaster* gm, TurnMaster* tm) : gm_(gm), tm_(tm) { instnace = this; }

AILogger::~AILogger() {
    // The logger doesn't own the masters, so it touches one only while that one is still the
    // current instance.
    if (tm_ && TurnMaster::instance == tm_) tm_->GameEndEvent.RemoveTarget(this);
    if (gm_ && GameMaster::instance == gm_) gm_->GameCreated.RemoveTarget(this);
    if (instnace == this) instnace = nullptr;
}

bool AILogger::TestModeFromEnvironment() {
    const char* v = std::getenv("VELLUMARK_AI_TEST");
    return v && std::string_view(v) == "1";
}

void AILogger::Start() {
    if (!run || !gm_ || !tm_) return;
    list.clear();
    for (PlayerBase* p : gm_->allPlayers) {
        auto* ai = dynamic_cast<PlayerAI*>(p);
        if (!ai) {
            // One seat of another kind drops the whole game: the list is emptied and GameOver is
            // not hooked up.
            vm::Log::Warning("AILogger: seat " + p->playerName + " is not a computer seat; no log for this game");
            list.clear();
            return;
        }
        // The prestige number is copied now because PlayerAI::DetermineFocusPoints can lower it
        // during the game.
        list.push_back({ai->ID, ai->prestiegeNumber, {}, 0});
    }
    tm_->GameEndEvent.Add([this] { GameOver(); }, this, "GameOver");
}

AILogger::AIGameInfo AILogger::Collect() const {
    AIGameInfo g;
    g.players = list;
    if (!gm_) return g;
    for (size_t i = 0; i < g.players.size() && i < gm_->allPlayers.size(); ++i) {
        PlayerBase* p = gm_->allPlayers[i];
        AIPlayerInfo& info = g.players[i];
        info.endVictory = p->playerStats->victoryPoints;
        info.themes.clear();
        for (const BaseCard* c : p->playerDeck->allCards)
            if (c->theme != CardThemes::Basic && std::find(info.themes.begin(), info.themes.end(), c->theme) == info.themes.end())
                info.themes.push_back(c->theme);
    }
    g.turnCount = gm_->turnCount;
    return g;
}

void AILogger::GameOver() { SaveInfo(Collect()); }

void AILogger::SaveInfo(const AIGameInfo& g) {
    if (!vm::Files::AppendText("/AILogger.txt", g.GetString()))
        vm::Log::Warning("AILogger: could not append to AILogger.txt");
    // Runs after a failed write too, so a series of test games goes on.
    if (restartScene) vm::SceneManager::LoadSceneAsync("Main");
}
