#include "game/GameMaster.h"

#include <climits>

#include "ai/PlayerAI.h"
#include "cards/StaticListShuffle.h"
#include "game/Game_Rules.h"
#include "game/Game_Single.h"
#include "game/PlayerStats.h"
#include "game/TurnMaster.h"
#include "persistence/SaveGame.h"
#include "platform/Log.h"
#include "platform/Random.h"

GameMaster::GameMaster(vm::Node* root, SeatLayout layout, std::vector<const CardTemplate*> basic)
    : seatRoot(root), seatLayout(std::move(layout)), basicCards(std::move(basic)) {
    instance = this;
}

GameMaster::~GameMaster() {
    if (instance == this) instance = nullptr;
}

void GameMaster::Start() {
    instance = this;
    if (Game_Single::seed == 0) {
        // Any 32-bit value but 0, which means "not chosen". Not applied to the generator here.
        while (Game_Single::seed == 0) Game_Single::seed = vm::Random::Range(INT_MIN, INT_MAX);
    }
    if (hooks.backButtonMenu) hooks.backButtonMenu();

    if (Game_Single::useTutorial) {
        if (hooks.tutorialGame) {
            LoadGame(hooks.tutorialGame());
            return;
        }
        vm::Log::Error("GameMaster: no tutorial game available; starting a local game");
    }
    std::shared_ptr<SaveGame> g = Game_Single::GetLoadedGame();
    if (!g) {
        CreateGame();
    } else if (!g->deck) {
        CreateInternetGame(g);
    } else {
        LoadGame(g);
    }
}

void GameMaster::CreateGame() {
    currentSave = SaveInternet{};
    if (hooks.createAllCards) hooks.createAllCards();
    CreatePlayers();
    if (TurnMaster::instance) TurnMaster::instance->FirstTurn();
    GameCreated.Invoke();
}

void GameMaster::LoadGame(const std::shared_ptr<SaveGame>& g) {
    if (!g || !hooks.loadGame) {
        // The pending game was already taken from Game_Single; its file is untouched.
        vm::Log::Error("GameMaster: saved games cannot be loaded here; starting a new local game");
        CreateGame();
        return;
    }
    hooks.loadGame(g);
    if (TurnMaster::instance) TurnMaster::instance->LoadStart();
    GameCreated.Invoke();
}

void GameMaster::CreateInternetGame(const std::shared_ptr<SaveGame>& g) {
    if (!g) {
        CreateGame();
        return;
    }
    currentSave = g->internet;
    if (g->rules) Game_Rules::Load(*g->rules);
    if (hooks.createInternetGame) hooks.createInternetGame(g);
    if (hooks.createAllCards) hooks.createAllCards();
    CreatePlayers(g->players);
    if (TurnMaster::instance) TurnMaster::instance->FirstTurn();
    GameCreated.Invoke();
}

PlayerBase* GameMaster::MakeSeat(bool computer, std::optional<vm::AIDiff> difficulty) {
    std::unique_ptr<PlayerBase> seat;
    if (computer) {
        if (hooks.makeComputerSeat) {
            seat = hooks.makeComputerSeat(seatRoot, seatLayout, basicCards, difficulty);
        } else {
            auto ai = std::make_unique<PlayerAI>(seatRoot, seatLayout, basicCards);
            if (difficulty) ai->SetDiff(*difficulty);
            seat = std::move(ai);
        }
    }
    if (!seat) seat = std::make_unique<PlayerBase>(seatRoot, seatLayout, basicCards);
    PlayerBase* raw = seat.get();
    seats_.push_back(std::move(seat));
    allPlayers.push_back(raw);
    return raw;
}

void GameMaster::SetUpSeat(PlayerBase* seat, int id, int icon, const std::string& name) {
    seat->FirstTurn();
    seat->SetIcon(icon);
    seat->ID = id;
    seat->playerName = name;
    seat->Setup();
}

void GameMaster::CreatePlayers() {
    std::vector<std::optional<SaveLobbyPlayer>> slots;
    if (Game_Single::lobbyPlayer) {
        slots = *Game_Single::lobbyPlayer;
    } else if (aiTesting) {
        for (int i = 0; i < 5; ++i)
            slots.push_back(SaveLobbyPlayer{"AI " + std::to_string(i), i, true,
                                            static_cast<vm::AIDiff>(vm::Random::Range(0, 3))});
    } else {
        slots.push_back(SaveLobbyPlayer{"Player 1", 0, false, vm::AIDiff::Easy});
        slots.push_back(SaveLobbyPlayer{"Player 2", 1, false, vm::AIDiff::Easy});
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i]) continue;
        const SaveLobbyPlayer& lp = *slots[i];
        PlayerBase* seat = MakeSeat(lp.ai, lp.diff);
        SetUpSeat(seat, static_cast<int>(i), lp.icon, lp.playerName.value_or(""));
    }
    StaticListShuffle::Shuffle(allPlayers);
}

void GameMaster::CreatePlayers(const std::vector<SavePlayer>& players) {
    for (size_t i = 0; i < players.size(); ++i) {
        PlayerBase* seat = MakeSeat(players[i].ai, std::nullopt);
        SetUpSeat(seat, static_cast<int>(i), players[i].icon, players[i].playerName.value_or(""));
    }
}

PlayerBase* GameMaster::LoadPlayer(const SavePlayer& p) {
    PlayerBase* seat = MakeSeat(p.ai, std::nullopt);
    seat->ID = p.ID;
    if (auto* ai = dynamic_cast<PlayerAI*>(seat)) {
        ai->Load(p);
    } else {
        // The rest of a human seat's record is restored by the saved-game path.
        seat->playerName = p.playerName.value_or("");
        seat->SetIcon(p.icon);
    }
    seat->HideAll();
    return seat;
}

void GameMaster::VictoryCheck() {
    for (PlayerBase* p : allPlayers) {
        if (p->playerStats->victoryPoints >= Game_Rules::Victory_Count) {
            victory = true;
            return;
        }
    }
}
