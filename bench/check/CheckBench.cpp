// The server's check of an uploaded turn: the last accepted save opened on a headless table, the
// person's moves replayed, the computer seats after them played, the result encoded and compared.
// Turns of seeded five-seat games (one person and four computer seats: every check plays four
// computer turns; five people: one turn each) are recorded once, then each is checked again and
// again in interleaved rounds. Prints p50 and p99 of each round and their range over the rounds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ai/ComputerSeats.h"
#include "game/HeadlessTable.h"
#include "game/MoveRecord.h"
#include "game/MoveReplay.h"
#include "game/ScriptedPlayer.h"
#include "game/TableBuilder.h"
#include "game/TurnCheck.h"
#include "game/TurnMaster.h"
#include "persistence/SaveGame.h"

namespace {
using Clock = std::chrono::steady_clock;

vm::Json GameObject(const std::string& id, const std::vector<bool>& computer) {
    vm::Json slots = vm::Json::array();
    for (size_t i = 0; i < computer.size(); ++i)
        slots.push_back({{"type", computer[i] ? "ai" : "open"},
                         {"filled", true},
                         {"player", {{"user", {{"displayName", "Seat " + std::to_string(i)}, {"avatar", 0}}}}}});
    return {{"objectId", id},
            {"config",
             {{"slots", slots},
              {"fameCards",
               {{"Vicious Triangle", 60}, {"The Chinatown Connection", 0}, {"Dead Planet", 1}, {"Lady of the West", 0}}}}}};
}

// The requests of a game's person turns, played by the scripted player as a device would.
std::vector<vm::Json> Requests(const std::string& id, const std::vector<bool>& computer, int turns) {
    std::vector<vm::Json> out;
    const vm::Json game = GameObject(id, computer);
    std::optional<SaveGame> start = TurnCheck::StartingSave(game);
    vm::Json last;
    for (int t = 0; t < turns && start; ++t) {
        std::optional<std::string> upload;
        HeadlessTable::Options o;
        o.computerSeats = AddComputerSeats;
        o.load = std::make_shared<SaveGame>(*start);
        o.upload = [&upload](const SaveGame& g, bool) {
            if (!upload) upload = SaveGame::SaveToString(g);
        };
        HeadlessTable table(o);
        if (!table.Started()) break;
        MoveReplay::WaitIdle();
        const int seat = TurnMaster::instance->playersTurn;
        ScriptedPlayer person;
        person.PlayTurn();
        for (int s = 0; s < 20000 && !upload; ++s) table.Step(1);
        if (!upload) break;
        out.push_back({{"game", game}, {"last", last}, {"moves", table.Rules().moves->Record()}, {"save", *upload},
                       {"seat", seat}});
        last = *upload;
        start = SaveGame::StringToSave(*upload);
        if (!start || (start->saveGM && start->saveGM->gameOver)) break;
    }
    return out;
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}
}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    struct Kind {
        const char* name;
        std::vector<vm::Json> requests;
        std::vector<double> p50, p99;
    };
    std::vector<Kind> kinds = {{"1 person + 4 computer seats", {}, {}, {}}, {"5 people", {}, {}, {}}};
    for (int g = 0; g < 3; ++g) {
        for (const vm::Json& r : Requests("bench-a" + std::to_string(g), {false, true, true, true, true}, 40))
            kinds[0].requests.push_back(r);
        for (const vm::Json& r : Requests("bench-b" + std::to_string(g), {false, false, false, false, false}, 60))
            kinds[1].requests.push_back(r);
    }
    int refused = 0;
    for (int round = 0; round < rounds; ++round)
        for (Kind& k : kinds) {  // interleaved: each round measures every kind
            std::vector<double> ms;
            for (const vm::Json& r : k.requests) {
                const auto t0 = Clock::now();
                const vm::Json answer = TurnCheck::Check(r, AddComputerSeats);
                ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                if (answer["ok"] != true) ++refused;
            }
            k.p50.push_back(Percentile(ms, 0.5));
            k.p99.push_back(Percentile(ms, 0.99));
        }
    std::printf("turn check (replay of one uploaded turn), %d rounds\n", rounds);
    for (const Kind& k : kinds) {
        auto range = [](const std::vector<double>& v) {
            return std::make_pair(*std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
        };
        const auto [a50, b50] = range(k.p50);
        const auto [a99, b99] = range(k.p99);
        std::printf("  %-28s %3zu turns  p50 %.2f ms (%.2f-%.2f)  p99 %.2f ms (%.2f-%.2f)\n", k.name, k.requests.size(),
                    Percentile(k.p50, 0.5), a50, b50, Percentile(k.p99, 0.5), a99, b99);
    }
    if (refused) std::printf("  %d honest turns were refused\n", refused);
    return refused ? 1 : 0;
}
