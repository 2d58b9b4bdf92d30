/*
 * Starts the table by one of three paths, then keeps the seats, the round count and the
 * end-of-game flags. Start settles the seed and picks a new local game, a new online game or a
 * saved one. An online or saved game sets its rules and random state before seats are made; a game
 * that starts is handed to TurnMaster, if there is one, and announced by GameCreated last. seats_
 * owns the seat objects, while allPlayers holds bare pointers in turn order.
 */
#include "game/GameMaster.h"

#include <climits>
#include <exception>
#include <utility>

#include "cards/DeckMaster.h"
#include "cards/StaticListShuffle.h"
#include "game/Game_Rules.h"
#include "game/Game_Single.h"
#include "game/LiteraryMaster.h"
#include "game/LoadMaster.h"
#include "game/LogMaster.h"
#include "game/PlayerStats.h"
#include "game/TurnMaster.h"
#include "persistence/SaveGame.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "words/DictMaster.h"

GameMaster::GameMaster(vm::Node* root, SeatLayout layout, std::vector<const CardTemplate*> basic)
    : seatRoot(root), seatLayout(std::move(layout)), basicCards(std::move(basic)) {
}

GameMaster::~GameMaster() {
}

void GameMaster::Start() {
    if (Game_Single::seed == 0) {
        // Any 32-bit value but 0, which means "not chosen". Not applied to the generator here.
        while (Game_Single::seed == 0) Game_Single::seed = vm::Random::Range(INT_MIN, INT_MAX);
    }
    if (hooks.backButtonMenu) hooks.backButtonMenu();
    // Taken and cleared in one step, so the request holds for this table only.
    resultOnly = std::exchange(Game_Single::resultOnly, false);

    if (Game_Single::useTutorial) {
        if (hooks.tutorialGame) {
            LoadGame(hooks.tutorialGame());
            return;
        }
        vm::Log::Error("GameMaster: no tutorial game available; starting a local game");
    }
    // No record means a new local game, a record without a deck is an online game not yet dealt,
    // and one with a deck is resumed.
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
    if (!g) {
        vm::Log::Error("GameMaster: no saved game to load; starting a new local game");
        CreateGame();
        return;
    }
    // Checked before anything is set, because the steps below write to shared state (rules, seed,
    // turn pointer) and do not undo it.
    if (auto why = LoadMaster::Problem(*g)) {
        // Nothing of the record is applied, and the file it came from stays as it is.
        vm::Log::Error("GameMaster: the saved game cannot be resumed: " + *why);
        if (hooks.loadRefused) hooks.loadRefused(*why);
        return;
    }
    // A saved game keeps no computer seat's best turn: the end of the game knows only the turns since.
    resumed = !Game_Single::useTutorial;
    currentSave = g->internet;
    if (g->rules) Game_Rules::Load(*g->rules);
    // A record without this section keeps the current seed and starts from turn pointer 0, both
    // flags off and round 0.
    Load(g->saveGM.value_or(SaveGM{Game_Single::seed, 0, false, false, 0, std::nullopt}));
    if (g->deck && DeckMaster::instance) DeckMaster::instance->Load(*g->deck);
    if (LoadMaster::instnace) LoadMaster::instnace->LoadReplays(g->previousTurn);
    for (const SavePlayer& p : g->players) LoadPlayer(p);
    if (TurnMaster* tm = TurnMaster::instance) {
        // Mended rather than refused: the seat list may also have lost a computer seat.
        if (tm->playersTurn < 0 || tm->playersTurn >= static_cast<int>(allPlayers.size())) {
            vm::Log::Info("GameMaster: the saved turn pointer " + std::to_string(tm->playersTurn) +
                          " is past the seats; the first seat plays next");
            tm->playersTurn = 0;
        }
    }
    if (turnCount < 0) turnCount = 0;
    if (LogMaster::instance) LogMaster::instance->Load(g->logs);
    if (g->literary && LiteraryMaster::instance) LiteraryMaster::instance->Load(*g->literary);
    if (TurnMaster::instance) TurnMaster::instance->LoadStart();
    GameCreated.Invoke();
}

SaveGM GameMaster::GetSave() const {
    SaveGM s;
    // The seed is saved, not how far the generator has run, so Load starts the sequence from its
    // beginning.
    s.rng = Game_Single::seed;
    s.playerTurn = TurnMaster::instance ? TurnMaster::instance->playersTurn : 0;
    s.victory = victory;
    s.gameOver = gameOver;
    s.turnCount = turnCount;
    if (vm::DictMaster* dict = vm::DictMaster::instnace) s.hardcoreList = dict->hardcoreWords;
    return s;
}

void GameMaster::Load(const SaveGM& s) {
    Game_Single::seed = s.rng;
    vm::Random::InitState(s.rng);
    if (TurnMaster::instance) TurnMaster::instance->playersTurn = s.playerTurn;
    victory = s.victory;
    gameOver = s.gameOver;
    turnCount = s.turnCount;
    if (s.hardcoreList && vm::DictMaster::instnace) {
        auto& words = vm::DictMaster::instnace->hardcoreWords;
        words.insert(words.end(), s.hardcoreList->begin(), s.hardcoreList->end());
    }
}

void GameMaster::CreateInternetGame(const std::shared_ptr<SaveGame>& g) {
    if (!g) {
        CreateGame();
        return;
    }
    currentSave = g->internet;
    if (g->rules) Game_Rules::Load(*g->rules);
    // Dealt from the game itself: every device that opens the new game, and the server that
    // checks its first turn, deal the same hands and offer row.
    if (g->internet && g->internet->gameID && !g->internet->gameID->empty())
        Game_Single::seed = SeedOf(*g->internet->gameID);
    // Must come before the hooks and seats below, which may draw from the generator. A game with
    // no ID keeps the seed Start settled.
    vm::Random::InitState(Game_Single::seed);
    if (hooks.createInternetGame) hooks.createInternetGame(g);
    if (hooks.createAllCards) hooks.createAllCards();
    CreatePlayers(g->players);
    if (TurnMaster::instance) TurnMaster::instance->FirstTurn();
    GameCreated.Invoke();
}

int GameMaster::SeedOf(const std::string& gameID) {
    // FNV-1a: fixed across builds and platforms, unlike std::hash.
    uint32_t h = 2166136261u;
    // Each byte is xored in, then multiplied, wrapping at 32 bits: "a" gives 3826002220, which as
    // an int is -468965076. Unsigned bytes keep the result the same whether or not char is signed.
    for (unsigned char c : gameID) {
        h ^= c;
        h *= 16777619u;
    }
    const auto seed = static_cast<int>(h);
    return seed == 0 ? 1 : seed;  // 0 means "not chosen"
}

PlayerBase* GameMaster::MakeSeat(bool computer, std::optional<vm::AIDiff> difficulty) {
    std::unique_ptr<PlayerBase> seat;
    if (computer) {
        if (hooks.makeComputerSeat)
            seat = hooks.makeComputerSeat(difficulty);
        else
            vm::Log::Error("this table has no computer seats; the seat is a person's");
    }
    // Also the fallback when the hook is missing or returns null, so the caller gets a seat in
    // every case.
    if (!seat) seat = std::make_unique<PlayerBase>(seatRoot, seatLayout, basicCards);
    PlayerBase* raw = seat.get();
    // The objects sit behind unique_ptr, so the pointers in allPlayers stay valid when seats_
    // grows.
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
        // An empty slot makes no seat but still uses up its number: with slots 0 and 2 filled, the
        // IDs are 0 and 2.
        if (!slots[i]) continue;
        const SaveLobbyPlayer& lp = *slots[i];
        PlayerBase* seat = MakeSeat(lp.ai, lp.diff);
        SetUpSeat(seat, static_cast<int>(i), lp.icon, lp.playerName.value_or(""));
    }
    // Turn order is drawn after the IDs are given, so a seat's ID does not tell its place in turn.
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
    if (hooks.seatMade) hooks.seatMade(seat);
    try {
        // The seat is already in allPlayers, so a computer seat that fails here has to be taken
        // out again by DropSeat. For a person's seat the exception goes on to the caller and ends
        // the load.
        seat->Load(p);
    } catch (const std::exception& e) {
        if (!p.ai) throw;
        // A computer seat that cannot be restored is dropped; the game goes on without it.
        vm::Log::Warning(std::string("a computer seat could not be restored and leaves the game: ") + e.what());
        DropSeat(seat);
        return nullptr;
    }
    seat->Setup();
    seat->HideAll();
    return seat;
}

void GameMaster::DropSeat(PlayerBase* seat) {
    std::erase(allPlayers, seat);
    seat->HideAll();
    // The object stays with the table: callbacks may still name it until the table ends.
}

std::string GameMaster::LastTurnNote() const {
    if (!victory || gameOver || Game_Rules::Victory_Count == Game_Rules::NoVictoryTarget) return "";
    std::vector<std::string> names;
    for (const PlayerBase* p : allPlayers)
        if (p->playerStats->victoryPoints >= Game_Rules::Victory_Count) names.push_back(p->playerName);
    if (names.empty()) return "";
    std::string who = names[0];
    // For A, B and C, i = 1 adds ", B", and i = 2, where i + 1 equals the count of 3, adds " and
    // C".
    for (size_t i = 1; i < names.size(); ++i) who += (i + 1 == names.size() ? " and " : ", ") + names[i];
    return "Last turn: " + who + " reached " + std::to_string(Game_Rules::Victory_Count);
}

// Only raises the flag and does not lower it or touch gameOver. One seat at the target is enough,
// so the loop stops at the first.
void GameMaster::VictoryCheck() {
    for (PlayerBase* p : allPlayers) {
        if (p->playerStats->victoryPoints >= Game_Rules::Victory_Count) {
            victory = true;
            return;
        }
    }
}
